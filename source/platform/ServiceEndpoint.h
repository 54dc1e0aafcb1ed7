#pragma once

#include <juce_core/juce_core.h>

// The maker's web service. Its base URL is a setting; the environment
// variable NOCTAVELLE_SERVICE_URL overrides it, and set but empty it turns
// the service off. The default lies under the reserved ".invalid" domain, so
// nothing leaves the machine until a real service is configured.
class ServiceEndpoint
{
public:
    static constexpr const char* defaultBaseUrl = "https://service.noctavelle.invalid";
    static constexpr const char* environmentVariable = "NOCTAVELLE_SERVICE_URL";

    // Base URL in force, without a trailing slash; empty when the service is off.
    static juce::String getBaseUrl();
    // The configured value (the environment still wins); empty restores the default.
    static void setConfiguredBaseUrl (const juce::String& url);
    // Base URL joined with a path such as "/api/heartbeat".
    static juce::URL makeUrl (const juce::String& path);
    static juce::URL makeUrl (const juce::String& baseUrl, const juce::String& path);
};
