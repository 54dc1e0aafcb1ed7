#pragma once

// The highlighted scale, which the grid, the key strip and the scale lock
// read. Persisted: RollModel starts every value at its declared default.
struct ScaleHighlight
{
    bool on {};                               // [scaleHighlight]
    int root {};                              // [scaleRoot] 0 .. 11
    int scaleIndex {};                        // [scaleMode] index into the scale table
    bool lockToScale {};                      // [scaleLock]
    bool predictor {};                        // [scalePredictor]
};
