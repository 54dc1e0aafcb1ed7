/*
 * Reapplies the last strum settings to the selected notes through applyStrum, inside one
 * transaction.
 */
#include "pianoroll/commands/QuickStrum.h"

#include <juce_core/juce_core.h>

#include "engine/NoteStore.h"
#include "generators/StrumTimings.h"

void applyQuickStrum (NoteStore& store, const std::vector<NoteData>& notes, const std::set<int>& selection,
                      StrumSettings& settings)
{
    if (selection.empty())
        return;
    // Direction 2 writes a new seed back into the caller's settings, so that seed is kept for the
    // strum and is shown by the next one.
    if (settings.direction == 2)
        settings.seed = juce::Random::getSystemRandom().nextInt();
    NoteStore::Transaction edit (store);
    applyStrum (edit, notes, selection, settings.amount, settings.direction, settings.keepEnd, settings.curve, settings.seed);
}
