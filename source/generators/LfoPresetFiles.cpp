/*
 * Converts LFO waveforms and presets between PitchPoint lists and one JSON object per file. Each
 * point becomes an object with the keys t, v, hix, hiy, hox, hoy and hb. Writing builds the
 * object, turns it into CR LF text and passes it to replaceFileContents after the kind's extension
 * is added. Reading loads the file under the byte cap, parses it with SafeMarkup and rejects
 * anything that is not an object. Every point list then goes through screenCurvePoints for a -1..1
 * canvas before it is returned.
 */
#include "generators/LfoPresetFiles.h"

#include <algorithm>
#include <cmath>

#include "engine/SafeMarkup.h"
#include "platform/AddedExtension.h"
#include "platform/FileReplacement.h"
#include "platform/UserFolders.h"

namespace
{
double finiteOr0 (double value) { return std::isfinite (value) ? value : 0.0; }

juce::var pointToVar (const PitchPoint& p)
{
    // The var takes over the new DynamicObject and frees it with its last reference.
    auto* object = new juce::DynamicObject();
    object->setProperty ("t", p.t);
    object->setProperty ("v", p.v);
    object->setProperty ("hix", p.hix);
    object->setProperty ("hiy", p.hiy);
    object->setProperty ("hox", p.hox);
    object->setProperty ("hoy", p.hoy);
    object->setProperty ("hb", p.broken);
    return juce::var (object);
}

juce::var pointsToVar (const std::vector<PitchPoint>& points)
{
    juce::Array<juce::var> list;
    for (const auto& p : points)
        list.add (pointToVar (p));
    return list;
}

// A non-object element reads as a point of zeros, missing keys as 0.
PitchPoint pointFromVar (const juce::var& v)
{
    PitchPoint p;
    p.t = v.getProperty ("t", 0.0);
    p.v = v.getProperty ("v", 0.0);
    p.hix = v.getProperty ("hix", 0.0);
    p.hiy = v.getProperty ("hiy", 0.0);
    p.hox = v.getProperty ("hox", 0.0);
    p.hoy = v.getProperty ("hoy", 0.0);
    // A missing "hb" key reads as not broken.
    p.broken = (bool) v.getProperty ("hb", false);
    return p;
}

std::vector<PitchPoint> pointsFromVar (const juce::var& list)
{
    std::vector<PitchPoint> points;
    // A value that is not an array yields no points, and so an empty shape.
    if (auto* array = list.getArray())
        for (const auto& element : *array)
            points.push_back (pointFromVar (element));
    // Preset shapes are screened to the same -1..1 range as waveforms.
    return screenCurvePoints (std::move (points), -1.0, 1.0);
}

juce::String toFileText (const juce::var& object)
{
    // Normalise first so a CR LF already in the text is not doubled.
    return juce::JSON::toString (object, false, 15).replace ("\r\n", "\n").replace ("\n", "\r\n");
}

juce::var readJsonObject (const juce::File& file)
{
    // Every failure here returns a void var. Its getProperty hands back the caller's default, so
    // readers can test a single result.
    if (! file.existsAsFile())
        return {};
    juce::MemoryBlock bytes;
    if (! SafeMarkup::loadSmallFile (file, maxLfoFileBytes, bytes))
        return {};
    auto parsed = SafeMarkup::parseJson (static_cast<const char*> (bytes.getData()), bytes.getSize(), maxLfoFileBytes);
    return parsed.isObject() ? parsed : juce::var();
}

double readNumber (const juce::var& object, const char* key)
{
    // A missing key, NaN or an infinity all read as 0.
    return finiteOr0 (object.getProperty (key, 0.0));
}
} // namespace

std::vector<PitchPoint> screenCurvePoints (std::vector<PitchPoint> points, double minV, double maxV)
{
    // Non-finite points are dropped before the clamps so that a NaN t or v never reaches jlimit.
    // Handles are only zeroed, not dropped.
    points.erase (std::remove_if (points.begin(), points.end(),
                                  [] (const PitchPoint& p) { return ! std::isfinite (p.t) || ! std::isfinite (p.v); }),
                  points.end());
    for (auto& p : points)
    {
        p.t = juce::jlimit (0.0, 1.0, p.t);
        p.v = juce::jlimit (minV, maxV, p.v);
        p.hix = finiteOr0 (p.hix);
        p.hiy = finiteOr0 (p.hiy);
        p.hox = finiteOr0 (p.hox);
        p.hoy = finiteOr0 (p.hoy);
    }
    // The cut comes after the sort, so the points kept are the earliest by t, and points sharing a
    // t keep their file order.
    std::stable_sort (points.begin(), points.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.t < b.t; });
    if (points.size() > maxLfoFilePoints)
        points.resize (maxLfoFilePoints);
    return points;
}

juce::String waveformFileText (const std::vector<PitchPoint>& shape)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("points", pointsToVar (shape));
    object->setProperty ("version", 1);
    return toFileText (juce::var (object));
}

juce::String lfoPresetFileText (const LfoPresetData& preset)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("version", 1);
    object->setProperty ("cycles", preset.cycles);
    object->setProperty ("depth", preset.depth);
    object->setProperty ("shape", pointsToVar (preset.shape));
    return toFileText (juce::var (object));
}

bool writeWaveformFile (juce::File target, const std::vector<PitchPoint>& shape, juce::String* why)
{
    // The target is taken by value because a name without ".nvwav" is replaced by one with it.
    return replaceFileContents (withExtensionAdded (target, ".nvwav"), waveformFileText (shape), why);
}

bool writeLfoPresetFile (juce::File target, const LfoPresetData& preset, juce::String* why)
{
    return replaceFileContents (withExtensionAdded (target, ".nvlfop"), lfoPresetFileText (preset), why);
}

std::optional<std::vector<PitchPoint>> readWaveformFile (const juce::File& file)
{
    const auto object = readJsonObject (file);
    // A missing "points" key or one that is not a list rejects the file before any parsing of
    // points.
    if (! object.getProperty ("points", {}).isArray())
        return std::nullopt;
    auto points = pointsFromVar (object.getProperty ("points", {}));
    // A list whose every point had a non-finite t or v screens to nothing, and that rejects the
    // file too.
    if (points.empty())
        return std::nullopt;
    return points;
}

std::optional<LfoPresetData> readLfoPresetFile (const juce::File& file)
{
    const auto object = readJsonObject (file);
    if (! object.isObject())
        return std::nullopt;
    LfoPresetData preset;
    // Cycles and depth are only checked for finiteness here, not for range.
    preset.cycles = readNumber (object, "cycles");
    preset.depth = readNumber (object, "depth");
    preset.shape = pointsFromVar (object.getProperty ("shape", {}));
    return preset;
}

juce::File lfoPresetFolderIn (const juce::File& documents)
{
    // A default File would resolve relative to the working folder, so it is refused here.
    if (documents == juce::File() || ! documents.isDirectory())
        return {};
    auto folder = documents.getChildFile ("Noctavelle").getChildFile ("LFO Presets");
    if (! folder.isDirectory())
        folder.createDirectory();
    // The folder is checked again after createDirectory, so a creation that fails gives an empty
    // File rather than a path that does not exist.
    return folder.isDirectory() ? folder : juce::File();
}

juce::File lfoPresetFolder()
{
    return lfoPresetFolderIn (getUserFolders().getDocumentsFolder());
}
