/*
 * Sends a two-note MIDI clip over a WebSocket to a processor whose editor is open and checks the
 * clip replaces the sketch as one undo step. The server is restarted on port 0, so the system
 * picks a free port that getListeningPort reports.
 */
#include <gtest/gtest.h>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "files/AuditionTestMessages.h"
#include "gui/WaitFor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "support/WebSocketTestClient.h"
#include "support/StoreEdit.h"

using namespace auditionTest;

TEST (AuditionClipEditor, AClipSentToARunningProcessorReplacesTheSketchInOneUndoStep)
{
    getAppSettings().showModeOnboarding = false;
    NoctavelleAudioProcessor processor;

    // The fixed port may be held by another program on this machine.
    processor.auditionServer.stop();
    processor.auditionServer.port = 0;
    ASSERT_TRUE (processor.auditionServer.start());

    NoteData existing;
    existing.noteNumber = 72;
    existing.startBeat = 3.0;
    storeEdit (processor.noteStore).addNote (existing);
    // The existing note was added without an undo step, so any step found later comes from the
    // clip.
    ASSERT_FALSE (processor.noteStore.canUndo());

    auto editor = std::make_unique<NoctavelleAudioProcessorEditor> (processor);
    editor->addToDesktop (0);
    editor->setVisible (true);

    WebSocketTestClient client;
    ASSERT_TRUE (client.connect (processor.auditionServer.getListeningPort()));
    // At 480 ticks per beat, note 60 from 0 to 480 is one beat at beat 0, and note 64 from 480 to
    // 1440 is two beats starting at beat 1.
    const auto clip = midiFile (480, { { { 0, true, 60 }, { 480, false, 60 }, { 480, true, 64 }, { 1440, false, 64 } } });
    ASSERT_TRUE (client.send (message (base64 (clip), "chorus")));

    auto& store = processor.noteStore;
    // Waits for both the new notes and the end of the pending flag, so undo is not checked
    // mid-import.
    ASSERT_TRUE (waitFor ([&] { return store.copyNotes().size() == 2 && ! processor.clipPending.load(); }));
    auto notes = store.copyNotes();
    EXPECT_EQ (notes[0].noteNumber, 60);
    EXPECT_DOUBLE_EQ (notes[0].lengthBeats, 1.0);
    EXPECT_EQ (notes[1].noteNumber, 64);
    EXPECT_DOUBLE_EQ (notes[1].startBeat, 1.0);
    EXPECT_DOUBLE_EQ (notes[1].lengthBeats, 2.0);
    EXPECT_NE (notes[0].id, notes[1].id);
    EXPECT_TRUE (waitFor ([&] { return editor->pianoRoll.notes.size() == 2; })) << "the roll shows the clip";

    // One step back is the sketch as it was, and there is no further step.
    ASSERT_TRUE (store.canUndo());
    store.undo();
    notes = store.copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].noteNumber, 72);
    // No further step: the clip's import pushed exactly one.
    EXPECT_FALSE (store.canUndo());

    editor->removeFromDesktop();
    editor.reset();
}
