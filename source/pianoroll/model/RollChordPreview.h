#pragma once

#include <cstdint>
#include <vector>

// A chord laid out on the timeline for the preview that follows playback.
struct ScheduledPreviewNote
{
    int note = 0;
    double start = 0.0;                       // absolute beats
    double end = 0.0;
};

// The Stamp tool's audition of the current chord: Space tapped, held or
// pressed with Shift, stepped and released by the roll's timer. Entry i of
// `notes` sounds on `channels[i]` (16 when the list is shorter).
struct RollChordPreview
{
    std::vector<int> notes;
    std::vector<int> channels;
    int root = -1;                            // pitch row the chord was built on
    bool armed = false;                       // a hold is being timed or a preview is pending
    bool playing = false;                     // the held chord sounds until Space is up

    double lastStampSpaceMs = -1.0e12;        // RollClock time of the last Space taken in Stamp
    bool spaceHoldPending = false;            // the timer checks whether Space is still down
    double spaceHoldStartMs = 0.0;

    bool playbackPreview = false;             // sound the chord when the playhead passes the pointer
    bool playbackSounding = false;

    bool arpRunning = false;
    int arpStep = 0;
    std::vector<int> arpNotes;
    double arpLastStepMs = 0.0;
    int arpNote = -1;
    int arpChannel = -1;

    int bassNote = -1;
    int bassChannel = -1;

    std::vector<ScheduledPreviewNote> scheduled;
    int scheduledIndex = -1;
    int scheduledChannel = -1;

    bool isSounding() const noexcept { return ! notes.empty() || playing; }

    // Forgets everything without sending anything: after a panic the audio
    // thread silences what sounded.
    void forget() noexcept
    {
        const auto lastSpace = lastStampSpaceMs;
        *this = {};
        lastStampSpaceMs = lastSpace;
    }
};
