#include "generators/RhythmList.h"

#include "generators/RhythmFiles.h"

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

    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.mid;*.midi");
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });

    for (const auto& file : files)
    {
        juce::FileInputStream input (file);
        if (! input.openedOk())
            continue;
        if (const auto pattern = readRhythm (input))
            addRhythm (file.getFileNameWithoutExtension(), *pattern);
    }
}

void RhythmList::addRhythm (const juce::String& name, const RhythmPattern& pattern)
{
    names.add (name);
    patterns.push_back (pattern);
}
