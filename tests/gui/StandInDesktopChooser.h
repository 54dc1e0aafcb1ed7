#pragma once

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include <juce_core/juce_core.h>

#include "gui/WaitFor.h"
#include "support/TestEnvironment.h"

// The desktop's own file chooser, played by the tests' stand-in
// (gui/desktop-chooser-stand-in.sh): while this lives, a program named
// zenity or kdialog comes first on the PATH, so the framework runs it in
// place of its own browser, as on a desktop that has it. What it was given
// and what it answers go through two files of the test's own.
class StandInDesktopChooser
{
public:
    explicit StandInDesktopChooser (const juce::String& programName)
        : folder (NoctavelleTestEnvironment::getRoot().getChildFile ("desktop-chooser").getNonexistentSibling())
    {
        folder.createDirectory();
        juce::File (NOCTAVELLE_DESKTOP_CHOOSER_STAND_IN).createSymbolicLink (folder.getChildFile (programName), true);
        const char* path = std::getenv ("PATH");
        pathBefore = path != nullptr ? path : "";
        ::setenv ("PATH", (folder.getFullPathName().toStdString() + ":" + pathBefore).c_str(), 1);
        ::setenv ("NOCTAVELLE_CHOOSER_ARGUMENTS", argumentsFile().getFullPathName().toRawUTF8(), 1);
        ::setenv ("NOCTAVELLE_CHOOSER_ANSWER", answerFile().getFullPathName().toRawUTF8(), 1);
    }

    ~StandInDesktopChooser()
    {
        ::setenv ("PATH", pathBefore.c_str(), 1);
        ::unsetenv ("NOCTAVELLE_CHOOSER_ARGUMENTS");
        ::unsetenv ("NOCTAVELLE_CHOOSER_ANSWER");
        folder.deleteRecursively();
    }

    // The next run answers with this path, or with these bytes as they are.
    void answer (const juce::File& file) { answerBytes (file.getFullPathName().toStdString()); }
    void answerBytes (const std::string& bytes) { answerFile().replaceWithData (bytes.data(), bytes.size()); }
    // The next run is cancelled.
    void cancel() { answerFile().deleteFile(); }
    // How the next runs end (see the stand-in): "open", "exit 5", "killed",
    // "child", "endless", "stuck PATH"; empty: as the desktop's program does.
    void endBy (const juce::String& ending) { folder.getChildFile ("ending").replaceWithText (ending); }
    // The process id of the last run, or of the child it left; 0 before.
    int runId() const { return folder.getChildFile ("pid").loadFileAsString().getIntValue(); }
    int childId() const { return folder.getChildFile ("child").loadFileAsString().getIntValue(); }

    // The program name and arguments of the last run, then forgotten; empty
    // when it has not run since. Without kdialog's "--attach <window>",
    // whichever window the display has active. The stand-in renames them
    // into their file whole, so what is found there is all of them.
    juce::StringArray takeArguments()
    {
        if (! argumentsFile().existsAsFile())
            return {};
        juce::StringArray lines;
        argumentsFile().readLines (lines);
        argumentsFile().deleteFile();
        lines.removeEmptyStrings (false);
        if (const int at = lines.indexOf ("--attach"); at >= 0)
            lines.removeRange (at, 2);
        return lines;
    }

    // Waits until the last run has ended and the program was handed its
    // answer (the framework reaps the chooser's process in the turn of the
    // message loop that hands the answer over), then lets everything that
    // answer posted run.
    bool waitUntilAnswered (int timeoutMs)
    {
        const auto ended = [pid = runId()] { return pid > 0 && ::kill (pid, 0) != 0 && errno == ESRCH; };
        if (! waitFor (ended, timeoutMs))
            return false;
        auto after = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([after] { *after = true; });
        return waitFor ([after] { return after->load(); }, timeoutMs);
    }

private:
    juce::File argumentsFile() const { return folder.getChildFile ("arguments"); }
    juce::File answerFile() const { return folder.getChildFile ("answer"); }

    juce::File folder;
    std::string pathBefore;
};
