/*
 * Checks three pieces of the scan's naming: the built-in compatibility table's contents and
 * counts, the order in which `classifyPlugin` consults its sources, and `titleCaseKey`. Each test
 * builds its inputs, calls the function under test directly and compares tier and guide text
 * exactly. The classifier's sources are the downloaded map, then the built-in map, then a bundle's
 * moduleinfo.json, then the fx cache.
 */
#include <gtest/gtest.h>

#include "hosting/scan/BuiltInCompatDatabase.h"
#include "hosting/scan/PluginClassifier.h"
#include "hosting/scan/PluginScanner.h"
#include "hosting/scan/ScanTestTree.h"

namespace
{
// Guides are compared verbatim with what the classifier copies from the built-in rows, so any edit
// to that text must be repeated here.
const char* const kontaktGuide =
    "No native MPE  --  requires multi-channel routing, library must support per-channel pitch bend";
const char* const pigmentsGuide = "Settings (gear icon) > MPE: On, MPE Bend Range: 48";
const char* const vitalGuide = "Advanced Tab > MPE Enabled (bottom-left checkbox), Voices: 16+, Pitch Bend Range: 48";
const char* const aceGuide = "MPE button on main page, Pitch Bend Up/Down > MPE, right-click > Lock";
const char* const serumGuide = "Menu > MPE Enabled, Menu > MPE Pitch Bend: 48";
// Here "Fx" is a whole Sub Categories value, so the bundle reads as an effect. The mixed one also
// lists "Instrument", which vetoes that. The last holds category words only inside Name and
// Vendor.
const char* const effectModuleInfo = R"({ "Name": "X", "Sub Categories": [ "Fx", "Delay" ] })";
const char* const mixedModuleInfo = R"({ "Sub Categories": [ "Fx", "Delay", "Instrument" ] })";
const char* const categoryInNameOnly = R"({ "Name": "Fx Pack", "Vendor": "Reverb Co" })";
} // namespace

TEST (BuiltInCompatDatabase, HoldsEveryKnownNameWithItsTier)
{
    const auto& db = builtInCompatDatabase();
    // One counter per tier; the assertion below keeps the index in 0..3 before it is used.
    int perTier[4] {};
    for (const auto& [key, info] : db)
    {
        ASSERT_TRUE (info.tier >= 0 && info.tier <= 3) << key;
        ++perTier[info.tier];
        EXPECT_EQ (key, key.toLowerCase()) << "keys are looked up lower-cased";
        // A guide is empty exactly when the tier is Unknown.
        EXPECT_EQ (info.guide.isEmpty(), info.tier == CompatTier::Unknown) << key;
    }
    // A key typed twice would silently drop a row; the counts catch it.
    EXPECT_EQ (db.size(), 188u);
    // 69 + 85 + 31 + 3 = 188, so every row falls in one of the four tiers.
    EXPECT_EQ (perTier[CompatTier::Verified], 69);
    EXPECT_EQ (perTier[CompatTier::Compatible], 85);
    EXPECT_EQ (perTier[CompatTier::NotSynth], 31);
    EXPECT_EQ (perTier[CompatTier::Unknown], 3);
    // "3x osc" is also the row a blank name reaches by prefix in the " " case below.
    EXPECT_EQ (db.begin()->first, "3x osc"); // code-point order: digits first
}

