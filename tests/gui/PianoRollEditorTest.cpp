/*
 * Checks that PianoRollEditor, built on a processor's noteStore, keeps a copy of the notes in
 * `notes` and publishes them to InstanceRegistry on refreshFromStore only once `processor` is set,
 * and that painting triggers that refresh as well. The tests also check that callbacks wrapped by
 * whileAlive are dropped once the roll is destroyed, while their extra arguments are passed on
 * before that. They check the beat/x and pitch/y conversions with worked defaults and with round
 * trips over several zooms and scrolls. A last test runs refreshes while other threads edit the
 * store and read the registry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "settings/AppSettings.h"
#include "editor/ThemeManager.h"
#include "engine/InstanceRegistry.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "gui/WaitFor.h"
#include "pianoroll/PianoRollEditor.h"
#include "support/StoreEdit.h"


namespace
{
// Sets the quick-start setting for one test and puts it back.
class ScopedQuickStartSetting
{
public:
    // `previous` is filled in the initializer list, before the constructor body writes the new
    // value, so the destructor puts back the setting as it was before this object existed.
    explicit ScopedQuickStartSetting (bool show) : previous (getAppSettings().getShowQuickStartOnOpen())
    {
        getAppSettings().setShowQuickStartOnOpen (show);
    }
    ~ScopedQuickStartSetting() { getAppSettings().setShowQuickStartOnOpen (previous); }

private:
    bool previous;
};

// The notes the registry holds for one processor.
std::vector<NoteData> publishedNotesOf (const NoctavelleAudioProcessor& processor)
{
    // Collects every note the registry returns from collectLinkedNotes, then checks that the row
    // listInstances marks isSelf reports that same count.
    std::vector<NoteData> published;
    for (auto& linked : InstanceRegistry::instance().collectLinkedNotes (nullptr, {}))
        published.push_back (linked.note);

    for (auto& row : InstanceRegistry::instance().listInstances (&processor))
        if (row.isSelf)
        {
            EXPECT_EQ (row.numNotes, (int) published.size());
        }
    return published;
}
} // namespace

TEST (PianoRollEditor, StartsBoundToItsStoreAlone)
{
    NoctavelleAudioProcessor processor;
    PianoRollEditor roll (processor.noteStore);

    EXPECT_EQ (roll.noteStore, &processor.noteStore);
    EXPECT_EQ (roll.processor, nullptr);
    EXPECT_EQ (roll.transport, nullptr);
    EXPECT_EQ (roll.output, nullptr);
    EXPECT_FALSE (roll.onPlayFromBeat);
    EXPECT_TRUE (roll.notes.empty());

    // Immediate mode: the roll paints its own surface and wants the keys.
    EXPECT_TRUE (roll.getWantsKeyboardFocus());
    EXPECT_EQ (roll.getNumChildComponents(), 0);
}

TEST (PianoRollEditor, TheQuickStartCardFollowsItsSettingAndStartsNoTimer)
{
    NoctavelleAudioProcessor processor;

    for (const bool show : { false, true })
    {
        ScopedQuickStartSetting setting (show);
        PianoRollEditor roll (processor.noteStore);

        // The card's open state is read from the setting when the roll is constructed; nothing
        // here sets it afterwards.
        EXPECT_EQ (roll.model.panels.quickStartOpen, show);
        // The timer stays off even when the card starts open.
        EXPECT_FALSE (roll.isTimerRunning()) << show;
    }
}

TEST (PianoRollEditor, RefreshCopiesTheStoreAndPublishesIt)
{
    NoctavelleAudioProcessor processor;
    auto& store = processor.noteStore;
    // The ids returned by createNote are kept so the published order can be checked against
    // creation order.
    const auto first = storeEdit (store).createNote (60, 0.0, 1.0);
    const auto second = storeEdit (store).createNote (67, 2.0, 0.5);

    PianoRollEditor roll (store);

    // Unbound: the roll copies, the registry keeps the instance's old notes.
    roll.refreshFromStore();
    ASSERT_EQ (roll.notes.size(), 2u);
    // With `processor` still null, the refresh fills `notes` but publishes nothing.
    EXPECT_TRUE (publishedNotesOf (processor).empty());

    roll.processor = &processor;
    roll.refreshFromStore();
    auto published = publishedNotesOf (processor);
    ASSERT_EQ (published.size(), 2u);
    EXPECT_EQ (published[0].id, first);
    EXPECT_EQ (published[1].id, second);
    EXPECT_EQ (published[1].noteNumber, 67);
    EXPECT_DOUBLE_EQ (published[1].startBeat, 2.0);

    // A later edit reaches the copy and the registry only through a refresh.
    storeEdit (store).removeNote (first);
    EXPECT_EQ (roll.notes.size(), 2u);
    roll.refreshFromStore();
    ASSERT_EQ (roll.notes.size(), 1u);
    EXPECT_EQ (roll.notes[0].id, second);
    published = publishedNotesOf (processor);
    ASSERT_EQ (published.size(), 1u);
    EXPECT_EQ (published[0].id, second);
}

TEST (PianoRollEditor, PaintDrawsFromAFreshCopy)
{
    NoctavelleAudioProcessor processor;
    storeEdit (processor.noteStore).createNote (60, 0.0, 1.0);

    PianoRollEditor roll (processor.noteStore);
    roll.processor = &processor;
    roll.setSize (1000, 650);

    // Taking the snapshot paints the roll, and the paint pulls the store in; no explicit
    // refreshFromStore call comes before the checks below.
    const auto image = roll.createComponentSnapshot (roll.getLocalBounds(), true, 1.0f);

    EXPECT_EQ (roll.notes.size(), 1u);
    EXPECT_EQ (publishedNotesOf (processor).size(), 1u);
    // The note area is painted over, opaque.
    EXPECT_EQ (image.getPixelAt (500, 300).getAlpha(), 255);
}

TEST (PianoRollEditor, PostedCallsRunOnlyWhileTheRollLives)
{
    NoctavelleAudioProcessor processor;
    ScopedQuickStartSetting setting (true); // a ticking timer must not outlive the roll either

    auto window = std::make_unique<juce::DocumentWindow> ("Roll", juce::Colours::black, 0);
    auto roll = std::make_unique<PianoRollEditor> (processor.noteStore);
    roll->setSize (800, 500);
    // The roll is owned by the unique_ptr, so the window must not delete it.
    window->setContentNonOwned (roll.get(), true);
    window->setVisible (true);
    runMessageLoopFor (50);
    ASSERT_TRUE (roll->isShowing());

    int runs = 0;
    // A call that runs while the roll is shown adds 1; if the roll were not showing it would add
    // 100, so `runs == 1` proves exactly one run on a visible roll.
    juce::MessageManager::callAsync (roll->whileAlive ([&runs] (PianoRollEditor& r) { runs += r.isShowing() ? 1 : 100; }));
    runMessageLoopFor (50);
    EXPECT_EQ (runs, 1);

    // A menu whose result arrives after the roll is gone, and a posted call
    // still waiting in the queue.
    int menuResults = 0;
    juce::PopupMenu menu;
    menu.addItem (1, "Delete");
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (roll.get()),
                        roll->whileAlive ([&menuResults] (PianoRollEditor&, int) { ++menuResults; }));
    runMessageLoopFor (50);

    juce::MessageManager::callAsync (roll->whileAlive ([&runs] (PianoRollEditor&) { ++runs; }));
    // Had this run after the reset, it would add the roll's width of 800 to `runs`.
    juce::MessageManager::callAsync (roll->whileAlive ([&runs] (PianoRollEditor& r) { runs += r.getWidth(); }));
    // The window lets go of the roll before the roll is destroyed, so it never holds a pointer to
    // a deleted component.
    window->clearContentComponent();
    roll.reset();
    // The menu is dismissed only after the roll is gone, so any result it delivers must be
    // swallowed by the whileAlive wrapper; `menuResults` staying 0 shows this.
    juce::PopupMenu::dismissAllActiveMenus();
    window.reset();
    runMessageLoopFor (100);

    EXPECT_EQ (runs, 1);
    EXPECT_EQ (menuResults, 0);
}

TEST (PianoRollEditor, DeferredCallbacksPassTheirArgumentsOn)
{
    NoctavelleAudioProcessor processor;
    auto roll = std::make_unique<PianoRollEditor> (processor.noteStore);

    std::vector<std::pair<int, juce::String>> results;
    // Assigning to a two-argument std::function shows the wrapper drops the leading
    // PianoRollEditor& and forwards the remaining arguments unchanged.
    std::function<void (int, const juce::String&)> onResult = roll->whileAlive (
        [&results] (PianoRollEditor&, int result, const juce::String& text) { results.emplace_back (result, text); });

    onResult (1, "C5 +20");
    roll.reset();
    // After the reset the call is ignored, so `results` keeps only the first entry.
    onResult (0, "after");

    ASSERT_EQ (results.size(), 1u);
    EXPECT_EQ (results[0].first, 1);
    EXPECT_EQ (results[0].second, "C5 +20");
}

TEST (PianoRollEditor, GeometryMatchesTheViewAtTheDefaults)
{
    NoctavelleAudioProcessor processor;
    PianoRollEditor roll (processor.noteStore);
    roll.setSize (1000, 650);

    // With 32 visible beats across 30 pixels per beat, the notes span 960 pixels of the 1000-pixel
    // width.
    EXPECT_FLOAT_EQ (roll.getVisibleBeats(), 32.0f);
    EXPECT_FLOAT_EQ (roll.getPixelsPerBeat(), 30.0f);
    // A row height of 23.2 is the 580 pixels left below the 70-pixel header, divided by 25 rows.
    EXPECT_FLOAT_EQ (roll.getVisibleRows(), 25.0f);
    EXPECT_NEAR (roll.getRowHeight(), 23.2f, 1.0e-4f);
    // The expected 160 is 4 beats × 30 pixels plus a 40-pixel left offset at the default scroll.
    EXPECT_FLOAT_EQ (roll.beatToX (4.0), 160.0f);
    // Pitch 72's row top sits exactly on the header edge at y 70. At y 100, 30 pixels below that
    // edge is 1.29 rows down, which gives pitch 71.
    EXPECT_NEAR (roll.pitchToY (72), 70.0f, 1.0e-4f);
    EXPECT_EQ (roll.yToPitch (70.0f), 72);
    EXPECT_EQ (roll.yToPitch (100.0f), 71);
    // Values far outside the grid clamp to the pitch range 0 to 127.
    EXPECT_EQ (roll.yToPitch (-5000.0f), 127);
    EXPECT_EQ (roll.yToPitch (50000.0f), 0);
    // Two semitones up moves 2 × 23.2 pixels toward the top of the screen, hence the negative
    // sign.
    EXPECT_NEAR (roll.dyFromPitchDelta (2.0), -46.4f, 1.0e-3f);

    // A y less than a row above the note area lands on the top row.
    roll.model.view.scrollY = 0.0f;
    // At scrollY 0, y 60 lies 10 pixels above the header, which is less than one row, and it still
    // maps to 127.
    EXPECT_EQ (roll.yToPitch (60.0f), 127);
}

TEST (PianoRollEditor, GeometryRoundTrips)
{
    NoctavelleAudioProcessor processor;
    PianoRollEditor roll (processor.noteStore);

    struct ViewCase
    {
        int width, height;
        float zoomX, zoomY, scrollX, scrollY;
        int contentBeats;
    };

    const ViewCase cases[] = {
        { 1000, 650, 2.0f, 5.12f, 0.0f, 55.0f, 64 },
        { 1200, 750, 1.0f, 0.5f, 0.0f, 0.0f, 64 },
        { 1200, 750, 64.0f, 8.0f, 317.25f, 100.0f, 512 },
        { 600, 400, 0.25f, 1.5f, 3.5f, 20.0f, 132 },
        { 2000, 1200, 12.0f, 3.0f, 1500.0f, 70.5f, 2048 },
    };

    for (const auto& c : cases)
    {
        roll.setSize (c.width, c.height);
        roll.model.view.zoomX = c.zoomX;
        roll.model.view.zoomY = c.zoomY;
        roll.model.view.scrollX = c.scrollX;
        roll.model.view.scrollY = c.scrollY;
        roll.model.view.contentBeats = c.contentBeats;
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height) + " zoom " + juce::String (c.zoomX));

        // The tolerance is the larger of 0.001 beats or a hundredth of one pixel's width in beats,
        // so the high-zoom cases are not held to sub-pixel error.
        const auto beatsPerPixel = 1.0 / roll.getPixelsPerBeat();
        // The walk starts 3 beats before the visible range and ends 3 beats after it, in 0.37-beat
        // steps, so off-screen beats are checked too.
        for (double beat = c.scrollX - 3.0; beat < c.scrollX + roll.getVisibleBeats() + 3.0; beat += 0.37)
            EXPECT_NEAR (roll.xToBeat (roll.beatToX (beat)), beat, std::max (1.0e-3, beatsPerPixel * 0.01));

        // The middle of every row maps back to its pitch.
        const auto rowHeight = roll.getRowHeight();
        for (int pitch = 0; pitch < 128; ++pitch)
        {
            const auto middle = roll.pitchToY (pitch) + rowHeight * 0.5f;
            if (middle >= 70.0f) // rows scrolled above the header clamp to the top row instead
            {
                EXPECT_EQ (roll.yToPitch (middle), pitch);
            }
        }

        // The fractional values check that the pitch/dy conversion is not rounded to whole rows.
        for (const double semitones : { -48.0, -1.5, 0.0, 0.25, 12.0 })
            EXPECT_NEAR (roll.pitchDeltaFromDy (roll.dyFromPitchDelta (semitones)), semitones, 1.0e-4);

        // Row tops are one row height apart, up the screen as the pitch rises.
        EXPECT_NEAR (roll.pitchToY (59) - roll.pitchToY (60), rowHeight, 1.0e-3f);
        EXPECT_NEAR (roll.pitchToY (60.5), roll.pitchToY (60) - rowHeight * 0.5f, 1.0e-3f);
    }
}

TEST (PianoRollEditorConcurrency, RefreshesWhileOtherThreadsEditTheStoreAndReadTheRegistry)
{
    NoctavelleAudioProcessor processor;
    PianoRollEditor roll (processor.noteStore);
    roll.processor = &processor;

    std::atomic<bool> done { false };
    // The writer thread creates 400 notes and removes each one made on an odd i right after
    // creating it.
    std::thread editor ([&]
    {
        for (int i = 0; i < 400; ++i)
        {
            const auto id = storeEdit (processor.noteStore).createNote (60 + i % 12, i * 0.5, 1.0);
            if (i % 2 == 1)
                storeEdit (processor.noteStore).removeNote (id);
        }
        done = true;
    });
    std::thread linkPanel ([&]
    {
        while (! done)
            for (auto& linked : InstanceRegistry::instance().collectLinkedNotes (nullptr, {}))
                EXPECT_GE (linked.note.id, 1);
    });

    size_t previous = 0;
    while (! done)
    {
        roll.refreshFromStore();
        // Between two refreshes the count can drop by at most one, because the writer removes at
        // most one note before adding the next.
        EXPECT_GE (roll.notes.size() + 1, previous); // at most one odd note is removed again
        previous = roll.notes.size();
    }

    editor.join();
    linkPanel.join();

    roll.refreshFromStore();
    // Of the 400 created notes, the 200 made on even i remain.
    EXPECT_EQ (roll.notes.size(), 200u);
    EXPECT_EQ (publishedNotesOf (processor).size(), 200u);
}
