/*
 * Tests generator edits and generator file handling by driving the plugin's own editor through its
 * window peer and a RollMouse, as a person would. CreatedEditor builds the processor's editor in
 * its own window and waits until the piano roll holds the keyboard focus. It then offers helpers
 * that send keys, click components in editor coordinates, answer the modal file chooser with a
 * path and check the one message box that RecordingLook recorded. Tests that need an editor build
 * a fresh one for each case. Tests that write files do so under the test environment's documents
 * folder, check that the folder lies inside the test root, and delete it at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/ModalWindows.h"
#include "gui/FindChild.h"
#include "editor/NoctavelleAudioProcessorEditor.h"
#include "engine/CurveEvaluation.h"
#include "engine/NoteStore.h"
#include "generators/LfoPresetFiles.h"
#include "generators/LfoRenderer.h"
#include "generators/RhythmFiles.h"
#include "generators/RhythmList.h"
#include "gui/generators/ChopDialog.h"
#include "gui/generators/LFODialog.h"
#include "gui/generators/StrumDialog.h"
#include "gui/OpenMenus.h"
#include "gui/RecordingLook.h"
#include "gui/RollMouse.h"
#include "gui/WaitFor.h"
#include "platform/UserFolders.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "support/TestEnvironment.h"
#include "support/StoreEdit.h"

namespace
{
// Kept as a plain int so that it can be passed straight to the modifiers argument of key() and
// type().
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
// The longest wait for a chooser or message box to appear or go. A wait that runs out fails its
// assertion instead of hanging the run.
constexpr int dialogTimeoutMs = 4000;

// The editor the processor builds, in a window of its own, its roll holding
// the focus; keys go through the window's peer and the mouse through RollMouse.
struct CreatedEditor
{
    CreatedEditor()
    {
        // Set before createEditor, so that the editor is built with the onboarding already off.
        getAppSettings().showModeOnboarding = false;
        // A home has its documents folder; the LFO presets live in it.
        getUserFolders().getDocumentsFolder().createDirectory();
        // The unique_ptr owns the editor that createEditor returns. The cast to the concrete type
        // gives access to pianoRoll.
        editor.reset (dynamic_cast<NoctavelleAudioProcessorEditor*> (processor.createEditor()));
        editor->setSize (1400, 900);
        // RecordingLook collects the texts of message boxes in look.boxes, which expectMessage
        // reads. It is detached again in the destructor, before the editor goes.
        editor->setLookAndFeel (&look);
        // Built after the editor has its size. Every point handed to it is in the editor's
        // coordinates, which is why pointOf and centreOf convert into them.
        mouse = std::make_unique<RollMouse> (*editor);
        // The window's own focus arrives a little later and lands on the
        // editor; the roll takes it back until it stays, as a person's
        // click into the roll would.
        for (int settled = 0, tries = 0; settled < 4 && tries < 60; ++tries)
        {
            // settled counts consecutive checks on which the roll held focus, and any loss resets
            // it to 0. The loop ends after 4 such checks in a row (about 100 ms at 25 ms a pass)
            // or after 60 tries (about 1.5 s) without failing.
            settled = roll().hasKeyboardFocus (false) ? settled + 1 : 0;
            if (settled == 0)
                roll().grabKeyboardFocus();
            runMessageLoopFor (25);
        }
    }

    ~CreatedEditor()
    {
        // Modals and menus are closed first so that nothing open still refers to the editor. The
        // mouse goes before the editor it was built on.
        closeModals();
        juce::PopupMenu::dismissAllActiveMenus();
        mouse.reset();
        editor->setLookAndFeel (nullptr);
        editor.reset();
        // Lets callbacks still queued for the editor run out before the processor and the look are
        // destroyed.
        runMessageLoopFor (30);
    }

    PianoRollEditor& roll() { return editor->pianoRoll; }
    NoteStore& store() { return processor.noteStore; }

    // Returns false when the editor has no peer. Otherwise it returns whether the peer handled the
    // key, so ASSERT_TRUE on a keystroke fails when nothing took it.
    bool key (int keyCode, int modifiers = 0, juce::juce_wchar typed = 0)
    {
        auto* peer = editor->getPeer();
        return peer != nullptr && peer->handleKeyPress (juce::KeyPress (keyCode, juce::ModifierKeys (modifiers), typed));
    }
    // The character is used both as the key code and as the typed text; for example, type('a',
    // ctrl) is Ctrl+A.
    bool type (char c, int modifiers = 0) { return key (c, modifiers, (juce::juce_wchar) c); }

    // Searches a copy of the store's notes by id. An unknown id records a non-fatal failure and
    // returns a default NoteData, so the test goes on.
    NoteData note (int id)
    {
        for (const auto& n : store().copyNotes())
            if (n.id == id)
                return n;
        ADD_FAILURE() << "no note " << id;
        return {};
    }

    // A pitch point's place in the editor.
    juce::Point<float> pointOf (int id, size_t index)
    {
        const auto n = note (id);
        auto& r = roll();
        // A point's t is a fraction of the note's length. With start 1, length 4 and t 0.75, x
        // lies at beat 4.0.
        const auto x = r.beatToX (n.startBeat + n.pitchPoints[index].t * n.lengthBeats);
        // v counts rows upward from the centre of the note's row. The subtraction moves a positive
        // v up the screen, since y grows downward.
        const auto y = r.pitchToY (n.noteNumber) + r.getRowHeight() / 2.0f - (float) n.pitchPoints[index].v * r.getRowHeight();
        return editor->getLocalPoint (&r, juce::Point<float> (x, y));
    }

    juce::Point<float> centreOf (juce::Component& c)
    {
        // Maps the component's bounds into editor coordinates before taking the centre, so the
        // point suits the mouse.
        return editor->getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat();
    }
    void clickOn (juce::Component& c)
    {
        const auto at = centreOf (c);
        mouse->click (at.x, at.y);
    }

    // Answers the open chooser with a path, as a person types it.
    void answerChooser (const juce::File& file, const juce::String& buttonText)
    {
        // An ASSERT inside this void helper only returns from the helper; the calling test keeps
        // running after a failure here.
        ASSERT_TRUE (waitFor ([] { return topModal() != nullptr; }, dialogTimeoutMs)) << "no chooser opened";
        auto* dialog = topModal();
        auto* browser = findChild<juce::FileBrowserComponent> (*dialog, [] (auto&) { return true; });
        ASSERT_NE (browser, nullptr);
        // The root is set before the file name, so that the name is taken inside the file's own
        // folder.
        browser->setRoot (file.getParentDirectory());
        browser->setFileName (file.getFileName());
        // Picks the chooser's button by its text, for example "Open" or "Save".
        auto* button = findChild<juce::TextButton> (*dialog, [&] (juce::TextButton& b) { return b.getButtonText() == buttonText; });
        ASSERT_NE (button, nullptr) << buttonText;
        button->triggerClick();
        // Only compares the pointer it captured and never dereferences it, since the dialog may
        // already be deleted.
        ASSERT_TRUE (waitFor ([dialog] { return topModal() != dialog; }, dialogTimeoutMs));
        runMessageLoopFor (20);
    }

    // The message box now open says this; it is then closed.
    void expectMessage (const juce::String& text)
    {
        ASSERT_TRUE (waitFor ([] { return dynamic_cast<juce::AlertWindow*> (topModal()) != nullptr; }, dialogTimeoutMs))
            << "no message for " << text;
        // Exactly one box since the last clear: an extra message shows up here as a failure.
        EXPECT_EQ (look.boxes.size(), 1);
        EXPECT_EQ (look.boxes[look.boxes.size() - 1], text);
        // Clearing the boxes and closing the modal lets the next expectation start from an empty
        // record.
        look.boxes.clear();
        closeModals();
    }

    // Declared first, so that it outlives the editor it created when the members are destroyed.
    NoctavelleAudioProcessor processor;
    RecordingLook look;
    std::unique_ptr<NoctavelleAudioProcessorEditor> editor;
    std::unique_ptr<RollMouse> mouse;
};

// Builds one curve point from its t and v.
PitchPoint pt (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}
} // namespace

//==============================================================================
// An LFO over the second half of a note, reversed from the menu, then the
// note edited so that the LFO renders again: a point drag outside the LFO's
// span or a resize. Whole and fractional cycle counts, steady and changing
// speeds: the LFO stays the mirror of the original, never the original laid
// over the mirrored span or restarted from its first phase.
TEST (ReverseOnTheEditor, AnEditAfterReverseRendersTheMirroredLfo)
{
    struct Case
    {
        double cycles;
        std::vector<PitchPoint> speed;
        bool resize;
        const char* name;
    };
    // Whole, half and fractional cycle counts, some with a speed curve, so that a mirror is
    // checked where the phase does not end on a cycle boundary.
    const Case cases[] = {
        { 2.0, { pt (0, 0.5), pt (1, 1.5) }, false, "2 cycles speeding up, point drag" },
        { 2.5, {}, false, "2.5 cycles, point drag" },
        { 3.3, {}, false, "3.3 cycles, point drag" },
        { 2.5, { pt (0, 0.2), pt (1, 1.0) }, false, "2.5 cycles at speed 0.2 to 1.0, point drag" },
        { 3.3, { pt (0, 0.2), pt (1, 1.0) }, false, "3.3 cycles at speed 0.2 to 1.0, point drag" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CreatedEditor e;
        // Tall rows, so that a press on the note's body misses its curve.
        e.roll().model.view.zoomY = 6.0f;
        // The note runs from beat 1 to 5 and the second note from 5 to 9. Reversing the selection
        // over beats 1 to 9 therefore puts this note at 9 − 5 = 4 beats after beat 1, starting at
        // beat 5.
        const auto id = storeEdit (e.store()).createNote (60, 1.0, 4.0);
        storeEdit (e.store()).createNote (64, 5.0, 4.0);
        // Every value is 0, so the base under the LFO is flat. After the reverse, t 0.25 becomes
        // 0.75, which is the point that the drag uses.
        const std::vector<PitchPoint> curve { pt (0, 0), pt (0.25, 0), pt (0.5, 0), pt (1, 0) };
        storeEdit (e.store()).setPitchPoints (id, curve);
        // A saw and a rising depth: neither reads the same backwards.
        PitchLfo lfo;
        lfo.t0 = 0.5;
        lfo.t1 = 1.0;
        lfo.cy = c.cycles;
        lfo.dp = 2.0;
        lfo.SP = { pt (0, 0), pt (0.48, 1), pt (0.52, -1), pt (1, 0) };
        lfo.DP = { pt (0, 0.2), pt (1, 1) };
        lfo.EP = c.speed;
        // The base is 0 everywhere, the same as the base that the unmirrored render uses below, so
        // the two renders differ only by the mirror.
        const auto base = [curve] (double t) { return evaluatePitchCurve (curve, t); };
        lfo.GP = renderLfoPoints (lfo, base);
        {
            auto n = e.note (id);
            n.pitchLfos = { lfo };
            // A transaction with UndoStep::none leaves the undo count alone, so the count taken
            // later measures the reverse on its own.
            NoteStore::Transaction (e.store(), NoteStore::UndoStep::none).replaceNote (n);
        }
        // The roll is refreshed because the store was edited directly and not through the roll.
        e.roll().refreshFromStore();
        const auto original = lfo.GP;

        // Both notes selected, then "Flip Horizontal (Reverse)" from the menu
        // of a right click inside the selection.
        ASSERT_TRUE (e.type ('a', ctrl));
        // Counted after the selection, so that the check below counts only the reverse.
        const auto steps = e.store().getUndoStepCount();
        // Beat 3, 2 px below the top of row 60, which lies inside the first note's body.
        const auto inside = e.editor->getLocalPoint (&e.roll(), juce::Point<float> (e.roll().beatToX (3.0), e.roll().pitchToY (60) + 2.0f));
        e.mouse->click (inside.x, inside.y, juce::ModifierKeys::rightButtonModifier);
        ASSERT_TRUE (waitFor ([] { return openmenus::itemTexts().contains ("Flip Horizontal (Reverse)"); }));
        ASSERT_TRUE (openmenus::choose ("Flip Horizontal (Reverse)"));
        // Beat 5 is the start worked out above for the reversed note.
        ASSERT_TRUE (waitFor ([&] { return e.note (id).startBeat == 5.0; }));
        // The reverse of both notes together makes a single undo step.
        EXPECT_EQ (e.store().getUndoStepCount(), steps + 1);

        ASSERT_TRUE (e.type ('d', ctrl));
        auto& r = e.roll();
        if (c.resize)
        {
            // The end edge, on the body above the curve: to beat 10.
            const auto y = r.pitchToY (60) + 3.0f;
            const auto from = e.editor->getLocalPoint (&r, juce::Point<float> (r.beatToX (9.0) - 2.0f, y));
            const auto to = e.editor->getLocalPoint (&r, juce::Point<float> (r.beatToX (10.0), y));
            e.mouse->drag (from.x, from.y, to.x, to.y);
            EXPECT_NEAR (e.note (id).lengthBeats, 5.0, 0.01) << "the note was resized";
        }
        else
        {
            // A point outside the LFO's span, two rows up.
            const auto from = e.pointOf (id, 2);
            // The reversed points are 0, 0.5, 0.75 and 1 in t, so index 2 is at 0.75, outside the
            // mirrored LFO span of 0 to 0.5.
            ASSERT_NEAR (e.note (id).pitchPoints[2].t, 0.75, 1e-12);
            e.mouse->drag (from.x, from.y, from.x, from.y - 2.0f * r.getRowHeight());
            EXPECT_NE (e.note (id).pitchPoints[2].v, 0.0) << "the point moved";
        }
        const auto after = e.note (id);
        ASSERT_EQ (after.pitchLfos.size(), 1u);
        const auto& mirrored = after.pitchLfos[0];
        // The span 0.5 to 1 mirrors to 1 − 1 = 0 and 1 − 0.5 = 0.5.
        EXPECT_NEAR (mirrored.t0, 0.0, 1e-9);
        EXPECT_NEAR (mirrored.t1, 0.5, 1e-9);

        // What the original LFO would render laid over the mirrored span: a
        // reverse that kept its curves shows this after the edit.
        auto unmirrored = lfo;
        unmirrored.t0 = 0.0;
        unmirrored.t1 = 0.5;
        const auto wrong = renderLfoPoints (unmirrored, [] (double) { return 0.0; });
        double worstMirror = 0.0, wrongGap = 0.0;
        // Samples about 99 points inside the mirrored span. Each mirrored value at t is compared
        // with the original render at 1 − t.
        for (double t = 0.005; t < 0.5; t += 0.005)
        {
            const auto expected = evaluatePitchCurve (original, 1.0 - t);
            worstMirror = std::max (worstMirror, std::abs (evaluatePitchCurve (mirrored.GP, t) - expected));
            wrongGap = std::max (wrongGap, std::abs (evaluatePitchCurve (wrong, t) - expected));
        }
        EXPECT_LT (worstMirror, 0.05) << "the LFO rendered again is the mirror of the original";
        // Without this gap the first check could pass whether or not the LFO was mirrored.
        EXPECT_GT (wrongGap, 0.5) << "the fixture tells a mirrored LFO from an unmirrored one";
    }
}

//==============================================================================
TEST (LfoDialogFiles, DamagedFilesAndFailedWritesAreReportedNamingTheFile)
{
    // The documents folder must exist before the preset folder inside it is used.
    getUserFolders().getDocumentsFolder().createDirectory();
    const auto folder = lfoPresetFolder();
    // Guards the deleteRecursively at the end, so that it can only remove a folder inside the
    // test's own root.
    ASSERT_TRUE (folder.isAChildOf (NoctavelleTestEnvironment::getRoot())) << "the test run's own documents folder";
    const auto brokenWave = folder.getChildFile ("Broken.nvwav");
    const auto brokenPreset = folder.getChildFile ("Broken.nvlfop");
    // JSON cut off part way through, so that reading it fails.
    ASSERT_TRUE (brokenWave.replaceWithText ("{\"points\": [ {\"t\": 0"));
    ASSERT_TRUE (brokenPreset.replaceWithText ("[1, 2"));
    // A folder with something in it where a file is to be written: no write
    // can replace it.
    const auto blockedWave = folder.getChildFile ("Blocked.nvwav");
    const auto blockedPreset = folder.getChildFile ("Stuck.nvlfop");
    // Creating a file inside makes the path a folder that is not empty.
    ASSERT_TRUE (blockedWave.getChildFile ("keep").create());
    ASSERT_TRUE (blockedPreset.getChildFile ("keep").create());

    {
        CreatedEditor e;
        const auto id = storeEdit (e.store()).createNote (60, 1.0, 4.0);
        storeEdit (e.store()).setPitchPoints (id, { pt (0, 0), pt (1, 0) });
        e.roll().refreshFromStore();
        ASSERT_TRUE (e.type ('a', ctrl));
        ASSERT_TRUE (e.type ('l')); // no quick LFO kept yet: the key opens the dialog
        auto* dialog = e.roll().lfoDialogs.getDialog();
        ASSERT_NE (dialog, nullptr);
        // The point count before the import, so the check after the failed import can show that
        // the shape was kept.
        const auto shape = dialog->shapeCanvas.getPoints();

        e.clickOn (dialog->importButton);
        e.answerChooser (brokenWave, "Open");
        e.expectMessage ("Import Waveform: Failed to read file:\n" + brokenWave.getFullPathName());
        EXPECT_EQ (dialog->shapeCanvas.getPoints().size(), shape.size()) << "the shape stays";

        // The chooser is given the name without its extension, yet the message names the file with
        // the extension added, so the save appends it before refusing.
        const auto refusal = [&folder] (const char* name)
        {
            return "\"" + juce::String (name) + "\" in\n" + folder.getFullPathName()
                   + "\nis a folder, which a save does not replace: nothing was written. Choose another name.";
        };
        e.clickOn (dialog->exportButton);
        e.answerChooser (folder.getChildFile ("Blocked"), "Save");
        e.expectMessage ("Export Waveform: " + refusal ("Blocked.nvwav"));
        // The folder's content is still there, so the refused export wrote nothing over it.
        EXPECT_TRUE (blockedWave.getChildFile ("keep").existsAsFile());

        e.clickOn (dialog->saveButton);
        e.answerChooser (folder.getChildFile ("Stuck"), "Save");
        e.expectMessage ("Save LFO Preset: " + refusal ("Stuck.nvlfop"));
        EXPECT_TRUE (blockedPreset.getChildFile ("keep").existsAsFile());

        // The damaged preset is offered in the box under its name without the extension.
        e.clickOn (dialog->presetBox);
        ASSERT_TRUE (waitFor ([] { return openmenus::itemTexts().contains ("Broken"); }));
        ASSERT_TRUE (openmenus::choose ("Broken"));
        e.expectMessage ("Load LFO Preset: Failed to read file:\n" + brokenPreset.getFullPathName());

        // A write that works says nothing and lists the new preset.
        e.clickOn (dialog->saveButton);
        e.answerChooser (folder.getChildFile ("Fine"), "Save");
        // Gives any message box time to appear before the check that none did.
        runMessageLoopFor (50);
        EXPECT_EQ (dynamic_cast<juce::AlertWindow*> (topModal()), nullptr);
        EXPECT_TRUE (folder.getChildFile ("Fine.nvlfop").existsAsFile());
        bool listed = false;
        for (int i = 0; i < dialog->presetBox.getNumItems(); ++i)
            listed = listed || dialog->presetBox.getItemText (i) == "Fine";
        EXPECT_TRUE (listed);
    }
    // Runs after the editor's scope has closed, so the dialog no longer holds the folder's files.
    folder.deleteRecursively();
}

//==============================================================================
TEST (UserFileLists, OnlyRealNamesAreListedWhateverTheExtensionsCase)
{
    struct Case
    {
        const char* file;
        const char* listedAs; // nullptr: not listed
    };
    getUserFolders().getDocumentsFolder().createDirectory();
    const juce::File presets = lfoPresetFolder();
    const juce::File rhythms = rhythmsFolder();
    ASSERT_TRUE (rhythms.isAChildOf (NoctavelleTestEnvironment::getRoot()));
    ASSERT_TRUE (rhythms.createDirectory());
    // The extension is matched without regard to case. A bare extension with no name, or a second
    // extension after it, is not listed.
    const Case presetCases[] {
        { "Wobble.nvlfop", "Wobble" },
        { "Loud.NVLFOP", "Loud" },
        { ".nvlfop", nullptr },
        { "old.nvlfop.bak", nullptr },
        { "notes.txt", nullptr },
    };
    const Case rhythmCases[] {
        { "Beat.MID", "Beat" },
        { "Clave.Midi", "Clave" },
        { "Groove.mid", "Groove" },
        { ".mid", nullptr },
        { "cover.png", nullptr },
    };

    // Every rhythm file, even cover.png, gets the same valid one-note MIDI. Whether a file is
    // listed is therefore judged by its name alone.
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100).withTimeStamp (0));
    track.addEvent (juce::MidiMessage::noteOff (1, 60).withTimeStamp (240));
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (track);
    for (const auto& c : rhythmCases)
    {
        juce::FileOutputStream out (rhythms.getChildFile (c.file));
        ASSERT_TRUE (out.openedOk());
        midi.writeTo (out);
    }
    for (const auto& c : presetCases)
        ASSERT_TRUE (presets.getChildFile (c.file).replaceWithText ("{\"cycles\": 9, \"depth\": 3}"));
    // A folder whose name carries the preset extension must not be listed as a preset.
    ASSERT_TRUE (presets.getChildFile ("Folder.nvlfop").createDirectory());

    LFODialog dialog;
    juce::StringArray listedPresets;
    // Items with ids below 100 are left out, so only the items listed from files are compared.
    for (int i = 0; i < dialog.presetBox.getNumItems(); ++i)
        if (dialog.presetBox.getItemId (i) >= 100)
            listedPresets.add (dialog.presetBox.getItemText (i));
    RhythmList list;
    list.loadRhythms();
    juce::StringArray listedRhythms;
    // The user's rhythms follow the built-in ones in getNames, so the loop starts after the
    // built-in count.
    for (int i = list.getBuiltInRhythmCount(); i < list.getNames().size(); ++i)
        listedRhythms.add (list.getNames()[i]);

    // Listed in order of their paths, by name, and nothing else.
    const auto expected = [] (const auto& cases)
    {
        juce::StringArray names;
        for (const auto& c : cases)
            if (c.listedAs != nullptr)
                names.add (c.listedAs);
        // For example, the presets are expected as "Loud", then "Wobble", and the rhythms as
        // "Beat", "Clave", "Groove".
        names.sortNatural();
        return names;
    };
    EXPECT_EQ (listedPresets, expected (presetCases));
    EXPECT_EQ (listedRhythms, expected (rhythmCases));

    // The preset whose extension is in capitals loads from its own file.
    for (int i = 0; i < dialog.presetBox.getNumItems(); ++i)
        if (dialog.presetBox.getItemText (i) == "Loud")
            dialog.applyPresetChoice (dialog.presetBox.getItemId (i));
    // 9 and 3 are the cycles and depth written into every preset file above.
    EXPECT_DOUBLE_EQ (dialog.getCycles(), 9.0);
    EXPECT_DOUBLE_EQ (dialog.getDepth(), 3.0);
    EXPECT_EQ (topModal(), nullptr) << "no message for a good file";

    presets.deleteRecursively();
    rhythms.deleteRecursively();
}

//==============================================================================
namespace
{
// Remembers the typeface of every glyph drawn.
struct FontRecorder : juce::LowLevelGraphicsSoftwareRenderer
{
    explicit FontRecorder (const juce::Image& image) : LowLevelGraphicsSoftwareRenderer (image) {}

    // Records the face name of the current font before passing the glyph on to the software
    // renderer. addIfNotAlreadyThere keeps each face only once.
    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        faces.addIfNotAlreadyThere (getFont().getTypefaceName());
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, t);
    }

    juce::StringArray faces;
};

juce::StringArray facesDrawnBy (juce::Component& c)
{
    // The last argument clears the image, so painting starts from a transparent image.
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    FontRecorder recorder (image);
    juce::Graphics g (recorder);
    // Paints the component and its children through the recorder, so every glyph in the tree is
    // seen.
    c.paintEntireComponent (g, true);
    return recorder.faces;
}
} // namespace

TEST (GeneratorDialogFonts, TheFramesButtonsAndLfoDialogDrawInTheProgramsFaces)
{
    LFODialog lfo;
    // The presets menu is the framework's combo box, drawn by its own look.
    lfo.presetBox.setVisible (false);
    StrumDialog strum;
    strum.setSize (480, 400);
    ChopDialog chop;
    chop.setSize (520, 680);
    // Only the chop dialog's save button is checked, not the whole chop dialog.
    const std::pair<const char*, juce::Component*> dialogs[] { { "LFO", &lfo }, { "strum", &strum }, { "chop buttons", &chop.saveButton } };
    for (auto [name, dialog] : dialogs)
    {
        const auto faces = facesDrawnBy (*dialog);
        EXPECT_FALSE (faces.isEmpty()) << name;
        for (const auto& face : faces)
            EXPECT_TRUE (face.startsWith ("Inter")) << name << " draws in " << face;
    }
}

//==============================================================================
TEST (GeneratorDialogsTogether, CancellingTheStrumLeavesTheChopPreviewOfTheOpenChopDialog)
{
    // Run with either dialog opened first, so that the result cannot depend on which one opened
    // first.
    for (const bool chopFirst : { true, false })
    {
        SCOPED_TRACE (chopFirst ? "chop opened first" : "strum opened first");
        CreatedEditor e;
        int ids[3] {};
        {
            // Three notes starting together at beat 1, with no undo step, so that the strum has a
            // chord to spread.
            NoteStore::Transaction edit (e.store(), NoteStore::UndoStep::none);
            ids[0] = edit.createNote (60, 1.0, 1.0);
            ids[1] = edit.createNote (64, 1.0, 1.0);
            ids[2] = edit.createNote (67, 1.0, 1.0);
        }
        e.roll().refreshFromStore();
        ASSERT_TRUE (e.type ('a', ctrl));
        // Counted after the selection, so that the check later counts only the steps the dialogs
        // made.
        const auto steps = e.store().getUndoStepCount();

        for (const char k : chopFirst ? std::vector<char> { 'k', 'g' } : std::vector<char> { 'g', 'k' })
            ASSERT_TRUE (e.type (k));
        auto* chop = e.roll().chopDialogs.getDialog();
        auto* strum = e.roll().strumDialogs.getDialog();
        ASSERT_NE (chop, nullptr);
        ASSERT_NE (strum, nullptr);
        // The strum preview has moved the third note later than beat 1.
        ASSERT_TRUE (waitFor ([&] { return e.note (ids[2]).startBeat > 1.0; })) << "the strum previews";
        // The chop dialog is moved by its title strip off the strum's buttons.
        const auto title = e.editor->getLocalPoint (chop, juce::Point<float> (120.0f, 12.0f));
        // A 600 px drag to the left, so that the chop dialog no longer covers the strum dialog's
        // buttons.
        e.mouse->drag (title.x, title.y, title.x - 600.0f, title.y);
        ASSERT_FALSE (chop->getBounds().intersects (strum->getBounds()));

        // The chop changes while the strum is open: many more slices.
        const auto track = e.editor->getLocalArea (&chop->slicesSlider, chop->slicesSlider.getLocalBounds()).toFloat();
        // A click near the right end of the slider's track sets a high slice count.
        e.mouse->click (track.getRight() - 6.0f, track.getCentreY());
        const auto slices = (int) chop->slicesSlider.getValue();
        ASSERT_GT (slices, 20);
        // The chop preview is already written into the store while the dialog is open.
        ASSERT_EQ (e.note (ids[0]).chop.slices, slices);

        e.clickOn (strum->cancelButton);
        runMessageLoopFor (60);
        EXPECT_EQ (e.roll().strumDialogs.getDialog(), nullptr);
        ASSERT_EQ (e.roll().chopDialogs.getDialog(), chop) << "the chop dialog stays open";
        for (const auto id : ids)
        {
            const auto n = e.note (id);
            EXPECT_DOUBLE_EQ (n.startBeat, 1.0) << "the strum is gone";
            EXPECT_DOUBLE_EQ (n.lengthBeats, 1.0);
            EXPECT_TRUE (n.hasChop) << "the chop preview stays";
            EXPECT_EQ (n.chop.slices, slices);
        }
        // The strum's cancel removed its own preview without adding a step.
        EXPECT_EQ (e.store().getUndoStepCount(), steps + 1) << "only the chop's opening step";

        // The chop's own Cancel still leads back to the notes as they were.
        e.clickOn (chop->cancelButton);
        // Closing goes through the message loop, so the test waits for the dialog to be gone
        // before checking the notes.
        ASSERT_TRUE (waitFor ([&] { return e.roll().chopDialogs.getDialog() == nullptr; }));
        for (const auto id : ids)
            EXPECT_FALSE (e.note (id).hasChop);
    }
}
