#pragma once

#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/NoteData.h"

class NoctavelleAudioProcessor;

// One registered processor. The id is never reused in a process, so a
// reader that kept it can never reach a later instance by mistake, even
// one created at the address of a closed one.
struct InstanceEntry
{
    std::uint64_t id = 0;
    juce::String name;
    std::uint32_t colour = 0;
    // What it published last: never changed, only replaced.
    std::shared_ptr<const std::vector<NoteData>> notes = std::make_shared<const std::vector<NoteData>>();
    // The registry's version when it registered or last published.
    std::uint64_t changedAt = 0;
};

// One row of InstanceRegistry::listInstances.
// Readers get the entry's id, never the processor: the host may delete
// that processor at any moment, and only the registry's lock knows.
struct LinkedInstanceInfo
{
    std::uint64_t id = 0;
    juce::String name;
    std::uint32_t colour = 0;
    int numNotes = 0;
    bool isSelf = false;
};

// One note of another instance, with its owner's colour and name.
struct LinkedNote
{
    NoteData note;
    std::uint32_t colour = 0;
    juce::String name;
    std::uint64_t instanceId = 0;
};

// Every other instance's notes as one list that is never changed once made,
// so a reader keeps it as long as it likes and copies nothing, with the
// version it belongs to (see InstanceRegistry::linkedVersion).
struct LinkedNotesSnapshot
{
    std::uint64_t version = 0;
    std::shared_ptr<const std::vector<LinkedNote>> notes = std::make_shared<const std::vector<LinkedNote>>();
};

// How the processors running in one process see each other: each registers
// with a display name and a colour, its piano roll publishes a copy of its
// notes after every edit, and the link panel lists the others and draws
// their notes. Every operation takes one plain mutex for its whole body and
// calls no other operation while holding it. Processors are only keys here
// and are never dereferenced.
class InstanceRegistry
{
public:
    static constexpr std::uint32_t palette[8] = { 0xff6366f1, 0xffec4899, 0xff14b8a6, 0xfff97316,
                                                  0xff8b5cf6, 0xff22d3ee, 0xffa3e635, 0xfffbbf24 };

    // The process's registry. Separate registries serve tests.
    static InstanceRegistry& instance();

    InstanceRegistry() = default;

    void registerInstance (const NoctavelleAudioProcessor* processor);
    void unregisterInstance (const NoctavelleAudioProcessor* processor);
    void publishNotes (const NoctavelleAudioProcessor* processor, const std::vector<NoteData>& notes);

    std::vector<LinkedInstanceInfo> listInstances (const NoctavelleAudioProcessor* self) const;
    int countOtherInstances (const NoctavelleAudioProcessor* self) const;
    // Entries whose id is in `excludedIds` are left out; an id of an entry
    // that has gone matches nothing.
    std::vector<LinkedNote> collectLinkedNotes (const NoctavelleAudioProcessor* self,
                                                const std::set<std::uint64_t>& excludedIds) const;

    // Moves whenever what `self` sees of the others changes (one registers,
    // leaves or publishes) and never for `self`'s own publishing: a reader
    // that kept a snapshot of this version has nothing new to read.
    std::uint64_t linkedVersion (const NoctavelleAudioProcessor* self) const;
    LinkedNotesSnapshot snapshotLinkedNotes (const NoctavelleAudioProcessor* self) const;

private:
    mutable std::mutex mutex;
    std::map<const NoctavelleAudioProcessor*, InstanceEntry> entries;
    std::int32_t nameCounter = 0;
    std::uint64_t lastId = 0;
    std::uint64_t lastChange = 0;
    std::uint64_t lastRemoval = 0;

    std::uint64_t linkedVersionLocked (const NoctavelleAudioProcessor* self) const;

    JUCE_DECLARE_NON_COPYABLE (InstanceRegistry)
};
