#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "plugin/NoctavelleAudioProcessor.h"
#include "pianoroll/PianoRollEditor.h"
#include "support/StoreEdit.h"

// A frame costs nothing in proportion to the sketch: the roll copies the
// store's notes only when they changed since its last copy.
TEST (PianoRollNotesCopy, PaintCopiesOnlyAfterTheStoreChanged)
{
    NoctavelleAudioProcessor processor;
    auto& store = processor.noteStore;
    const int first = storeEdit (store).createNote (60, 0.0, 1.0);

    PianoRollEditor roll (store);
    roll.setSize (1000, 650);
    const auto paintOnce = [&roll] { roll.createComponentSnapshot (roll.getLocalBounds(), true, 1.0f); };

    paintOnce();
    ASSERT_EQ (roll.notes.size(), 1u);

    // A marker in the copy survives frames without an edit: nothing re-copied.
    roll.notes[0].velocity = 3;
    paintOnce();
    paintOnce();
    EXPECT_EQ (roll.notes[0].velocity, 3);

    storeEdit (store).setVelocity (first, 90);
    paintOnce();
    ASSERT_EQ (roll.notes.size(), 1u);
    EXPECT_EQ (roll.notes[0].velocity, 90);

    // Undo and a transaction are changes like any other.
    {
        NoteStore::Transaction edit (store);
        edit.createNote (64, 1.0, 1.0);
    }
    paintOnce();
    EXPECT_EQ (roll.notes.size(), 2u);
    store.undo();
    paintOnce();
    EXPECT_EQ (roll.notes.size(), 1u);
}
