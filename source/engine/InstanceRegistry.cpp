#include "engine/InstanceRegistry.h"

#include <algorithm>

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
    entry.changedAt = ++lastChange;
    entries.emplace (processor, std::move (entry));
}

void InstanceRegistry::unregisterInstance (const NoctavelleAudioProcessor* processor)
{
    std::lock_guard<std::mutex> lock (mutex);
    if (entries.erase (processor) != 0)
        lastRemoval = ++lastChange;
}

void InstanceRegistry::publishNotes (const NoctavelleAudioProcessor* processor, const std::vector<NoteData>& notes)
{
    // Copied before the lock: readers never wait for it.
    auto snapshot = std::make_shared<const std::vector<NoteData>> (notes);
    std::lock_guard<std::mutex> lock (mutex);
    const auto it = entries.find (processor);
    if (it == entries.end())
        return;
    it->second.notes = std::move (snapshot);
    it->second.changedAt = ++lastChange;
}

std::vector<LinkedInstanceInfo> InstanceRegistry::listInstances (
    const NoctavelleAudioProcessor* self) const
{
    std::lock_guard<std::mutex> lock (mutex);
    std::vector<LinkedInstanceInfo> rows;
    rows.reserve (entries.size());
    for (const auto& [processor, entry] : entries)
        rows.push_back ({ entry.id, entry.name, entry.colour, (int) entry.notes->size(), processor == self });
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
        for (const auto& note : *entry.notes)
            linked.push_back ({ note, entry.colour, entry.name, entry.id });
    }
    return linked;
}

std::uint64_t InstanceRegistry::linkedVersionLocked (const NoctavelleAudioProcessor* self) const
{
    // Every change takes a new, higher stamp: the newest among the others'
    // and the last departure's is the newest change this reader can see.
    auto version = lastRemoval;
    for (const auto& [processor, entry] : entries)
        if (processor != self)
            version = std::max (version, entry.changedAt);
    return version;
}

std::uint64_t InstanceRegistry::linkedVersion (const NoctavelleAudioProcessor* self) const
{
    std::lock_guard<std::mutex> lock (mutex);
    return linkedVersionLocked (self);
}

LinkedNotesSnapshot InstanceRegistry::snapshotLinkedNotes (const NoctavelleAudioProcessor* self) const
{
    // The shared lists are taken under the lock; the copy into one list is
    // made after it.
    std::vector<std::pair<InstanceEntry, std::shared_ptr<const std::vector<NoteData>>>> others;
    LinkedNotesSnapshot snapshot;
    {
        std::lock_guard<std::mutex> lock (mutex);
        snapshot.version = linkedVersionLocked (self);
        for (const auto& [processor, entry] : entries)
            if (processor != self)
                others.emplace_back (InstanceEntry { entry.id, entry.name, entry.colour, nullptr, 0 }, entry.notes);
    }
    std::vector<LinkedNote> linked;
    for (const auto& [entry, notes] : others)
        for (const auto& note : *notes)
            linked.push_back ({ note, entry.colour, entry.name, entry.id });
    snapshot.notes = std::make_shared<const std::vector<LinkedNote>> (std::move (linked));
    return snapshot;
}
