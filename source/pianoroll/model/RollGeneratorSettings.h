#pragma once

#include "generators/RampSettings.h"
#include "generators/StrumSettings.h"

// What the generator dialogs and the computer keyboard keep between uses. The
// bracketed values are persisted: RollModel starts them at their declared
// defaults.
struct RollGeneratorSettings
{
    RampSettings lastRamp;                    // [uiRampD] [uiRampT] [uiRampExt] [uiRampEnd]
    StrumSettings lastStrum;                  // [uiStrumAmt] [uiStrumDir] [uiStrumKeep]
    double joinLen {};                        // [joinLen] beats
    bool joinRand {};                         // [joinRand]
    double joinRMin {};                       // [joinRMin] beats
    double joinRMax {};                       // [joinRMax] beats
    int keyboardOctave {};                    // [uiKbOctave] 0 .. 8
};
