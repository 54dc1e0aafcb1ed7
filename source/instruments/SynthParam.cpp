/*
 * Holds each synthesizer parameter's label, range, default, saved-state key and host slot in a
 * fixed table indexed by the SynthParam value.
 */
#include "instruments/SynthParam.h"

namespace
{
// Rows must follow the SynthParam order. PHASE and RAND have no state key and are not saved, and
// eight rows map to host slots 0 through 7.
const SynthParamInfo infos[numSynthParams] = {
    { "WAVE",      0.0,   4.0,      0.0,   "bisWave",    -1 },
    { "OCT",      -3.0,   3.0,      0.0,   "bisOct",     -1 },
    { "SEMI",    -24.0,  24.0,      0.0,   "bisSemi",    -1 },
    { "LEVEL",   -60.0,   6.0,     -8.0,   "bisLevel",    7 },
    { "PHASE",     0.0,   1.0,      0.0,   nullptr,      -1 },
    { "RAND",      0.0,   1.0,      1.0,   nullptr,      -1 },
    { "VOICES",    1.0,   7.0,      1.0,   "bisUnison",  -1 },
    { "DETUNE",    0.0, 100.0,     25.0,   "bisDetune",   6 },
    { "ATK",       0.0,  32.0,      0.005, "bisAtk",      2 },
    { "HOLD",      0.0,  32.0,      0.0,   "bisHold",    -1 },
    { "DEC",       0.0,  32.0,      0.1,   "bisDec",      3 },
    { "SUS",       0.0,   1.0,      0.7,   "bisSus",      4 },
    { "REL",       0.0,  32.0,      0.05,  "bisRel",      5 },
    { "CUTOFF",   20.0, 20000.0, 20000.0,  "bisFiltCut",  0 },
    { "RES",       0.0,   1.0,      0.0,   "bisFiltRes",  1 },
    { "DRIVE",     0.0,   1.0,      0.0,   "bisFiltDrv", -1 },
};
} // namespace

const SynthParamInfo& getSynthParamInfo (SynthParam param) noexcept
{
    const int index = (int) param;
    // An out-of-range value falls back to the WAVE row instead of reading past the table.
    return infos[(index >= 0 && index < numSynthParams) ? index : 0];
}
