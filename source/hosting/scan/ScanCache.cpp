#include "hosting/scan/ScanCache.h"

#include "hosting/scan/TextLines.h"
#include "platform/FileReplacement.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

namespace
{
// A tier field of digits followed by this marks a line whose path is
// escaped. Lines of earlier versions never carry it (their tier is digits
// alone), and a reader that takes the tier's leading digits still reads the
// tier right.
constexpr char escapedPathMark = '%';

// The format has no quoting, so a separator or line break inside a field
// would shift every field after it, or split the entry into two lines. For
// the name and the guide, which are only shown, a look-alike does.
juce::String cleanField (const juce::String& field)
{
    return field.replaceCharacter ('|', (juce::juce_wchar) 0xa6).replaceCharacters ("\r\n", "  ");
}

// A path must stay the path of a file on disk, so those characters are
// escaped in it, and "%" with them.
bool pathNeedsEscape (const juce::String& path)
{
    return path.containsAnyOf ("|\r\n");
}

juce::String escapePath (const juce::String& path)
{
    return path.replace ("%", "%25").replace ("|", "%7C").replace ("\r", "%0D").replace ("\n", "%0A");
}

// Undoes exactly what `escapePath` writes; any other "%" stays as it is.
char decodeEscape (char high, char low)
{
    const char pair[] = { high, low, 0 };
    const std::string_view code (pair, 2);
    return code == "25" ? '%' : code == "7C" ? '|' : code == "0D" ? '\r' : code == "0A" ? '\n' : 0;
}

juce::String unescapePath (std::string_view path)
{
    std::string out;
    out.reserve (path.size());
    for (size_t i = 0; i < path.size(); ++i)
    {
        const auto decoded = path[i] == '%' && i + 2 < path.size() ? decodeEscape (path[i + 1], path[i + 2]) : 0;
        out += decoded != 0 ? decoded : path[i];
        if (decoded != 0)
            i += 2;
    }
    return utf8String (out);
}

// Leading digits as C reads them (0 when none). A number that names no tier
// would put the entry in no panel at all; it is taken as Unknown.
int readTier (std::string_view field)
{
    size_t digits = 0;
    while (digits < field.size() && field[digits] >= '0' && field[digits] <= '9')
        ++digits;
    if (digits > 2)
        return CompatTier::Unknown;
    int tier = 0;
    for (size_t i = 0; i < digits; ++i)
        tier = tier * 10 + (field[i] - '0');
    return tier <= CompatTier::Unknown ? tier : CompatTier::Unknown;
}

bool marksEscapedPath (std::string_view tierField)
{
    return tierField.size() >= 2 && tierField.back() == escapedPathMark
           && tierField.find_first_not_of ("0123456789") == tierField.size() - 1;
}

// The first four "|"-separated fields of a line; the rest is never split,
// so a line of separators costs its length, not a string per field.
int splitFields (std::string_view line, std::string_view (&fields)[4])
{
    int count = 0;
    size_t start = 0;
    for (; count < 3; ++count)
    {
        const auto bar = line.find ('|', start);
        if (bar == std::string_view::npos)
            break;
        fields[count] = line.substr (start, bar - start);
        start = bar + 1;
    }
    const auto end = count == 3 ? line.find ('|', start) : std::string_view::npos;
    fields[count] = line.substr (start, end == std::string_view::npos ? std::string_view::npos : end - start);
    return count + 1;
}
} // namespace

juce::File scanResultsCacheFile()
{
    return getAppDataFolder().getChildFile ("scan_results.cache");
}

juce::String formatScanCache (const juce::Array<SynthEntry>& entries)
{
    // One stream rather than a growing string: the string's buffer grows by
    // the appended bytes only, which makes a long list quadratic.
    juce::MemoryOutputStream text;
    for (const auto& e : entries)
    {
        const bool escaped = pathNeedsEscape (e.path);
        text << e.tier << (escaped ? juce::String::charToString (escapedPathMark) : juce::String()) << "|"
             << cleanField (e.name) << "|" << (escaped ? escapePath (e.path) : e.path) << "|" << cleanField (e.guide)
             << "\r\n";
    }
    return text.toUTF8();
}

juce::Array<SynthEntry> parseScanCache (const juce::String& text)
{
    juce::Array<SynthEntry> entries;
    forEachLine (text, [&entries] (std::string_view line) {
        std::string_view fields[4];
        const auto count = splitFields (line, fields);
        if (line.empty() || count < 3)
            return;
        entries.add ({ utf8String (fields[1]),
                       marksEscapedPath (fields[0]) ? unescapePath (fields[2]) : utf8String (fields[2]),
                       readTier (fields[0]), count >= 4 ? utf8String (fields[3]) : juce::String() });
    });
    return entries;
}

bool writeScanCache (const juce::File& file, const juce::Array<SynthEntry>& entries, juce::String* why)
{
    if (const auto made = file.getParentDirectory().createDirectory(); made.failed())
    {
        if (why != nullptr)
            *why = made.getErrorMessage();
        return false;
    }
    return replaceFileContents (file, formatScanCache (entries), why);
}

juce::Array<SynthEntry> readScanCache (const juce::File& file)
{
    return parseScanCache (readRegularTextFile (file, maxScanCacheBytes));
}
