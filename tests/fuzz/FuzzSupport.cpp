#include "FuzzSupport.h"

#include <cstdio>

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/RootedUserFolders.h"
#include "platform/UserFolders.h"

FuzzEnvironment& FuzzEnvironment::get()
{
    // Never destroyed: libFuzzer leaves through exit(), after the framework's
    // own statics may be gone.
    static auto* environment = new FuzzEnvironment();
    return *environment;
}

FuzzEnvironment::FuzzEnvironment()
{
    ::setenv ("NOCTAVELLE_SERVICE_URL", "", 1);
    root = juce::File::createTempFile ("noctavelle-fuzz");
    root.createDirectory();
    // Hosted plug-ins are only ever looked for under this folder.
    ::setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);
    setUserFoldersOverride (std::make_shared<RootedUserFolders> (root));
    juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

void FuzzEnvironment::runPostedMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

void fuzzFailure (const char* what)
{
    std::fprintf (stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
