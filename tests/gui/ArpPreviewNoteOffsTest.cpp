#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "gui/CreatedEditorRig.h"
#include "gui/DisplayInput.h"

namespace
{
// The editor from createEditor in the Stamp tool (chosen by its key) with
// Arp on, the pointer over row 60. Shift+Space is pressed on the display and
// held there, so the roll reads "Space held" from the display itself; the
// roll's clock is the test's, so each arpeggio step comes when it says.
struct ArpRig : CreatedEditorRig
{
    ArpRig()
    {
        setHostKeyboardOverride (nullptr);
        display.pressKey ('s');
        display.releaseKey ('s');
        roll().model.chords.settings.arp = true;
        moveTo (60);
    }

    ~ArpRig()
    {
        display.releaseKey (' ');
        display.releaseShift();
    }

    void moveTo (int pitch)
    {
        const auto p = at (pitch, 2.0);
        mouse->move (p.x, p.y);
    }

    void holdShiftSpace()
    {
        display.pressShift();
        display.pressKey (' ');
        display.releaseShift();
    }

    void arpStep()
    {
        clock.advance (260);   // an eighth at 120 BPM
        roll().timerCallback();
    }

    DisplayInput display;
};

// Note-ons not yet ended by a note-off of the same note on the same channel.
// All-notes-off is not counted: while the sketch plays it is never sent.
std::map<std::pair<int, int>, int> unended (const std::vector<juce::MidiMessage>& sent)
{
    std::map<std::pair<int, int>, int> sounding;
    for (const auto& m : sent)
    {
        const std::pair<int, int> key { m.getChannel(), m.getNoteNumber() };
        if (m.isNoteOn())
            ++sounding[key];
        else if (m.isNoteOff() && sounding[key] > 0)
            --sounding[key];
    }
    for (auto it = sounding.begin(); it != sounding.end();)
        it = it->second == 0 ? sounding.erase (it) : std::next (it);
    return sounding;
}
} // namespace

// Whatever the order of pointer moves, wheel steps and arpeggio steps, every
// note the arpeggiated preview starts gets its note-off by the time Space is
// up, with the sketch stopped or playing.
TEST (ArpPreviewNoteOffs, EveryPreviewNoteEndsWhenSpaceIsReleased)
{
    struct Case
    {
        const char* name;
        std::string moves;   // m: to another row, w: a wheel step, s: an arpeggio step
    };
    const Case cases[] = {
        { "move, step", "ms" },
        { "wheel, step", "ws" },
        { "move, release", "m" },
        { "step, move, wheel, step, move, step", "smwsms" },
        { "wheel, wheel, move", "wwm" },
    };
    for (const bool playing : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + (playing ? ", sketch playing" : ", sketch stopped"));
            ArpRig rig;
            ASSERT_TRUE (rig.display.isAvailable());
            ASSERT_EQ (rig.roll().model.tools.currentTool, (int) stampTool);
            if (playing)
            {
                rig.processor.togglePlayback (0.0);
                ASSERT_TRUE (waitFor ([&] { return rig.roll().isPlaying; }, 2000));
            }
            rig.takePreviews();

            rig.holdShiftSpace();
            ASSERT_TRUE (rig.roll().model.chordPreview.playing);
            int row = 60;
            for (const auto move : c.moves)
            {
                if (move == 'm')
                    rig.moveTo (row += 3);
                else if (move == 'w')
                {
                    const auto p = rig.at (row, 2.0);
                    rig.mouse->wheel (p.x, p.y, -0.2f);
                }
                else
                    rig.arpStep();
            }
            rig.display.releaseKey (' ');
            rig.roll().timerCallback();

            const auto sent = rig.takePreviews();
            EXPECT_GE (CreatedEditorRig::noteOns (sent).size(), 2u) << "the arpeggio sounded and moved";
            EXPECT_TRUE (unended (sent).empty()) << unended (sent).size() << " notes left sounding";
            EXPECT_FALSE (rig.roll().model.chordPreview.isSounding());
            if (playing)
                rig.processor.togglePlayback (0.0);
        }
}
