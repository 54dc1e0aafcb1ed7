// A settings file from anywhere: loading never crashes, an unreadable file is
// kept as the backup, and what is saved loads to the same file again.
#include "FuzzSupport.h"
#include "settings/AppSettings.h"
#include "settings/KeyBindings.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzEnvironment::get();
    const auto file = getSettingsFile();
    file.replaceWithData (data, size);

    {
        KeyBindings keys;
        AppSettings settings (keys);
        settings.initialise();
        settings.save();
    }

    const auto saved = file.loadFileAsString();
    {
        KeyBindings keys;
        AppSettings settings (keys);
        settings.initialise();
        settings.save();
    }
    if (file.loadFileAsString() != saved)
        fuzzFailure ("saved settings change when loaded and saved again");
    return 0;
}
