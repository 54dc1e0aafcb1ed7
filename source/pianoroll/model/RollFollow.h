#pragma once

// What the roll follows while the sketch plays.
struct RollFollow
{
    int followMode {};                        // [uiFollow] FollowMode, persisted
    int followNoteId = -1;                    // the note followOneNote keeps in view
};
