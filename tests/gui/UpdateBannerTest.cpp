#include <cstdlib>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "gui/CreatedEditorRig.h"
#include "platform/UpdateCheck.h"
#include "support/LocalHttpServer.h"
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
        takeVersionReply (c.reply, UpdateCheck::comparedVersion, status);
        EXPECT_EQ (status.updateAvailable.load(), c.newer) << c.reply;
        EXPECT_EQ (status.getLatestVersion(), juce::String (c.stored)) << c.reply;
    }

    // Once found, a later older answer does not hide it again.
    UpdateStatus status;
    takeVersionReply (R"({"latest":"0.9.80"})", UpdateCheck::comparedVersion, status);
    takeVersionReply (R"({"latest":"0.9.1"})", UpdateCheck::comparedVersion, status);
    EXPECT_TRUE (status.updateAvailable.load());
    EXPECT_EQ (status.getLatestVersion(), "0.9.1");
}

TEST (UpdateBanner, TheCreatedEditorShowsTheBannerOnlyForANewerVersion)
{
    struct Case
    {
        const char* name;
        int status;
        const char* body;
        bool shown;
    };
    const Case cases[] = {
        { "newer", 200, R"({"latest":"0.9.74","url":"x"})", true },
        { "same", 200, R"({"latest":"0.9.73"})", false },
        { "older", 200, R"({"latest":"0.9.7.3"})", false },
        { "malformed", 200, R"({"latest": 0.9.74})", false },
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
    forgetEarlierChecks();
    SilentHttpServer silent;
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
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 2000u);
    EXPECT_EQ (UpdateCheck::threads().countRunning(), 0);
    EXPECT_FALSE (getUpdateStatus().updateAvailable.load());
}
