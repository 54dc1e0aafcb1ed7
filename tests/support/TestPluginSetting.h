#pragma once

#include <cstdlib>

#include <juce_core/juce_core.h>

// One of the test instrument's settings, read from the environment, for one
// test; its default when empty.
class ScopedPluginSetting
{
public:
    ScopedPluginSetting (const char* settingName, const juce::String& value) : name (settingName)
    {
        if (value.isEmpty())
            unsetenv (name);
        else
            setenv (name, value.toRawUTF8(), 1);
    }
    ~ScopedPluginSetting() { unsetenv (name); }

    ScopedPluginSetting (const ScopedPluginSetting&) = delete;
    ScopedPluginSetting& operator= (const ScopedPluginSetting&) = delete;

private:
    const char* name;
};
