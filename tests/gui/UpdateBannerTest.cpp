#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/Heartbeat.h"
#include "gui/CreatedEditorRig.h"
#include "gui/NameLookups.h"
#include "hosting/scan/PluginScanner.h"
#include "platform/BrowserOpener.h"
#include "platform/ServiceRequest.h"
#include "NoctavelleVersion.h"
#include "platform/UpdateCheck.h"
#include "support/EndlessHttpServer.h"
#include "support/LocalHttpServer.h"
#include "support/SanitizerSlowdown.h"
#include "support/SilentHttpServer.h"

namespace
{
// Points the editors made in a test at `url`, and back at the discard port after.
struct ScopedServiceUrl
{
    explicit ScopedServiceUrl (const juce::String& url) { ::setenv ("NOCTAVELLE_SERVICE_URL", url.toRawUTF8(), 1); }
    ~ScopedServiceUrl() { ::setenv ("NOCTAVELLE_SERVICE_URL", "http://127.0.0.1:9", 1); }
};

void forgetEarlierChecks()
{
    UpdateCheck::threads().stopAll();
    getUpdateStatus().updateAvailable.store (false);
    getUpdateStatus().setLatestVersion ({});
}

bool checksDone()
{
    return waitFor ([] { return UpdateCheck::threads().countRunning() == 0; }, 8000);
}
} // namespace

TEST (UpdateVersions, TheReplyIsScannedForTheLatestKeyAndComparedFieldByField)
{
    struct Case
    {
        const char* reply;
        bool newer;
        const char* stored;
    };
    const Case cases[] = {
        { R"({"latest":"0.9.74"})", true, "0.9.74" },
        { R"({"latest":"0.10"})", true, "0.10" },
        { R"({"latest":"0.9.73.1"})", true, "0.9.73.1" },
        { R"({"latest":"1"})", true, "1" },
        { R"({"latest":"0.9.73"})", false, "0.9.73" },
        { R"({"latest":"0.9.7.3"})", false, "0.9.7.3" },        // its patch 7 is below 73
        { R"({"latest":""})", false, "" },                      // empty: nothing changes
        { R"({"latest": "0.9.74"})", false, "" },               // a space after the colon is not the key
        { R"({"latest":"0.9.74)", false, "" },                  // no closing quote
        { "<html>502 Bad Gateway</html>", false, "" },
    };
    for (const auto& c : cases)
    {
        UpdateStatus status;
        takeVersionReply (c.reply, "0.9.73", status);
        EXPECT_EQ (status.updateAvailable.load(), c.newer) << c.reply;
        EXPECT_EQ (status.getLatestVersion(), juce::String (c.stored)) << c.reply;
    }

    // Once found, a later older answer does not hide it again.
    UpdateStatus status;
    takeVersionReply (R"({"latest":"0.9.80"})", "0.9.73", status);
    takeVersionReply (R"({"latest":"0.9.1"})", "0.9.73", status);
    EXPECT_TRUE (status.updateAvailable.load());
    EXPECT_EQ (status.getLatestVersion(), "0.9.1");
}

