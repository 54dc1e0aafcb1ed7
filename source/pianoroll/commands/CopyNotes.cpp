#include "pianoroll/commands/CopyNotes.h"

#include <algorithm>
#include <limits>

#include "pianoroll/RollEditContext.h"

void copySelectedNotes (RollEditContext& context)
{
    auto& clipboard = context.model.clipboards.notes;
    const auto& selected = context.model.selection.selectedNotes;
    clipboard.clear();

    auto earliest = std::numeric_limits<double>::max();
    for (const auto& note : context.notes)
        if (selected.count (note.id) > 0)
        {
            clipboard.push_back (note);
            earliest = std::min (earliest, note.startBeat);
        }

    for (auto& note : clipboard)
        note.startBeat -= earliest;
}
