#include "hosting/scan/ScanCache.h"

#include "platform/FileReplacement.h"
#include "platform/UserFolders.h"

namespace
{
// The format has no quoting, so a separator or line break inside a field
// would shift every field after it, or split the entry into two lines.
juce::String cleanField (const juce::String& field)
{
    return field.replaceCharacter ('|', (juce::juce_wchar) 0xa6).replaceCharacters ("\r\n", "  ");
}

// Leading digits as C reads them (0 when none). A number that names no tier
// would put the entry in no panel at all; it is taken as Unknown.
int readTier (const juce::String& field)
{
    const auto digits = field.initialSectionContainingOnly ("0123456789");
    const auto tier = digits.length() > 2 ? CompatTier::Unknown : digits.getIntValue();
    return tier <= CompatTier::Unknown ? tier : CompatTier::Unknown;
}
} // namespace

juce::File scanResultsCacheFile()
{
    return getAppDataFolder().getChildFile ("scan_results.cache");
}

juce::String formatScanCache (const juce::Array<SynthEntry>& entries)
{
    juce::String text;
    for (const auto& e : entries)
        text << e.tier << "|" << cleanField (e.name) << "|" << cleanField (e.path) << "|" << cleanField (e.guide)
             << "\r\n";
    return text;
}

juce::Array<SynthEntry> parseScanCache (const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (text);

    juce::Array<SynthEntry> entries;
    for (const auto& line : lines)
    {
        if (line.isEmpty())
            continue;
        juce::StringArray fields;
        fields.addTokens (line, "|", {});
        if (fields.size() < 3)
            continue;
        entries.add ({ fields[1], fields[2], readTier (fields[0]), fields.size() >= 4 ? fields[3] : juce::String() });
    }
    return entries;
}

bool writeScanCache (const juce::File& file, const juce::Array<SynthEntry>& entries)
{
    if (! file.getParentDirectory().createDirectory())
        return false;
    return replaceFileContents (file, formatScanCache (entries));
}

juce::Array<SynthEntry> readScanCache (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};
    return parseScanCache (file.loadFileAsString());
}
