#include "engine/InstanceRegistry.h"

InstanceRegistry& InstanceRegistry::instance()
{
    static InstanceRegistry registry;
    return registry;
}

void InstanceRegistry::registerInstance (const NoctavelleAudioProcessor* processor)
{
    std::lock_guard<std::mutex> lock (mutex);
    if (entries.count (processor) != 0)
        return;

    // The counter only climbs, so a name is never reused in a process; the
    // colour follows the live count, so it may repeat after a close.
    ++nameCounter;
    InstanceEntry entry;
    entry.id = ++lastId;
    entry.name = "Noctavelle " + juce::String (nameCounter);
    entry.colour = palette[entries.size() % std::size (palette)];
    entries.emplace (processor, std::move (entry));
}

void InstanceRegistry::unregisterInstance (const NoctavelleAudioProcessor* processor)
{
    std::lock_guard<std::mutex> lock (mutex);
    entries.erase (processor);
}

void InstanceRegistry::publishNotes (const NoctavelleAudioProcessor* processor, const std::vector<NoteData>& notes)
{
    std::lock_guard<std::mutex> lock (mutex);
    const auto it = entries.find (processor);
    if (it != entries.end())
        it->second.notes = notes;
}

std::vector<LinkedInstanceInfo> InstanceRegistry::listInstances (
    const NoctavelleAudioProcessor* self) const
{
    std::lock_guard<std::mutex> lock (mutex);
    std::vector<LinkedInstanceInfo> rows;
    rows.reserve (entries.size());
    for (const auto& [processor, entry] : entries)
        rows.push_back ({ entry.id, entry.name, entry.colour, (int) entry.notes.size(), processor == self });
    return rows;
}

int InstanceRegistry::countOtherInstances (const NoctavelleAudioProcessor* self) const
{
    std::lock_guard<std::mutex> lock (mutex);
    return (int) entries.size() - (int) entries.count (self);
}

std::vector<LinkedNote> InstanceRegistry::collectLinkedNotes (
    const NoctavelleAudioProcessor* self, const std::set<std::uint64_t>& excludedIds) const
{
    std::lock_guard<std::mutex> lock (mutex);
    std::vector<LinkedNote> linked;
    for (const auto& [processor, entry] : entries)
    {
        if (processor == self || excludedIds.count (entry.id) != 0)
            continue;
        for (const auto& note : entry.notes)
            linked.push_back ({ note, entry.colour, entry.name, entry.id });
    }
    return linked;
}
