#pragma once

// Where and how the sketch plays. Persisted: RollModel starts every value at
// its declared default.
struct RollPlayback
{
    double loopStartBar {};                   // [loopStartBar] 1-based, never below 1
    double loopEndBeat {};                    // [loopEndBeat] -1: follows the notes
    bool loopEndManual {};                    // [loopEndManual]
    double loopCount {};                      // [loopCount]
    int playbackMode {};                      // [playbackMode] PlaybackMode, 0 normal
    int triggerNote {};                       // [triggerNote] -1: any note
    bool spaceBarToHost {};                   // [spaceBarDAW]
    double playStartBeat {};                  // [uiMarker] the start marker
};
