#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <juce_core/juce_core.h>

#include "settings/KeptSettingBytes.h"

class KeyBindings;

// The per-user preferences of the program, one record per process, kept in
// "settings.json" in the program's application-data folder together with the
// key bindings. Every change is saved at once, whole.
//
// The message thread reads and changes the record; it has no lock. Work on
// other threads (the heartbeat, plug-in scans) must not read it live: take
// getSessionId() / getCustomScanPaths() on the message thread when the task
// starts and hand the copies over.
class AppSettings
{
public:
    explicit AppSettings (KeyBindings& keyBindings);

    // First use: load, then give the installation a session id if it has none.
    void initialise();
    void load();
    void save();
    // A slider drag changes its setting at every mouse event, and writing
    // the file each time made the drag stutter. While saves are held, save()
    // only notes that the file is behind; releasing writes it once.
    void holdSaves() { savesHeld = true; }
    void releaseSaves();

    bool getShowQuickStartOnOpen() const { return showQuickStartOnOpen; }
    void setShowQuickStartOnOpen (bool shouldShow);
    int getRightClickMode() const { return rightClickMode; }
    void setRightClickMode (int mode);
    void setUiScale (int percent);
    double getFollowOffset() const { return followOffset; }
    void setFollowOffset (double beats);
    void setTrackpadScrollSpeed (float speed);
    bool getAutoExpandTimeline() const { return autoExpandTimeline; }
    void setAutoExpandTimeline (bool shouldExpand);
    float getCameraFollowSmoothing() const { return cameraFollowSmoothing; }
    void setCameraFollowSmoothing (float smoothing);
    bool getCameraRightClickFollow() const { return cameraRightClickFollow; }
    void setCameraRightClickFollow (bool shouldOffer);
    float getCameraShakeAmount() const { return cameraShakeAmount; }
    void setCameraShakeAmount (float amount);
    bool getHideGhostsDuringPlayback() const { return hideGhostsDuringPlayback; }
    void setHideGhostsDuringPlayback (bool shouldHide);

    // What the last load could not use, one sentence each for the person
    // (a damaged file, a folder whose name is not text); taking them empties
    // the list, so they are said once. A damaged file found by an earlier
    // process that never said so is among them until they are taken.
    juce::StringArray takeLoadProblems();

    // Copies for work that runs on other threads (see above).
    juce::String getSessionId() const { return sessionId; }
    juce::Array<juce::File> getCustomScanPaths() const { return customScanPaths; }

    // Fields are written directly by their few users, each write followed by
    // save(); the setters above clamp.
    juce::Array<juce::File> customScanPaths;
    juce::File defaultMidiDirectory;
    juce::String sessionId;
    bool showQuickStartOnOpen = true;
    int rightClickMode = 0;   // 1 "Quick Delete"; any other value "Context Menu"
    int uiScale = 100;        // percent
    bool showSynthQuickStart = true;
    bool showModeOnboarding = true;
    int pitchBendRange = 48;  // semitones: 12, 24, 48 or 96
    double followOffset = 0.0;
    float trackpadScrollSpeed = 4.0f;
    bool autoExpandTimeline = false;
    bool hideGhostsDuringPlayback = false;
    int keyAnalysisBars = 4;
    float cameraFollowSmoothing = 0.5f;
    bool cameraRightClickFollow = true;
    float cameraShakeAmount = 0.0f;

private:
    void readFile (const juce::File& file);
    void readValues (const juce::var& root, std::string_view bytes);
    void readFolders (const juce::var& root, std::string_view bytes);
    juce::var toJson (KeptSettingBytes& placeholders) const;
    static void keepUnreadableCopy (const juce::File& file);

    // Folder settings whose names are not UTF-8, as the file held them: not
    // used, written back unchanged while they still name a folder on disk
    // (the load drops one renamed since). A new default MIDI folder replaces
    // the kept one.
    std::vector<std::string> keptScanPaths;
    std::string keptMidiDirectory;
    juce::StringArray loadProblems;

    KeyBindings& keys;
    bool savesHeld = false;
    bool savePending = false;

    JUCE_DECLARE_NON_COPYABLE (AppSettings)
};

// The process's settings, loaded on first use.
AppSettings& getAppSettings();

// "settings.json" in the program folder, which is created when missing.
juce::File getSettingsFile();

// Where an unreadable settings file is kept before defaults replace it.
juce::File getSettingsBackupFile();
