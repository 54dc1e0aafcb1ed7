/*
 * Copies the generator panel's join length and randomization fields, plus the join seed kept with
 * the menu state, into the settings the merge reads.
 */
#include "pianoroll/menus/JoinSettingsOf.h"

#include "pianoroll/PianoRollEditor.h"

JoinSettings joinSettingsOf (const PianoRollEditor& roll)
{
    const auto& g = roll.model.generators;
    JoinSettings s;
    s.transitionLength = g.joinLen;
    s.randomize = g.joinRand;
    s.randomMin = g.joinRMin;
    s.randomMax = g.joinRMax;
    s.seed = roll.model.menus.joinSeed;
    return s;
}