TEST (UpdateBanner, TheCreatedEditorShowsTheBannerOnlyForANewerVersion)
{
    struct Case
    {
        const char* name;
        int status;
        juce::String body;
        bool shown;
    };
    // Compared with the version the build declares, whatever it is.
    const juce::String running (NOCTAVELLE_VERSION_TEXT);
    const auto fields = parseVersion (running);
    const auto next = juce::String (fields[0]) + "." + juce::String (fields[1]) + "." + juce::String (fields[2] + 1);
    const Case cases[] = {
        { "newer", 200, R"({"latest":")" + next + R"(","url":"x"})", true },
        { "same", 200, R"({"latest":")" + running + "\"}", false },
        { "older", 200, R"({"latest":"0.0.1"})", false },
        { "malformed", 200, R"({"latest": )" + next + "}", false },
        { "error page", 500, R"({"latest":"9.9.9"})", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        forgetEarlierChecks();
        LocalHttpServer server;
        server.setReply (c.status, c.body);
        const ScopedServiceUrl url (server.getBaseUrl());

        CreatedEditorRig rig;
        ASSERT_TRUE (server.waitForRequests (1, 5000));
        EXPECT_EQ (server.getRequests()[0].method, "GET");
        EXPECT_EQ (server.getRequests()[0].path, "/api/version");
        ASSERT_TRUE (checksDone());

        auto& banner = rig.editor->updateBanner;
        const auto rollTop = rig.roll().getY();
        if (c.shown)
        {
            ASSERT_TRUE (waitFor ([&] { return banner.isVisible(); }, 2000));
            // The banner takes its row above the roll: 26 pixels and a 4-pixel gap.
            // (The check may land before the roll's top is read here: the
            // banner's top is where the roll stood without it.)
            EXPECT_EQ (rig.roll().getY(), banner.getY() + 30);
            EXPECT_EQ (banner.getHeight(), 26);
        }
        else
        {
            runMessageLoopFor (150);
            EXPECT_FALSE (banner.isVisible());
            EXPECT_EQ (rig.roll().getY(), rollTop);
        }
    }
}

TEST (UpdateBanner, NoServiceOrNoAnswerLeavesTheBannerHidden)
{
    for (const char* base : { "", "http://127.0.0.1:9" })
    {
        SCOPED_TRACE (base);
        forgetEarlierChecks();
        const ScopedServiceUrl url (base);
        CreatedEditorRig rig;
        ASSERT_TRUE (checksDone());
        runMessageLoopFor (150);
        EXPECT_FALSE (rig.editor->updateBanner.isVisible());
        EXPECT_FALSE (getUpdateStatus().updateAvailable.load());
    }
}

TEST (UpdateBanner, APressOnItsTextOpensTheProductPage)
{
    forgetEarlierChecks();
    LocalHttpServer server;
    server.setReply (200, R"({"latest":"0.9.74"})");
    const ScopedServiceUrl url (server.getBaseUrl());

    CreatedEditorRig rig;
    auto& banner = rig.editor->updateBanner;
    ASSERT_TRUE (waitFor ([&] { return banner.isVisible(); }, 8000));
    EXPECT_EQ (UpdateBanner::textFor (getUpdateStatus().getLatestVersion()), "Update Available: v0.9.74 is out now.");

    // The program installs the system's opener; the test takes its place.
    juce::StringArray opened;
    banner.openPage = [&] (const juce::URL& page) { opened.add (page.toString (false)); };

    const auto text = rig.editor->getLocalPoint (&banner, juce::Point<float> (40.0f, 13.0f));
    rig.mouse->click (text.x, text.y);
    const auto button = rig.editor->getLocalPoint (&banner, juce::Point<float> ((float) banner.getWidth() - 48.0f, 13.0f));
    rig.mouse->click (button.x, button.y);

    ASSERT_EQ (opened.size(), 2);
    EXPECT_EQ (opened[0], server.getBaseUrl() + "/plugins/noctavelle");
    EXPECT_EQ (opened[1], opened[0]);
}

TEST (UpdateBanner, ClosingTheEditorAndItsProcessorDuringTheRequestIsHarmless)
{
    // A service that takes the request and says nothing (one that answers
    // without end is cut at the cap: see below).
    SilentHttpServer silent;
    {
        forgetEarlierChecks();
        const ScopedServiceUrl url (silent.getBaseUrl());

        auto rig = std::make_unique<CreatedEditorRig>();
        ASSERT_TRUE (silent.waitForRequest (5000));
        EXPECT_EQ (UpdateCheck::threads().countRunning(), 1);

        // The editor goes first: the check holds nothing of it and goes on.
        rig->mouse.reset();
        rig->editor.reset();
        runMessageLoopFor (50);
        EXPECT_EQ (UpdateCheck::threads().countRunning(), 1);

        // The last processor cancels the request rather than waiting it out.
        const auto started = juce::Time::getMillisecondCounter();
        rig.reset();
        EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32) (500 * sanitizerSlowdown));
        EXPECT_EQ (UpdateCheck::threads().countRunning(), 0);
        EXPECT_FALSE (getUpdateStatus().updateAvailable.load());
    }
}

