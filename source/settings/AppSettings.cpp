#include "settings/AppSettings.h"

#include "settings/KeyBindings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/SafeMarkup.h"
#include "platform/FileReplacement.h"
#include "settings/FailedWrites.h"
#include "platform/FolderPresence.h"
#include "platform/UserFolders.h"

namespace
{
// Far above any real settings file (a few kilobytes).
constexpr size_t maxSettingsBytes = 4 * 1024 * 1024;
constexpr int maxSessionIdLength = 64;
// How long the start waits to learn whether kept folders are still there;
// a look at a local disk takes far less.
constexpr int keptFolderCheckMs = 1000;
// What a failed write of the file is called when it is said.
constexpr const char* writtenName = "The settings";

// Looks keys up in the file's top-level object; a key that is absent, or a
// top level that is no object at all, yields the fallback.
class SettingsReader
{
public:
    explicit SettingsReader (const juce::var& root) : object (root.getDynamicObject()) {}

    bool has (const char* key) const { return object != nullptr && object->hasProperty (key); }

    juce::var get (const char* key, const juce::var& fallback) const
    {
        return has (key) ? object->getProperty (key) : fallback;
    }

    bool getBool (const char* key, bool fallback) const { return (bool) get (key, fallback); }

    // Through a double clamped to the int range: a value such as 1e308 has
    // no int, and converting it directly is undefined.
    int getInt (const char* key, int fallback) const
    {
        const double value = getDouble (key, fallback);
        constexpr double lowest = std::numeric_limits<int>::lowest();
        constexpr double highest = std::numeric_limits<int>::max();
        return (int) juce::jlimit (lowest, highest, value);
    }

    double getDouble (const char* key, double fallback) const
    {
        const double value = (double) get (key, fallback);
        return std::isfinite (value) ? value : fallback;
    }

private:
    juce::DynamicObject* object;
};

int oneOf (int value, std::initializer_list<int> allowed, int fallback)
{
    for (auto a : allowed)
        if (value == a)
            return value;
    return fallback;
}

// Only absolute paths: the framework would resolve a relative one against
// whatever the working folder happens to be.
juce::File folderFromText (const juce::String& text)
{
    return juce::File::isAbsolutePath (text) ? juce::File (text) : juce::File();
}

// For each kept folder value (its bytes as the file holds them), whether it
// may still name a folder. One that names none any more was renamed, as the
// person was told to: keeping it would say it at every start for ever. One
// that cannot be told about in time (on a share that stopped answering) is
// kept, so nothing is lost.
std::vector<bool> keptFoldersStillThere (const std::vector<std::string>& literals)
{
    std::vector<std::string> paths;
    for (const auto& literal : literals)
        paths.push_back (bytesOfString (literal));
    std::vector<bool> there;
    for (const auto presence : folderPresence (paths, keptFolderCheckMs))
        there.push_back (presence != FolderPresence::none);
    return there;
}

juce::String notUtf8Problem (const juce::String& what, const juce::String& shown, const juce::String& andThen)
{
    return "The " + what + " \"" + shown + "\" in " + getSettingsFile().getFullPathName()
           + " is not UTF-8 text, so it is not used. It stays in the file as it was; rename the folder and "
           + andThen + ".";
}

juce::String damagedFileProblem()
{
    return getSettingsFile().getFullPathName() + " could not be read: it is damaged or is not settings text. "
           "Every setting is back to its default; the damaged file is kept as "
           + getSettingsBackupFile().getFullPathName() + ".";
}

// Beside the settings while what the reader found in a damaged file has not
// been said: the process that read it may show no editor (a host's plug-in
// scan asks only whether there is one), and the file it read is replaced.
juce::File unsaidDamageFile()
{
    return getAppDataFolder().getChildFile ("settings.json.unsaid");
}
} // namespace

AppSettings::AppSettings (KeyBindings& keyBindings) : keys (keyBindings) {}

void AppSettings::initialise()
{
    load();

    if (sessionId.isEmpty())
    {
        sessionId = juce::Uuid().toString();
        save();
    }
}

void AppSettings::load()
{
    loadProblems.clear();
    readFile (getSettingsFile());
    if (unsaidDamageFile().existsAsFile() && ! loadProblems.contains (damagedFileProblem()))
        loadProblems.insert (0, damagedFileProblem());
}

void AppSettings::readFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return;

    // Whatever is not one readable object (a typo, a list, a file damaged
    // past reading) is about to be replaced by the defaults; one slip must
    // not cost the user every shortcut and scan folder without a trace.
    juce::MemoryBlock bytes;
    const auto root = SafeMarkup::loadSmallFile (file, maxSettingsBytes, bytes)
                          ? SafeMarkup::parseJson (static_cast<const char*> (bytes.getData()),
                                                   bytes.getSize(), maxSettingsBytes)
                          : juce::var();
    if (root.getDynamicObject() == nullptr)
    {
        keepUnreadableCopy (file);
        loadProblems.add (damagedFileProblem());
        replaceFileContents (unsaidDamageFile(), damagedFileProblem());
    }
    if (root.isVoid())
        return;

    readValues (root, { static_cast<const char*> (bytes.getData()), bytes.getSize() });
}

