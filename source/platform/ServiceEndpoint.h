#pragma once

#include <juce_core/juce_core.h>

// The maker's web service. Only the environment variable
// NOCTAVELLE_SERVICE_URL names it; unset or empty, there is no service: no
// request is made and no name is looked up, so nothing leaves the machine
// until a person configures one.
class ServiceEndpoint
{
public:
    static constexpr const char* environmentVariable = "NOCTAVELLE_SERVICE_URL";

    // Base URL in force, without a trailing slash; empty when the service is off.
    static juce::String getBaseUrl();
    // Base URL joined with a path such as "/api/heartbeat".
    static juce::URL makeUrl (const juce::String& baseUrl, const juce::String& path);
};
