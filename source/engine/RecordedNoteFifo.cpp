/*
 * Wraps two rings, one per producer thread. The constructor reserves each of the four curves in
 * every audio ring slot up front. popAll drains the audio ring before the message ring into the
 * caller's vector.
 */
#include "engine/RecordedNoteFifo.h"

RecordedNoteFifo::RecordedNoteFifo()
{
    audioRing.prepareSlots ([] (NoteData& slot)
    {
        slot.pitchPoints.reserve (maxCurvePoints);
        slot.pressurePoints.reserve (maxCurvePoints);
        slot.slidePoints.reserve (maxCurvePoints);
        slot.panPoints.reserve (maxCurvePoints);
    });
}

bool RecordedNoteFifo::pushFromAudioThread (const NoteData& note)
{
    return audioRing.push (note);
}

bool RecordedNoteFifo::pushFromMessageThread (const NoteData& note)
{
    return messageRing.push (note);
}

int RecordedNoteFifo::popAll (std::vector<NoteData>& out)
{
    const auto append = [&out] (const NoteData& note) { out.push_back (note); };
    return audioRing.popAll (append) + messageRing.popAll (append);
}
