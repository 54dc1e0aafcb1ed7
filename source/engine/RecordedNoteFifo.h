#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "engine/SpscRing.h"

// Carries finished recorded notes to the editor, whose timer adds them to the
// note store. Two producers feed it: live recording on the audio thread and
// the piano roll's computer-keyboard recording on the message thread. Each
// producer has a ring of its own, so neither ever shares a write index with
// the other; the one consumer (the editor timer) empties both. Each ring has
// 256 slots, holds at most 255 notes and drops a note pushed while it is full.
class RecordedNoteFifo
{
public:
    static constexpr int numSlots = 256;
    static constexpr int capacity = numSlots - 1;

    // A recorded note never carries more points per curve than this: the
    // recorder thins its curves to points 0.02 of the note apart (at most 53).
    // The audio ring's slots are sized for it, so copying a finished note in
    // allocates nothing.
    static constexpr int maxCurvePoints = 64;

    RecordedNoteFifo();

    // Audio thread only. Returns false when the note was dropped.
    bool pushFromAudioThread (const NoteData& note);

    // Message thread only (computer-keyboard recording). Returns false when
    // the note was dropped.
    bool pushFromMessageThread (const NoteData& note);

    // Consumer (editor timer): appends copies of every waiting note to out,
    // audio-thread notes first, and returns how many were taken. Copies, so
    // the slots keep their capacity for the next notes.
    int popAll (std::vector<NoteData>& out);

private:
    SpscRing<NoteData, numSlots> audioRing;
    SpscRing<NoteData, numSlots> messageRing;

    RecordedNoteFifo (const RecordedNoteFifo&) = delete;
    RecordedNoteFifo& operator= (const RecordedNoteFifo&) = delete;
};
