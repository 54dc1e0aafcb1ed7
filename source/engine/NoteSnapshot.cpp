#include "engine/NoteSnapshot.h"

#include <algorithm>

#include "engine/ChopSlicing.h"

namespace
{
bool hasAnyChop (const std::vector<NoteData>& notes)
{
    return std::any_of (notes.begin(), notes.end(),
                        [] (const NoteData& n) { return n.hasChop; });
}
} // namespace

NoteSnapshot::NoteSnapshot (std::vector<NoteData> storeNotes, std::uint64_t versionToUse)
    : notes (std::move (storeNotes)),
      anyChopped (hasAnyChop (notes)),
      expanded (anyChopped ? expandChoppedNotes (notes) : std::vector<NoteData>()),
      version (versionToUse)
{
}

const std::vector<NoteData>& NoteSnapshot::getPlayedNotes() const noexcept
{
    return anyChopped ? expanded : notes;
}
