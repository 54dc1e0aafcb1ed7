#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PianoRollEditor;

// Space in the roll: the transport (the roll's own through the editor, or
// the host's through a Space posted to its window), the count-in before
// recording or performing, and in the Stamp tool the audition of the
// current chord (a tap is transport, a hold or Shift+Space plays the chord).
// Takes every Space press. Times come from the roll's clock, the physical
// key state and the host window from the platform's HostKeyboard.
class RollSpaceKey
{
public:
    static constexpr double holdMs = 300.0;
    static constexpr double debounceMs = 200.0;

    static void press (PianoRollEditor& roll, const juce::KeyPress& key);

    // The beat playback starts from: the loop range's start while one is
    // drawn, else the play-start marker, moved back by the follow wind-up.
    static double startBeat (const PianoRollEditor& roll);

private:
    static void shiftSpaceInStamp (PianoRollEditor& roll);
    // False when the press ends here (key repeat, debounce).
    static bool spaceInStamp (PianoRollEditor& roll);
    static void transportSpace (PianoRollEditor& roll);
    static void countIn (PianoRollEditor& roll);
};