// Every rule in its order: downloaded rows, built-in rows (exact, then the
// first two-way prefix in key order), the bundle's description, the fx cache.
TEST (ClassifyPlugin, TakesTheFirstSourceThatKnowsTheName)
{
    ScanTestTree tree;
    const auto effectBundle = tree.bundle ("u-he Zebra2.vst3", effectModuleInfo);
    const auto mixedBundle = tree.bundle ("Mixed/u-he Zebra2.vst3", mixedModuleInfo);
    const auto namedOnly = tree.bundle ("Named/Plain Thing.vst3", categoryInNameOnly);
    const auto flatInfo = tree.folder ("Flat/Odd Box.vst3");
    // The description sits directly in the bundle folder rather than under Contents/Resources.
    flatInfo.getChildFile ("moduleinfo.json").replaceWithText (R"({"c":"reverb"})");
    const auto listedFx = tree.bundle ("Listed/Thing One.vst3");
    const auto listedInstrument = tree.bundle ("Listed/Thing Two.vst3");
    const auto veryUnknown = tree.file ("Listed/Thing Three.vst3");

    // Lines are a lower-cased full path, '|', then a kind; " instrument " is trimmed. The first
    // line for a path decides, and "maybe" is no known kind, so Thing Three stays Unknown.
    const FxCache fx (juce::StringArray {
        listedFx.getFullPathName().toLowerCase() + "|fx",
        listedInstrument.getFullPathName().toLowerCase() + "| instrument ",
        listedInstrument.getFullPathName().toLowerCase() + "|fx", // after "instrument": never read
        veryUnknown.getFullPathName().toLowerCase() + "|maybe",
    });
    // "kontakt 7" matches exactly and overrides the built-in row; "newsynth" reaches "newsynth
    // pro" only as a prefix.
    const CompatMap remote { { "kontakt 7", { 0, "remote kontakt" } }, { "newsynth", { 1, "remote prefix" } } };
    // An empty map, so the built-in rows decide.
    const CompatMap none;

    const struct
    {
        const char* name;
        juce::File path;
        bool withRemote;
        int tier;
        juce::String guide;
    } cases[] = {
        { "Kontakt 7", {}, false, 1, kontaktGuide },
        { "Kontakt 7", {}, true, 0, "remote kontakt" },         // the download wins
        { "NewSynth Pro", {}, true, 1, "remote prefix" },       // by prefix in the download
        { "  PIGMENTS 6 ", {}, false, 0, pigmentsGuide },      // lower-cased, trimmed, then prefix
        { "VitalFX", effectBundle, false, 0, vitalGuide },      // prefix beats the description
        { "ace of bass", {}, false, 1, aceGuide },
        { "m", {}, false, 1, "No MPE support -- basic MIDI only" }, // the name is a prefix of "m1"
        { "Serum 2 FX", {}, false, 0, serumGuide },             // "serum" sorts before "serum 2"
        { "Nexus 3", {}, false, 3, "" },
        { " ", {}, false, 1, "No MPE support -- basic MIDI only" }, // no name: the first key, "3x osc"
        { "u-he Zebra2", effectBundle, false, 2, "Effect plugin" },
        { "u-he Zebra2", mixedBundle, false, 3, "" },           // an instrument word vetoes
        { "Plain Thing", namedOnly, false, 3, "" },             // words must be whole values
        { "Odd Box", flatInfo, false, 2, "Effect plugin" },     // description beside the bundle
        { "Thing One", listedFx, false, 2, "Effect plugin" },
        { "Thing Two", listedInstrument, false, 3, "" },
        { "Thing Three", veryUnknown, false, 3, "" },
        { "Thing Four", tree.root.getChildFile ("missing.vst3"), false, 3, "" },
    };
    // "Serum 2 FX" becomes "serum 2 fx"; both "serum" and "serum 2" are prefixes, and "serum"
    // comes first in key order, so its guide wins.
    for (const auto& c : cases)
    {
        // The entry starts Unknown with no guide, so the expected values come only from
        // `classifyPlugin`.
        SynthEntry entry { c.name, c.path.getFullPathName(), CompatTier::Unknown, {} };
        classifyPlugin (entry, c.withRemote ? remote : none, builtInCompatDatabase(), fx);
        EXPECT_EQ (entry.tier, c.tier) << c.name << " at " << entry.path;
        EXPECT_EQ (entry.guide, c.guide) << c.name << " at " << entry.path;
    }
}

TEST (TitleCaseKey, RaisesTheFirstLetterOfEachWordOnly)
{
    // A hyphen starts a word but a slash does not ("Mono/poly"). Letters after the first are kept
    // as they are ("PIGMENTS"), and blanks are kept.
    const std::pair<const char*, const char*> cases[] = {
        { "serum 2", "Serum 2" }, { "u-he ace", "U-He Ace" }, { "op-xa v", "Op-Xa V" },
        { "3x osc", "3x Osc" },   { "korg mono/poly", "Korg Mono/poly" }, { "", "" },
        { "a  b", "A  B" },       { "pIGMENTS", "PIGMENTS" },
    };
    for (auto [key, expected] : cases)
        EXPECT_EQ (titleCaseKey (key), juce::String (expected)) << key;
}
