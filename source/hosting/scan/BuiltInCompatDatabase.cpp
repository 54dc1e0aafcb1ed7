/*
 * Maps plug-in names, written in lower case, to a compatibility tier and a guide text. The table
 * is written as groups that share one tier and one guide. buildBuiltInCompatDatabase flattens them
 * into one entry per name, converting each narrow literal from UTF-8. builtInCompatDatabase builds
 * that map only on its first call and hands every caller the same read-only map, which lives until
 * the process ends. Each direct call to buildBuiltInCompatDatabase, by contrast, returns a new map
 * built from scratch.
 */
#include "hosting/scan/BuiltInCompatDatabase.h"

#include <initializer_list>

namespace
{
// One row of the table: every name in keys gets the same tier and guide. A name that shares a
// row's setup text is added to that row's keys rather than given a group of its own.
struct Group
{
    // Held as an int. The groups fill it from CompatTier values, which convert implicitly, and it
    // is copied unchanged into each entry of the group.
    int tier;
    // A narrow literal read as UTF-8 and stored as it stands, double blanks and dashes included.
    // It may be empty, as in the final group.
    const char* guide;
    // Each name is a key of its own, so "serum" and "serum 2" are separate entries that carry
    // different guides.
    std::initializer_list<const char*> keys;
};

// Names come with and without a blank before a version number, with the
// version, and with the vendor in front, because the scan sees whatever file
// name the installer chose. The guide texts are shown and searched for words
// by the browser and the MPE guide, so their blanks and dashes matter.
const std::initializer_list<Group> groups {
    { CompatTier::Verified, "MPE ready out of the box", { "serum 2", "serum2", "zebra 3", "zebra3" } },
    { CompatTier::Verified, "Menu > MPE Enabled, Menu > MPE Pitch Bend: 48", { "serum" } },
    { CompatTier::Verified, "ROLI MPE synth  --  MPE presets ready", { "equator" } },
    { CompatTier::Verified, "ROLI MPE synth  --  MPE presets ready, Mod Panel > cog for pitch range", { "equator2" } },
    { CompatTier::Verified, "Menu > MIDI Settings > Enable MPE, uncheck scene channel override", { "surge xt" } },
    { CompatTier::Verified, "Advanced Tab > MPE Enabled (bottom-left checkbox), Voices: 16+, Pitch Bend Range: 48", { "vital" } },
    { CompatTier::Verified, "Settings (gear icon) > MPE: On, MPE Bend Range: 48", { "pigments", "pigments 5", "pigments 4" } },
    { CompatTier::Verified, "Filter effect  --  self-oscillate for MPE pitch, Settings > MPE Bend Range", { "cytomic the drop" } },
    { CompatTier::Verified, "Expressive E  --  built for MPE", { "noisy" } },
    { CompatTier::Verified, "ROLI Studio Player  --  MPE presets ready", { "studio player" } },
    { CompatTier::Verified, "Voice > Play Mode: Poly, Bend: 48, add MPE Pressure/Timbre modules for expression", { "phase plant", "phaseplant" } },
    { CompatTier::Verified, "MPE button on main page, Pitch Bend Up/Down > MPE, right-click > Lock",
      { "strobe2", "diva", "hive 2", "repro", "repro-1", "repro-5" } },
    { CompatTier::Verified, "System > MPE: On, MPE Pitch Bend Range: 48", { "omnisphere 3", "omnisphere3" } },
    { CompatTier::Verified, "Settings > MIDI > Enable MPE, MPE Pitch Bend: 48", { "dune 3", "dune3" } },
    { CompatTier::Verified, "Settings (gear) > MPE Enabled  --  deep MPE routing built in", { "mariana" } },
    { CompatTier::Verified, "MPE ready out of the box  --  X=pitch, Z=pressure, Y=mod", { "synplant", "synplant 2" } },
    { CompatTier::Verified, "Keyboard Modulator panel > MPE On, drag Slide/Press sources to params", { "current" } },
    { CompatTier::Verified, "Parts > MIDI Input: Omni, Tree View > Add MPE Modulators for X/Y/Z", { "falcon", "falcon 2" } },
    { CompatTier::Verified, "Settings > MIDI Input Channel > MPE, set Global Pitch Bend Range to 48", { "synthmaster", "synthmaster one" } },
    { CompatTier::Verified, "Options > MIDI > Listen to MPE, set Bend Range to 48", { "pianoteq", "pianoteq 8" } },
    { CompatTier::Verified, "Settings (gear icon) > Enable MPE, MPE Bend Range: 48",
      { "analog lab", "analog lab v", "mini v", "mini v3", "prophet v", "jup-8 v", "op-xa v" } },
    { CompatTier::Verified, "Settings (gear icon) > Enable MPE, great for poly-aftertouch", { "cs-80 v" } },
    { CompatTier::Verified, "Params > MPE switch: On, set bend range to 48", { "dexed" } },
    { CompatTier::Verified, "Settings > Interface > Enable MPE mode", { "cherry audio", "memorymode", "dco-106", "gx-80" } },
    { CompatTier::Verified, "SYS Tab > MIDI > Enable MPE, set Pitch Bend: 48", { "avenger", "avenger 2" } },
    { CompatTier::Verified, "MPE ready following software update; responds to PolyAT and per-note pitch", { "wavestate" } },
    { CompatTier::Verified, "MPE ready following software update", { "wavestate native", "korg wavestate" } },
    { CompatTier::Verified, "Ensure plugin is updated; set host routing to distribute notes across channels", { "opsix", "opsix native" } },
    { CompatTier::Verified, "Settings > Enable MPE", { "lounge lizard", "lounge lizard ep-5", "generate" } },
    { CompatTier::Verified, "Setup > Enable 'force MPE'", { "icarus 2", "icarus 3", "tone2 icarus" } },
    { CompatTier::Verified, "Settings > MPE Enabled", { "biotek", "biotek 2" } },
    { CompatTier::Verified, "Top Bar > MPE Button: On", { "atoms", "ba-1" } },
    { CompatTier::Verified, "MIDI > Expression Mapping > Assign MPE / Polyphonic Aftertouch", { "eastwest opus", "opus" } },

    { CompatTier::Compatible, "Menu > MIDI Settings > Enable MPE, uncheck scene channel override", { "surge" } },
    { CompatTier::Compatible, "No MPE support -- basic MIDI only",
      { "massive x", "massive", "keyscape", "monark", "fm8", "absynth", "absynth 5", "wavestation", "sylenth1",
        "spire", "flex", "sytrus", "harmor", "harmless", "3x osc", "korg m1", "m1", "korg polysix", "polysix",
        "korg mono/poly", "monopoly", "syntronik 2", "syntronik2", "modo bass", "modo bass 2", "modo drum",
        "gladiator", "gladiator 3", "waldorf largo", "largo", "waldorf nave", "nave", "strum gs", "ultra analog",
        "europa", "thor", "spitfire", "labs", "bbc so", "splice astra", "astra" } },
    { CompatTier::Compatible, "No MPE support -- basic MIDI only (original)", { "omnisphere" } },
    { CompatTier::Compatible, "Requires v2.8+; System > MPE: On, MPE Pitch Bend Range: 48", { "omnisphere 2" } },
    { CompatTier::Compatible, "No MPE support -- monophonic sub-bass engine", { "subcraft" } },
    { CompatTier::Compatible, "No native MPE  --  requires multi-channel routing, library must support per-channel pitch bend",
      { "kontakt", "kontakt 7", "kontakt 8", "kontakt 7 portable" } },
    { CompatTier::Compatible, "MPE button on main page, Pitch Bend Up/Down > MPE, right-click > Lock",
      { "hive", "bazille", "cypher2", "u-he ace", "ace" } },
    { CompatTier::Compatible, "No MPE support -- legacy voice structure", { "zebra2", "zebralette" } },
    { CompatTier::Compatible, "Enable MPE, set MPE pitch bend range to 48",
      { "alchemy", "chromaphone", "chromaphone 3", "plasmonic", "tal-u-no-lx", "tal-u-no-lx-v2", "tal-j-8", "purity" } },
    { CompatTier::Compatible,
      "No MPE -- use Pitch Wheel mode, Edit > Pro Edit > Common: set Bend Range Up and Down to match your Pitch Wheel range in MIDI Routing",
      { "zenology", "zenology pro" } },
    { CompatTier::Compatible, "No MPE support -- ZEN-Core engine", { "juno-x editor" } },
    { CompatTier::Compatible, "No MPE support -- FM algorithm limitations", { "dx7 v" } },
    { CompatTier::Compatible, "No MPE support -- legacy modular architecture", { "modular v" } },
    { CompatTier::Compatible, "Requires DAW VST3 Note Expression conversion", { "retrologue" } },
    { CompatTier::Compatible, "No native MPE toggle -- relies on DAW VST3 Note Expression", { "halion", "halion sonic" } },
    { CompatTier::Compatible, "Requires Cherry Audio MPE Interface module and poly cable patching", { "voltage modular" } },
    { CompatTier::Compatible, "Hardware MPE; VST is editor only -- configure on physical unit", { "hydrasynth" } },
    { CompatTier::Compatible, "No MPE support -- loop-based sampler engine", { "output arcade", "arcade" } },
    { CompatTier::Compatible, "No MPE support -- basic MIDI only (ZEN-Core)", { "jd-800", "sh-101", "jupiter-8", "juno-106" } },
    { CompatTier::Compatible, "Requires MPE-compatible Blocks or Ensembles from User Library", { "reaktor", "reaktor 6" } },
    { CompatTier::Compatible, "Requires RISE or MPE receiver modules for parsing", { "softube modular" } },
    { CompatTier::Compatible, "Configure 16 individual parts on channels 2-15", { "waldorf blofeld", "blofeld" } },

    { CompatTier::NotSynth, "Effect plugin",
      { "surge xt effects", "ozone", "ozone 11", "neutron", "neutron 4", "fabfilter pro-q", "fabfilter pro-l",
        "fabfilter pro-c", "fabfilter pro-r", "soundtoys", "valhalla", "rc-20", "soothe", "soothe2", "gullfoss",
        "limitless", "saturn", "saturn 2", "trash", "replika", "raum", "supercharger", "fruity", "fl studio",
        "chroma", "serumfx", "serum fx", "shaperbox", "cableguys shaperbox" } },
    { CompatTier::NotSynth, "MIDI chord/arp generator -- not a synth", { "cthulhu", "xfer cthulhu" } },

    { CompatTier::Unknown, "", { "nexus", "nexus 3", "nexus 4" } },
};
} // namespace

