/*
 * Each hostile case gets its own processor, and its notes go straight into that processor's store.
 * The test then opens the editor, selects the first note and takes two snapshots. Wall time is
 * checked against a limit scaled by sanitizerSlowdown. Growth in resident memory is checked
 * against 400 MB, measured from just after the notes are stored, so only the editor and its
 * painting count toward it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "support/ResidentMemory.h"
#include "support/SanitizerSlowdown.h"
#include "support/StoreEdit.h"

// Notes no reader should let through, but that a store may still hold (an
// older saved state, a clip from a careless tool): the editor paints them in
// bounded time and memory, whatever their length and bend.
namespace
{
// Whole megabytes, rounded down by integer division.
long residentMegabytes() { return residentBytes() / (1024 * 1024); }

// Only the given fields are set; every other NoteData field keeps its default value.
NoteData curvedNote (int noteNumber, double start, double length, std::vector<PitchPoint> points)
{
    NoteData n;
    n.noteNumber = noteNumber;
    n.startBeat = start;
    n.lengthBeats = length;
    n.pitchPoints = std::move (points);
    return n;
}

// The name is passed to SCOPED_TRACE, so a failed bound names its case; one case holds two notes,
// painted together.
struct HostileCase
{
    const char* name;
    std::vector<NoteData> notes;
};
} // namespace

TEST (RollHostileNotes, TheEditorPaintsThemQuicklyAndInLittleMemory)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const HostileCase cases[] = {
        { "bent by 1e38 semitones", { curvedNote (60, 1.0, 2.0, { { 0.0, 1.0e38 }, { 1.0, -1.0e38 } }) } },
        { "2^28 beats long, curved", { curvedNote (62, 0.5, 268435455.0, { { 0.0, 0.0 }, { 0.5, 2.0 }, { 1.0, 0.0 } }) } },
        { "2^28 beats long, straight", { curvedNote (64, 0.0, 268435455.0, {}) } },
        { "a sliver of a beat", { curvedNote (65, 2.0, 0.01, { { 0.0, 0.0 }, { 1.0, 1.0 } }) } },
        { "a sliver, straight", { curvedNote (66, 2.5, 0.001, {}) } },
        { "far beyond any timeline", { curvedNote (67, 1.0e300, 1.0e300, { { 0.0, 0.0 } }) } },
        { "of no finite length", { curvedNote (68, 0.0, infinity, { { 0.0, 1.0 } }) } },
        // Found by the paint fuzz target: a bend beyond any float reached an
        // int conversion as the largest float.
        { "bent beyond any float, beside one of negative length",
          { curvedNote (60, 0.0, 327680.0, { { 0.0, -6.847657097255195e91, 0.0, 0.0, 0.0, 1.875 },
                                             { 0.0, -4.252558376500915e71 } }),
            curvedNote (78, -4.252558376500915e71, -4.252558376500915e71,
                        { { 0.0, -4.252558376500915e71 }, { 0.0, 1.1234441540502e-309 }, { 0.0, 0.0 }, { 0.0, 0.0 },
                          { 0.0, 0.0 }, { 0.0, 0.0 }, { 0.0, 0.0 } }) } },
        { "bent by no number at all", { curvedNote (69, 0.5, 1.0, { { 0.0, std::nan ("") }, { 1.0, 0.0 } }) } },
    };

    // Set once before the loop, so every editor below is created with mode onboarding switched
    // off.
    getAppSettings().showModeOnboarding = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh processor per case keeps one case's notes and allocations from carrying into the
        // next.
        NoctavelleAudioProcessor processor;
        for (const auto& note : c.notes)
            storeEdit (processor.noteStore).addNote (note);
        const auto before = residentMegabytes();
        const auto started = std::chrono::steady_clock::now();

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (editor, nullptr);
        auto& roll = dynamic_cast<NoctavelleAudioProcessorEditor&> (*editor).pianoRoll;
        // front() needs at least one stored note, which every case supplies; selecting it makes
        // the second snapshot paint the note in its selected form.
        roll.model.selection.selectedNotes = { processor.noteStore.copyNotes().front().id };
        // Painted twice: unselected as the editor opens, then selected.
        const auto first = editor->createComponentSnapshot (editor->getLocalBounds());
        const auto second = roll.createComponentSnapshot (roll.getLocalBounds());

        // The time span covers building the editor and both snapshots.
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
        EXPECT_LT (seconds, 5.0 * sanitizerSlowdown);
        EXPECT_LT (residentMegabytes() - before, 400);
        // isValid shows only that an image came back; the pixels are not inspected.
        EXPECT_TRUE (first.isValid() && second.isValid());
    }
}
