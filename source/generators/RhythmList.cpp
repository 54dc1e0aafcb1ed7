#include "generators/RhythmList.h"

#include "generators/RhythmFiles.h"
#include "generators/UserFileListing.h"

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
        juce::FileInputStream input (file);
        if (! input.openedOk())
            continue;
        if (const auto pattern = readRhythm (input))
            addRhythm (name, *pattern);
    }
}

void RhythmList::addRhythm (const juce::String& name, const RhythmPattern& pattern)
{
    names.add (name);
    patterns.push_back (pattern);
}