void AppSettings::readFolders (const juce::var& root, std::string_view bytes)
{
    const SettingsReader in (root);

    customScanPaths.clear();
    std::vector<std::string> strayScanPaths;
    juce::StringArray strayScanShown;
    const auto strayPaths = valuesNotUtf8 (bytes, "customScanPaths");
    if (const auto* paths = in.get ("customScanPaths", {}).getArray())
        for (int i = 0; i < paths->size(); ++i)
        {
            const auto text = paths->getReference (i).toString();
            const auto stray = std::find_if (strayPaths.begin(), strayPaths.end(),
                                             [i] (const RawJsonString& s) { return s.index == (size_t) i; });
            if (stray != strayPaths.end())
            {
                strayScanPaths.push_back (stray->bytes);
                strayScanShown.add (text);
            }
            // A folder on a drive that is not mounted today stays listed:
            // the scans skip it, and only the user removes it.
            else if (const auto folder = folderFromText (text); folder != juce::File())
            {
                customScanPaths.add (folder);
            }
        }

    std::string strayMidiFolder;
    const auto midiFolder = in.get ("defaultMidiDirectory", {}).toString();
    if (const auto stray = valuesNotUtf8 (bytes, "defaultMidiDirectory"); ! stray.empty())
        strayMidiFolder = stray.front().bytes;
    else if (midiFolder.isNotEmpty())
    {
        if (const auto folder = folderFromText (midiFolder); folder != juce::File())
            defaultMidiDirectory = folder;
    }

    auto kept = strayScanPaths;
    if (! strayMidiFolder.empty())
        kept.push_back (strayMidiFolder);
    const auto stillThere = keptFoldersStillThere (kept);

    keptScanPaths.clear();
    for (size_t i = 0; i < strayScanPaths.size(); ++i)
        if (stillThere[i])
        {
            keptScanPaths.push_back (strayScanPaths[i]);
            loadProblems.add (notUtf8Problem ("scan folder", strayScanShown[(int) i], "add it again to scan it"));
        }

    keptMidiDirectory.clear();
    if (! strayMidiFolder.empty() && stillThere.back())
    {
        keptMidiDirectory = strayMidiFolder;
        loadProblems.add (notUtf8Problem ("default MIDI folder", midiFolder, "choose it again"));
    }
}

void AppSettings::readValues (const juce::var& root, std::string_view bytes)
{
    const SettingsReader in (root);
    readFolders (root, bytes);

    // Sent to the web service as it stands: anything but a short hex text is
    // replaced by a new id.
    sessionId = in.get ("sessionId", juce::String()).toString();
    if (sessionId.length() > maxSessionIdLength || ! sessionId.containsOnly ("0123456789abcdefABCDEF"))
        sessionId.clear();
    showQuickStartOnOpen = in.getBool ("showQuickStartOnOpen", true);
    rightClickMode = in.getInt ("rightClickMode", 0);
    uiScale = juce::jlimit (100, 200, in.getInt ("uiScale", 100));
    showSynthQuickStart = in.getBool ("showSynthQuickStart", true);
    showModeOnboarding = in.getBool ("showModeOnboarding", true);
    pitchBendRange = oneOf (in.getInt ("pitchBendRange", 48), { 12, 24, 48, 96 }, 48);
    followOffset = juce::jlimit (0.0, 4.0, in.getDouble ("followOffset", 0.0));
    // A file written before this key existed gets the older, slower default.
    trackpadScrollSpeed = (float) juce::jlimit (1.0, 5.0, in.getDouble ("trackpadScrollSpeed", 3.0));
    autoExpandTimeline = in.getBool ("autoExpandTimeline", false);
    hideGhostsDuringPlayback = in.getBool ("hideGhostsDuringPlayback", false);
    keyAnalysisBars = oneOf (in.getInt ("keyAnalysisBars", 4), { 1, 4, 8, 16, 32 }, 4);
    cameraFollowSmoothing = (float) juce::jlimit (0.0, 1.0, in.getDouble ("cameraFollowSmoothing", 0.5));
    cameraRightClickFollow = in.getBool ("cameraRightClickFollow", true);
    cameraShakeAmount = (float) juce::jlimit (0.0, 1.0, in.getDouble ("cameraShakeAmount", 0.0));

    keys.parseShortcuts (in.get ("shortcuts", {}));
    keys.parseModifiers (in.get ("modifiers", {}));
}

void AppSettings::save()
{
    if (savesHeld)
    {
        savePending = true;
        return;
    }
    // A failed save keeps the record's values, and the next save writes
    // them all. A settings.json that links into a folder that is not there
    // (a drive not mounted) stays a link: the failure is said instead.
    KeptSettingBytes kept;
    const auto text = kept.restore (juce::JSON::toString (toJson (kept), true));
    const auto file = getSettingsFile();
    juce::String why;
    if (replaceFileContents (file, text.data(), text.size(), &why))
        noteWriteWorked (writtenName);
    else
        noteFailedWrite (writtenName, file, why,
                         "They stay as they are while the program runs, and the next change writes them all.");
}