TEST (UpdateBanner, AReplyWithoutEndIsCutAtItsCap)
{
    forgetEarlierChecks();
    EndlessHttpServer endless;
    const ScopedServiceUrl url (endless.getBaseUrl());
    CreatedEditorRig rig;
    // The check ends by itself, having read no more than its cap.
    ASSERT_TRUE (checksDone());
    EXPECT_TRUE (endless.waitForBytesSent (UpdateCheck::maxReplyBytes, 2000));
    EXPECT_FALSE (getUpdateStatus().updateAvailable.load());
}

namespace
{
struct ScopedPath
{
    explicit ScopedPath (const juce::File& folder) : old (::getenv ("PATH"))
    {
        ::setenv ("PATH", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~ScopedPath() { ::setenv ("PATH", old.c_str(), 1); }
    std::string old;
};

// Children of this process that have ended and were never waited for.
int defunctChildren()
{
    int count = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});
        if (fields.size() > 2 && fields[1] == "Z" && fields[2].getIntValue() == (int) ::getpid())
            ++count;
    }
    return count;
}
} // namespace

TEST (UpdateBanner, APressOpensThePageInTheBrowserOrSaysThatNoneCould)
{
    forgetEarlierChecks();
    LocalHttpServer server;
    server.setReply (200, R"({"latest":"999.0"})");
    const ScopedServiceUrl url (server.getBaseUrl());
    const auto page = server.getBaseUrl() + "/plugins/noctavelle";

    const struct
    {
        const char* name;
        const char* opener; // the script installed as xdg-open; null: none on the PATH
        bool opened;
    } cases[] = {
        { "no opener at all", nullptr, false },
        { "an opener that finds no browser", "#!/bin/sh\nexit 3\n", false },
        { "an opener that shows the page", "#!/bin/sh\necho \"$1\" > \"${0%/*}/opened\"\n", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const juce::TemporaryFile folder;
        folder.getFile().createDirectory();
        const auto opened = folder.getFile().getChildFile ("opened");
        if (c.opener != nullptr)
        {
            const auto script = folder.getFile().getChildFile ("xdg-open");
            script.replaceWithText (c.opener, false, false, "\n");
            script.setExecutePermission (true);
        }
        const ScopedPath path (folder.getFile());
        const auto defunctBefore = defunctChildren();

        CreatedEditorRig rig;
        auto& banner = rig.editor->updateBanner;
        ASSERT_TRUE (waitFor ([&] { return banner.isVisible(); }, 8000));
        const auto text = rig.editor->getLocalPoint (&banner, juce::Point<float> (40.0f, 13.0f));
        rig.mouse->click (text.x, text.y);

        const auto noBrowser = UpdateBanner::noBrowserText (juce::URL (page));
        // On a busy machine the answer may come late; the test waits as
        // long as the program does.
        const auto answerMs = (int) BrowserOpener::answerWaitMs;
        if (c.opened)
        {
            // Judged on the whole line: the file is there once the
            // opener's shell has made it, before its echo has written it.
            EXPECT_TRUE (waitFor ([&] { return opened.loadFileAsString().trim() == page; }, answerMs))
                << opened.loadFileAsString();
            runMessageLoopFor (300);
            EXPECT_NE (rig.editor->statusBar.message, noBrowser);
        }
        else
        {
            EXPECT_TRUE (waitFor ([&] { return rig.editor->statusBar.message == noBrowser; }, answerMs));
        }
        EXPECT_EQ (defunctChildren(), defunctBefore);
    }
}

// The browser may outlive the program (and, in a host, the host): it must
// hold none of the program's descriptors, such as a host's listening port
// left open across the exec.
TEST (UpdateBanner, TheBrowserHoldsNoDescriptorOfTheProgram)
{
    forgetEarlierChecks();
    LocalHttpServer server;
    server.setReply (200, R"({"latest":"999.0"})");
    const ScopedServiceUrl url (server.getBaseUrl());

    const juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    const auto listing = folder.getFile().getChildFile ("descriptors");
    const auto script = folder.getFile().getChildFile ("xdg-open");
    script.replaceWithText ("#!/bin/sh\n"
                            "PATH=/usr/bin:/bin\n"
                            "ls -l /proc/$$/fd/ > \"${0%/*}/listing\"\n"
                            "mv \"${0%/*}/listing\" \"${0%/*}/descriptors\"\n",
                            false, false, "\n");
    script.setExecutePermission (true);
    const ScopedPath path (folder.getFile());

    // A listening port as a host holds one, not marked close-on-exec.
    const int port = ::socket (AF_INET, SOCK_STREAM, 0);
    ASSERT_GE (port, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    ASSERT_EQ (::bind (port, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);
    ASSERT_EQ (::listen (port, 1), 0);
    struct stat info {};
    ASSERT_EQ (::fstat (port, &info), 0);
    const auto portName = "socket:[" + juce::String ((juce::int64) info.st_ino) + "]";

    CreatedEditorRig rig;
    auto& banner = rig.editor->updateBanner;
    ASSERT_TRUE (waitFor ([&] { return banner.isVisible(); }, 8000));
    const auto text = rig.editor->getLocalPoint (&banner, juce::Point<float> (40.0f, 13.0f));
    rig.mouse->click (text.x, text.y);
    ASSERT_TRUE (waitFor ([&] { return listing.existsAsFile(); }, 5000));
    ::close (port);

    // One line per descriptor of the opener: "... 4 -> socket:[1234]".
    juce::StringArray lines;
    lines.addLines (listing.loadFileAsString().trim());
    lines.removeEmptyStrings();
    ASSERT_GE (lines.size(), 4) << "the listing holds the standard descriptors";
    EXPECT_FALSE (lines.joinIntoString ("\n").contains (portName)) << lines.joinIntoString ("\n");
    // Above the standard three, only what the shell opens for itself (its
    // script, copies of /dev/null): no socket, no pipe.
    for (const auto& line : lines)
    {
        if (! line.contains (" -> "))
            continue;
        const auto number = line.upToFirstOccurrenceOf (" -> ", false, false).fromLastOccurrenceOf (" ", false, false).getIntValue();
        const auto target = line.fromFirstOccurrenceOf (" -> ", false, false);
        if (number > 2)
        {
            EXPECT_FALSE (target.startsWith ("socket:") || target.startsWith ("pipe:")) << line;
        }
    }
}

TEST (ServiceAddress, WithoutConfigurationNothingIsAskedOrLookedUp)
{
    forgetEarlierChecks();
    const char* const old = ::getenv ("NOCTAVELLE_SERVICE_URL");
    const std::string kept = old != nullptr ? old : "";
    ::unsetenv ("NOCTAVELLE_SERVICE_URL");
    // The count sees a lookup the program makes (of this machine's own
    // name, which the request library does not answer by itself as it does
    // "localhost" and numeric addresses).
    const auto lookupsBefore = NameLookups::count.load();
    ServiceRequest (juce::URL ("http://" + juce::SystemStats::getComputerName() + ":9/api/version"), {}).perform();
    ASSERT_GT (NameLookups::count.load(), lookupsBefore);

    const auto lookupsWithoutService = NameLookups::count.load();
    {
        // The processor sends its usage report, the editor checks for an
        // update, and the synth list is asked for with the first scan.
        CreatedEditorRig rig;
        EXPECT_EQ (UpdateCheck::threads().countRunning(), 0);
        EXPECT_EQ (Heartbeat::countRunning(), 0);
        PluginScanner scanner;
        scanner.scanFolders = [] { return juce::Array<juce::File>(); };
        scanner.startQuickScan();
        runMessageLoopFor (500);
    }
    EXPECT_EQ (NameLookups::count.load(), lookupsWithoutService);
    ::setenv ("NOCTAVELLE_SERVICE_URL", kept.c_str(), 1);
}
