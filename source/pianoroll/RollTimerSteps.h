#pragma once

#include <cstdint>

class PianoRollEditor;

// The roll's own timer: the time-driven work of the message thread, in a
// fixed order each tick. It runs only while something needs it (a chord
// preview, a count-in, a Perform take, the quick-start animation, the
// built-in instrument's held keys, the computer keyboard's notes) and stops
// itself on the first tick with nothing left; whatever arms new work starts
// it again.
class RollTimerSteps
{
public:
    static constexpr double holdMs = 300.0;
    static constexpr int pollEveryTicks = 8;
    // The other instances' notes and the Link panel are repainted this
    // often, about four times a second, while another instance is there or
    // the panel is open: they change in other windows, with no event here.
    static constexpr double linkPollMs = pollEveryTicks * 33.0;

    void tick (PianoRollEditor& roll);
    // Also stepped by the editor's tick, which runs while this timer rests:
    // the poll must not keep the roll's timer (and the editor's pace) awake.
    void pollInstances (PianoRollEditor& roll);

    // Ends the Perform pass: the samples become one note (at most 64 curve
    // points plus the end point) in one undo step, extended to `endBeat`
    // when that lies after the last sample. Passes shorter than 0.05 beat,
    // or of one sample, leave nothing. The samples are emptied.
    static void commitPerformTake (PianoRollEditor& roll, double endBeat);

private:
    // True when the tick ends here (Perform painting).
    bool stepPreviews (PianoRollEditor& roll, double now, bool playing);
    void stepHeldSpace (PianoRollEditor& roll, double now);
    void stepArpeggio (PianoRollEditor& roll, double now);
    void stepPlaybackPreview (PianoRollEditor& roll);
    void stepCountIn (PianoRollEditor& roll, double now);
    void stepPerform (PianoRollEditor& roll);
    void samplePerform (PianoRollEditor& roll, double playhead);
    // True when the built-in instrument holds a key.
    bool followBuiltInKeys (PianoRollEditor& roll);
    // Ends the notes of computer keys no longer down, also when a menu over
    // the roll took their releases. True while any still sounds.
    bool stepComputerKeys (PianoRollEditor& roll);

    double lastLinkPollMs = 0.0;
    std::uint64_t builtInKeyMask[2] {};
};