juce::StringArray AppSettings::takeLoadProblems()
{
    if (! loadProblems.isEmpty())
        unsaidDamageFile().deleteFile();
    return std::exchange (loadProblems, {});
}

void AppSettings::releaseSaves()
{
    savesHeld = false;
    if (std::exchange (savePending, false))
        save();
}

juce::var AppSettings::toJson (KeptSettingBytes& placeholders) const
{
    auto* object = new juce::DynamicObject();
    juce::var root (object);

    juce::Array<juce::var> paths;
    for (const auto& folder : customScanPaths)
        paths.add (folder.getFullPathName());
    for (const auto& bytes : keptScanPaths)
        paths.add (placeholders.placeholder (bytes));
    object->setProperty ("customScanPaths", paths);

    if (defaultMidiDirectory != juce::File())
        object->setProperty ("defaultMidiDirectory", defaultMidiDirectory.getFullPathName());
    else if (! keptMidiDirectory.empty())
        object->setProperty ("defaultMidiDirectory", placeholders.placeholder (keptMidiDirectory));
    if (sessionId.isNotEmpty())
        object->setProperty ("sessionId", sessionId);

    object->setProperty ("showQuickStartOnOpen", showQuickStartOnOpen);
    object->setProperty ("rightClickMode", rightClickMode);
    object->setProperty ("uiScale", uiScale);
    object->setProperty ("showSynthQuickStart", showSynthQuickStart);
    object->setProperty ("showModeOnboarding", showModeOnboarding);
    object->setProperty ("pitchBendRange", pitchBendRange);
    object->setProperty ("followOffset", followOffset);
    object->setProperty ("trackpadScrollSpeed", (double) trackpadScrollSpeed);
    object->setProperty ("autoExpandTimeline", autoExpandTimeline);
    object->setProperty ("hideGhostsDuringPlayback", hideGhostsDuringPlayback);
    object->setProperty ("keyAnalysisBars", keyAnalysisBars);
    object->setProperty ("cameraFollowSmoothing", (double) cameraFollowSmoothing);
    object->setProperty ("cameraRightClickFollow", cameraRightClickFollow);
    object->setProperty ("cameraShakeAmount", (double) cameraShakeAmount);

    const auto shortcuts = keys.createShortcutsJson();
    if (shortcuts.getDynamicObject()->getProperties().size() > 0)
        object->setProperty ("shortcuts", shortcuts);

    const auto modifiers = keys.createModifiersJson();
    if (modifiers.getDynamicObject()->getProperties().size() > 0)
        object->setProperty ("modifiers", modifiers);

    return root;
}

void AppSettings::keepUnreadableCopy (const juce::File& file)
{
    file.copyFileTo (getSettingsBackupFile());
}

void AppSettings::setShowQuickStartOnOpen (bool shouldShow)
{
    showQuickStartOnOpen = shouldShow;
    save();
}

void AppSettings::setRightClickMode (int mode)
{
    rightClickMode = juce::jlimit (0, 1, mode);
    save();
}

void AppSettings::setUiScale (int percent)
{
    uiScale = juce::jlimit (100, 200, percent);
    save();
}

void AppSettings::setFollowOffset (double beats)
{
    followOffset = juce::jlimit (0.0, 4.0, beats);
    save();
}

void AppSettings::setTrackpadScrollSpeed (float speed)
{
    trackpadScrollSpeed = juce::jlimit (1.0f, 5.0f, speed);
    save();
}

void AppSettings::setAutoExpandTimeline (bool shouldExpand)
{
    autoExpandTimeline = shouldExpand;
    save();
}

void AppSettings::setCameraFollowSmoothing (float smoothing)
{
    cameraFollowSmoothing = juce::jlimit (0.0f, 1.0f, smoothing);
    save();
}

void AppSettings::setCameraRightClickFollow (bool shouldOffer)
{
    cameraRightClickFollow = shouldOffer;
    save();
}

void AppSettings::setCameraShakeAmount (float amount)
{
    cameraShakeAmount = juce::jlimit (0.0f, 1.0f, amount);
    save();
}

void AppSettings::setHideGhostsDuringPlayback (bool shouldHide)
{
    hideGhostsDuringPlayback = shouldHide;
    save();
}

AppSettings& getAppSettings()
{
    static AppSettings settings (getKeyBindings());
    static const bool initialised = (settings.initialise(), true);
    juce::ignoreUnused (initialised);
    return settings;
}

juce::File getSettingsFile()
{
    const auto folder = getAppDataFolder();
    folder.createDirectory();
    return folder.getChildFile ("settings.json");
}

juce::File getSettingsBackupFile()
{
    return getAppDataFolder().getChildFile ("settings.json.bak");
}
