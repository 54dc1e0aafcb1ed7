#pragma once

#include <vector>

#include "engine/Lane.h"
#include "engine/NoteData.h"

// Records one MPE note from a member channel (or a master-channel note that
// borrowed a free recorder): its start, and the raw bend, pressure, slide and
// pan values as they arrive. Finishing turns the raw values into the note's
// pitch curve and lanes, thinned to what the editor can use.
//
// Lives on the audio thread: the raw lists get their capacity once, at
// construction, and are only cleared afterwards, so recording never
// allocates. A note that outgrows a list has that list halved in place.
class MpeChannelRecorder
{
public:
    // A raw value at an absolute beat: semitones for pitch, 0..1 otherwise.
    struct RawPoint
    {
        double beat = 0.0;
        double value = 0.0;
    };

    static constexpr int rawPointsPerList = 2048;
    // Notes shorter than this (a sixteenth of a beat) are stored this long.
    static constexpr double minimumLength = 0.0625;

    MpeChannelRecorder();

    // Begins a note at beat with the neutral first points (no bend, no
    // pressure, centred slide and pan), replacing whatever was recording.
    void start (int channel, int noteNumber, int velocity, double beat);

    // Becomes inactive and empties the lists, keeping their capacity.
    void reset() noexcept;

    // A bend in semitones for the pitch curve, or a 0..1 value for a lane.
    void appendPitch (double beat, double semitones) noexcept;
    void append (Lane lane, double beat, double value) noexcept;

    // Writes the finished note (ending at endBeat) into out, which is
    // overwritten; out's curve capacity is reused. The recorder is unchanged.
    void finish (double endBeat, int releaseVelocity, NoteData& out) const;

    // After a loop wrap: the note goes on from beat as a new note, each list
    // restarting from the last value it held.
    void continueAt (double beat) noexcept;

    bool active = false;
    int channel = 1;
    int noteNumber = 60;
    int velocity = 100;
    double startBeat = 0.0;

    std::vector<RawPoint> pitchPoints;
    std::vector<RawPoint> pressurePoints;
    std::vector<RawPoint> slidePoints;
    std::vector<RawPoint> panPoints;

private:
    // Whether some raw value of each list has left the neutral value far
    // enough to be worth a curve; kept as points arrive, so that halving a
    // long list cannot lose the decision.
    bool pitchCarriesInformation = false;
    bool laneCarriesInformation[allLanes.size()] = { false, false, false };

    // Starts the lists afresh at beat, each with one first value.
    void beginAt (double beat, double pitch, double pressure, double slide, double pan) noexcept;
    std::vector<RawPoint>& listFor (Lane lane) noexcept;
    const std::vector<RawPoint>& listFor (Lane lane) const noexcept;
    static void appendTo (std::vector<RawPoint>& list, double beat, double value) noexcept;
    static void halve (std::vector<RawPoint>& list) noexcept;
    static double lastValueOf (const std::vector<RawPoint>& list, double neutral) noexcept;
};