// Walks the groups in the order written, and each group's keys in order, making one entry per key.
// The map ends up with one entry per distinct key. Names in the last group, which has no guide,
// still get an entry, so they are set apart from names that are not listed at all.
CompatMap buildBuiltInCompatDatabase()
{
    CompatMap map;
    // Assigning through the index operator overwrites. A name listed in two groups keeps the tier
    // and guide of the later group, with no warning. For example, if "surge" were also added to a
    // Verified group above its Compatible row, the Compatible entry would replace it. A new name
    // must therefore be checked against the whole table.
    for (const auto& group : groups)
        for (const auto* key : group.keys)
            map[juce::String::fromUTF8 (key)] = { group.tier, juce::String::fromUTF8 (group.guide) };
    // Returned by value; each call rebuilds the whole map from the literals.
    return map;
}

// All callers share the map built by the first call. C++ makes concurrent first calls wait for
// that one construction, so the map is never built twice.
const CompatMap& builtInCompatDatabase()
{
    // Never destroyed: a scan left running on a share that stopped answering
    // may still classify with it while the process ends.
    static const CompatMap& database = *new CompatMap (buildBuiltInCompatDatabase());
    // Since the map is never deleted, the reference stays valid for the rest of the process, and
    // callers may keep it instead of calling again.
    return database;
}
