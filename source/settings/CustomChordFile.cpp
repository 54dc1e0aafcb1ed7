#include "settings/CustomChordFile.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/SafeMarkup.h"
#include "platform/FileReplacement.h"
#include "platform/UserFolders.h"

namespace
{
constexpr auto maxFileBytes = CustomChordFile::maxFileBytes;

// The chords of a list by what makes them the same chord (name and
// intervals), so that a merge of long lists looks each chord up at once
// instead of walking the lists.
class ChordSet
{
public:
    ChordSet() = default;
    explicit ChordSet (const std::vector<CustomChordDef>& chords)
    {
        keys.reserve (chords.size());
        for (const auto& chord : chords)
            add (chord);
    }

    bool holds (const CustomChordDef& chord) const { return keys.count (keyOf (chord)) != 0; }
    void add (const CustomChordDef& chord) { keys.insert (keyOf (chord)); }

private:
    // A name holds no zero byte once read from JSON, so the name, a zero
    // byte and the intervals as text name one chord.
    static std::string keyOf (const CustomChordDef& chord)
    {
        std::string key = chord.name.toStdString();
        key.push_back ('\0');
        for (const auto interval : chord.intervals)
            key.append (std::to_string (interval)).push_back (',');
        return key;
    }

    std::unordered_set<std::string> keys;
};

int toInterval (const juce::var& value)
{
    // A huge or non-finite number must not reach the int conversion.
    const auto number = (double) value;
    if (! std::isfinite (number))
        return 0;
    return (int) std::clamp (number, (double) -CustomChordFile::intervalLimit,
                             (double) CustomChordFile::intervalLimit);
}

// The file's document, read through the gate in front of the framework's
// reader: the file may hold anything. Void when refused.
juce::var readDocument (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! SafeMarkup::loadSmallFile (file, maxFileBytes, bytes))
        return {};
    return SafeMarkup::parseJson (static_cast<const char*> (bytes.getData()), bytes.getSize(), maxFileBytes);
}

CustomChordDef readChord (const juce::var& element)
{
    CustomChordDef chord;
    auto* object = element.getDynamicObject();
    if (object == nullptr)
        return chord;

    if (object->hasProperty ("name"))
        chord.name = object->getProperty ("name").toString();
    if (object->hasProperty ("family"))
        chord.family = object->getProperty ("family").toString();
    if (object->hasProperty ("allowInversions"))
        chord.allowInversions = (bool) object->getProperty ("allowInversions");

    chord.intervals.clear();
    if (const auto* list = object->getProperty ("intervals").getArray())
        for (const auto& value : *list)
        {
            if ((int) chord.intervals.size() >= CustomChordFile::maxIntervals)
                break;
            chord.intervals.push_back (toInterval (value));
        }
    if (chord.intervals.empty())
        chord.intervals.push_back (0);
    return chord;
}
} // namespace

juce::File CustomChordFile::defaultFile()
{
    const auto folder = getAppDataFolder();
    if (folder == juce::File())
        return {};
    return folder.getChildFile ("custom_chords.json");
}

CustomChordFile::CustomChordFile (juce::File f) : file (std::move (f)) {}

std::optional<std::vector<CustomChordDef>> CustomChordFile::parse (const juce::String& text)
{
    return fromDocument (SafeMarkup::parseJson (text.toRawUTF8(), text.getNumBytesAsUTF8(), maxFileBytes));
}

std::optional<std::vector<CustomChordDef>> CustomChordFile::fromDocument (const juce::var& parsed)
{
    const auto* array = parsed.getArray();
    if (array == nullptr)
        return std::nullopt;

    std::vector<CustomChordDef> chords;
    chords.reserve ((size_t) array->size());
    for (const auto& element : *array)
        chords.push_back (readChord (element));
    return chords;
}

juce::String CustomChordFile::toJson (const std::vector<CustomChordDef>& chords)
{
    juce::Array<juce::var> array;
    for (const auto& chord : chords)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("name", chord.name);
        object->setProperty ("family", chord.family);
        object->setProperty ("allowInversions", chord.allowInversions);
        juce::Array<juce::var> intervals;
        for (const auto interval : chord.intervals)
            intervals.add (interval);
        object->setProperty ("intervals", intervals);
        array.add (juce::var (object));
    }
    return juce::JSON::toString (juce::var (array), true);
}

bool CustomChordFile::fits (const std::vector<CustomChordDef>& chords)
{
    return toJson (chords).getNumBytesAsUTF8() <= maxFileBytes;
}

std::vector<CustomChordDef> CustomChordFile::merge (const std::vector<CustomChordDef>& mine,
                                                    const std::vector<CustomChordDef>& known,
                                                    const std::vector<CustomChordDef>& theirs)
{
    const ChordSet inMine (mine), inKnown (known), inTheirs (theirs);
    ChordSet inResult;
    std::vector<CustomChordDef> result;
    const auto keep = [&] (const CustomChordDef& chord)
    {
        if (! inResult.holds (chord))
        {
            inResult.add (chord);
            result.push_back (chord);
        }
    };

    for (const auto& chord : mine)
        if (! (inKnown.holds (chord) && ! inTheirs.holds (chord)))
            keep (chord);
    for (const auto& chord : theirs)
        if (! inMine.holds (chord) && ! inKnown.holds (chord))
            keep (chord);
    return result;
}

std::optional<std::vector<CustomChordDef>> CustomChordFile::load()
{
    if (file == juce::File() || ! file.existsAsFile())
        return std::nullopt;
    auto chords = fromDocument (readDocument (file));
    if (chords)
        baseline = *chords;
    return chords;
}

bool CustomChordFile::save (std::vector<CustomChordDef>& chords, juce::String* why)
{
    if (file == juce::File())
        return false;

    // A file another instance wrote since our last look. A missing or
    // unreadable one says nothing of what others did: it stands for the
    // baseline, so it cannot make this instance forget its chords.
    auto onDisk = baseline;
    if (file.existsAsFile())
        if (auto parsed = fromDocument (readDocument (file)))
            onDisk = std::move (*parsed);

    auto merged = merge (chords, baseline, onDisk);
    // A file the next start would refuse to read loses every chord in it:
    // the old file is better kept.
    const auto text = toJson (merged);
    if (text.getNumBytesAsUTF8() > maxFileBytes)
        return false;
    if (! file.getParentDirectory().isDirectory() && ! ensurePrivateFolder (file.getParentDirectory()))
        return false;
    if (! replaceFileContents (file, text, why))
        return false;

    baseline = merged;
    chords = std::move (merged);
    return true;
}
