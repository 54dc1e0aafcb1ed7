// A plug-in description cache file from anywhere: reading it never crashes.
#include "FuzzSupport.h"
#include "hosting/PluginDescriptionCache.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto module = FuzzEnvironment::get().getRoot().getChildFile ("Synth.vst3").getFullPathName();
    const auto file = pluginCacheFile (module);
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);

    readPluginCache (module);
    file.replaceWithData (data, size);
    pluginCacheKnowsModule (module);
    return 0;
}
