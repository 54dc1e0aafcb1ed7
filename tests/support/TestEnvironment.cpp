#include "support/TestEnvironment.h"

#include <cstdlib>

#include "platform/RootedUserFolders.h"

namespace
{
juce::File testRoot;
}

void NoctavelleTestEnvironment::SetUp()
{
    testRoot = juce::File::createTempFile ("noctavelle-tests");
    testRoot.createDirectory();
    setUserFoldersOverride (std::make_shared<RootedUserFolders> (testRoot));

    // Port 9 (discard) on loopback: any request a test does not mean to make
    // fails at once instead of leaving the machine.
    ::setenv ("NOCTAVELLE_SERVICE_URL", "http://127.0.0.1:9", 0);

    juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

void NoctavelleTestEnvironment::TearDown()
{
    juceInit.reset();
    setUserFoldersOverride (nullptr);
    testRoot.deleteRecursively();
}

juce::File NoctavelleTestEnvironment::getRoot()
{
    return testRoot;
}
