#pragma once

// The roll's tool. Camera has no button and no key: it is current only when a
// loaded sketch stored it.
enum RollTool : int
{
    pencilTool = 0,
    pointTool = 1,
    selectTool = 2,
    cutTool = 3,
    brushTool = 4,
    stampTool = 5,
    performTool = 6,
    cameraTool = 7
};

// What the roll follows while the sketch plays.
enum FollowMode : int
{
    followOff = 0,
    followPlayhead = 1,
    followCameraPath = 2,
    followOneNote = 3
};
