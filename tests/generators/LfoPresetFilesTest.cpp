/*
 * Checks the LFO preset and waveform files on disk. Writing adds each kind's extension unless the
 * name already ends in it in some case. Reading rebuilds points from JSON and screens them into
 * range and order. Damaged or missing files read as an empty optional, and the preset folder is
 * made only under a parent that exists. Each test works inside a temporary folder that is removed
 * when the test ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "generators/LfoPresetFiles.h"

namespace
{
// Sets mirrored handles, with hix equal to -hox, and leaves every other field at its default.
PitchPoint point (double t, double v, double hox = 0.0, bool broken = false)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    p.hox = hox;
    p.hix = -hox;
    p.broken = broken;
    return p;
}

// The member is set to a fresh temporary path before the constructor body makes it a directory.
// The destructor then removes it together with everything the test wrote.
struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File folder = juce::File::createTempFile ("lfo-presets");
};
} // namespace

TEST (LfoPresetFiles, PresetAndWaveformRoundTripThroughRealFiles)
{
    TempFolder temp;
    // The middle point carries a handle and the broken flag, so the round trip checks that both
    // survive, while the ends stay plain.
    const std::vector<PitchPoint> shape { point (0.0, 0.0), point (0.3, 0.75, 0.05, true), point (1.0, -0.25) };

    // A name typed with another extension keeps it and gains the kind's own.
    ASSERT_TRUE (writeLfoPresetFile (temp.folder.getChildFile ("Wobble.txt"), { 6.5, 3.25, shape }));
    const auto presetFile = temp.folder.getChildFile ("Wobble.txt.nvlfop");
    ASSERT_TRUE (presetFile.existsAsFile());
    const auto preset = readLfoPresetFile (presetFile);
    ASSERT_TRUE (preset.has_value());
    EXPECT_DOUBLE_EQ (preset->cycles, 6.5);
    EXPECT_DOUBLE_EQ (preset->depth, 3.25);
    ASSERT_EQ (preset->shape.size(), shape.size());
    EXPECT_DOUBLE_EQ (preset->shape[1].hox, 0.05);
    EXPECT_TRUE (preset->shape[1].broken);
    EXPECT_FALSE (preset->shape[0].broken);

    ASSERT_TRUE (writeWaveformFile (temp.folder.getChildFile ("Shape"), shape));
    const auto wave = readWaveformFile (temp.folder.getChildFile ("Shape.nvwav"));
    ASSERT_TRUE (wave.has_value());
    ASSERT_EQ (wave->size(), 3u);
    EXPECT_DOUBLE_EQ ((*wave)[1].v, 0.75);

    // A name that ends in the kind's extension in another case is written as
    // it stands: the name the dialog judged the chooser's answer by.
    ASSERT_TRUE (writeWaveformFile (temp.folder.getChildFile ("Loud.NVWAV"), shape));
    ASSERT_TRUE (writeLfoPresetFile (temp.folder.getChildFile ("Loud.NvLfoP"), { 1.0, 1.0, shape }));
    juce::StringArray names;
    // A non-recursive search for the two files written just above, the only ones whose names start
    // with Loud.
    for (const auto& f : temp.folder.findChildFiles (juce::File::findFiles, false, "Loud.*"))
        names.add (f.getFileName());
    // sort(false) compares case-sensitively, so NVWAV comes before NvLfoP because upper-case V
    // precedes lower-case v.
    names.sort (false);
    EXPECT_EQ (names.joinIntoString ("|"), "Loud.NVWAV|Loud.NvLfoP");

    // Every line ends in CR LF, none doubled.
    const auto text = presetFile.loadFileAsString();
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_FALSE (text.contains ("\r\r"));
    // Once every CR LF pair is removed, no LF may remain, so no line ends in a lone LF.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);
    EXPECT_TRUE (text.trimStart().startsWith ("{\r\n  \"version\": 1"));
}

TEST (LfoPresetFiles, ReadsCrLfFilesMissingKeysAndScreensHostilePoints)
{
    TempFolder temp;
    const auto file = temp.folder.getChildFile ("odd.nvwav");
    // Unsorted, out of range, a huge value, non-object element, missing keys.
    file.replaceWithText ("{\r\n\"points\": [ {\"t\": 0.9, \"v\": 5}, {\"t\": -3, \"v\": -0.5, \"hox\": 0.1},"
                          " 7, {\"v\": 1e308}, {\"t\": 0.5} ],\r\n\"version\": 2\r\n}\r\n");
    const auto points = readWaveformFile (file);
    ASSERT_TRUE (points.has_value());
    // The bare number 7 and the entries missing t or v still become points, as the count of five
    // shows.
    ASSERT_EQ (points->size(), 5u);
    for (size_t i = 1; i < points->size(); ++i)
        EXPECT_LE ((*points)[i - 1].t, (*points)[i].t);
    for (const auto& p : *points)
    {
        EXPECT_GE (p.t, 0.0);
        EXPECT_LE (p.t, 1.0);
        EXPECT_GE (p.v, -1.0);
        EXPECT_LE (p.v, 1.0);
        EXPECT_FALSE (p.broken);
    }
    EXPECT_DOUBLE_EQ (points->back().v, 1.0); // 5 clamped, at t 0.9
    EXPECT_DOUBLE_EQ (points->front().hox, 0.1); // t -3 clamped to 0, sorted first

    // A preset with only a shape reads cycles and depth as 0 (the sliders limit them).
    const auto presetFile = temp.folder.getChildFile ("only.nvlfop");
    presetFile.replaceWithText ("{\"shape\": [{\"t\": 0, \"v\": 0}, {\"t\": 1, \"v\": 0}]}");
    const auto preset = readLfoPresetFile (presetFile);
    ASSERT_TRUE (preset.has_value());
    EXPECT_EQ (preset->cycles, 0.0);
    EXPECT_EQ (preset->depth, 0.0);
    EXPECT_EQ (preset->shape.size(), 2u);
}

TEST (LfoPresetFiles, RefusesDamagedFilesAndCapsThePointCount)
{
    TempFolder temp;
    struct Case
    {
        const char* name;
        std::string text;
    };
    // Each text must make readWaveformFile return no value. The 5,000 nested brackets check that
    // input nested too deeply is refused.
    const std::vector<Case> refused {
        { "empty array", "{\"points\": []}" },
        { "no points key", "{\"shape\": [{\"t\": 0}]}" },
        { "not json", "points: yes" },
        { "array at top", "[{\"t\": 0}]" },
        { "deep nesting", "{\"points\": " + std::string (5000, '[') + std::string (5000, ']') + "}" },
        { "nul byte", std::string ("{\"points\": [{\"t\": 0\0}]}", 24) },
    };
    for (const auto& c : refused)
    {
        const auto file = temp.folder.getChildFile ("bad.nvwav");
        // replaceWithData is given the byte count, so the embedded NUL of the 24-byte case reaches
        // the file instead of ending the text early.
        file.replaceWithData (c.text.data(), c.text.size());
        EXPECT_FALSE (readWaveformFile (file).has_value()) << c.name;
    }
    // A file that does not exist reads as no value for both kinds.
    EXPECT_FALSE (readWaveformFile (temp.folder.getChildFile ("missing.nvwav")).has_value());
    EXPECT_FALSE (readLfoPresetFile (temp.folder.getChildFile ("missing.nvlfop")).has_value());

    // Non-finite values never reach a curve; at most 4,096 points are kept.
    std::vector<PitchPoint> many;
    // The input is 5,000 points in falling time plus a NaN time and an infinite value. Screening
    // drops the non-finite points, caps the rest at maxLfoFilePoints, and leaves the first point
    // earlier than the last.
    for (int i = 0; i < 5000; ++i)
        many.push_back (point (1.0 - i / 5000.0, 0.0));
    many.push_back (point (std::numeric_limits<double>::quiet_NaN(), 0.0));
    many.push_back (point (0.5, std::numeric_limits<double>::infinity()));
    const auto screened = screenCurvePoints (many, -1.0, 1.0);
    EXPECT_EQ (screened.size(), maxLfoFilePoints);
    EXPECT_LT (screened.front().t, screened.back().t);
    for (const auto& p : screened)
        EXPECT_TRUE (std::isfinite (p.t) && std::isfinite (p.v));
}

TEST (LfoPresetFiles, PresetFolderIsMadeOnlyInsideARealDocumentsFolder)
{
    TempFolder temp;
    // Returns the fixed two-level subfolder under the given folder and creates it.
    const auto folder = lfoPresetFolderIn (temp.folder);
    EXPECT_EQ (folder, temp.folder.getChildFile ("Noctavelle").getChildFile ("LFO Presets"));
    EXPECT_TRUE (folder.isDirectory());

    const auto cwdChild = juce::File::getCurrentWorkingDirectory().getChildFile ("Noctavelle");
    // Recorded so the check below holds whether or not that folder existed before the test.
    const bool existedBefore = cwdChild.exists();
    // An empty File, or a parent that does not exist, yields an empty File, and nothing is made
    // under the working directory in its place.
    EXPECT_EQ (lfoPresetFolderIn (juce::File()), juce::File());
    EXPECT_EQ (lfoPresetFolderIn (temp.folder.getChildFile ("no such folder")), juce::File());
    EXPECT_EQ (cwdChild.exists(), existedBefore);
}
