#include "generators/RhythmList.h"

#include "generators/RhythmFiles.h"
#include "generators/UserFileListing.h"
#include "platform/RegularFile.h"

namespace
{
// A rhythm is a few bars of notes; a file far past this holds no rhythm a
// person would pick from the list.
constexpr size_t maxRhythmFileBytes = 1u << 20;
} // namespace

void RhythmList::loadRhythms()
{
    patterns.clear();
    names.clear();

    for (const auto& [name, pattern] : computedBuiltInRhythms())
        addRhythm (name, pattern);
    if (const auto embedded = embeddedRhythm())
        addRhythm ("QuilloRhythm", *embedded);

    builtInRhythmCount = (int) patterns.size();
    loadUserRhythms();
}

void RhythmList::loadUserRhythms()
{
    patterns.resize ((size_t) builtInRhythmCount);
    names.removeRange (builtInRhythmCount, names.size() - builtInRhythmCount);

    const auto folder = rhythmsFolder();
    if (folder == juce::File())
        return;

    if (! folder.isDirectory())
    {
        folder.createDirectory();
        return;
    }

    for (const auto& file : findUserFiles (folder, { ".mid", ".midi" }))
    {
        const auto name = listedFileName (file);
        if (name.isEmpty())
            continue;
        // A pipe or a device left in the folder is passed over, never waited on.
        juce::MemoryBlock bytes;
        if (readRegularFile (file, maxRhythmFileBytes, bytes) != RegularFileRead::read)
            continue;
        juce::MemoryInputStream input (bytes, false);
        if (const auto pattern = readRhythm (input))
            addRhythm (name, *pattern);
    }
}

void RhythmList::addRhythm (const juce::String& name, const RhythmPattern& pattern)
{
    names.add (name);
    patterns.push_back (pattern);
}
