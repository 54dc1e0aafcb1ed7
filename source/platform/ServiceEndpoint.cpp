#include "platform/ServiceEndpoint.h"

#include <cstdlib>
#include <mutex>

namespace
{
std::mutex configuredMutex;
juce::String configuredBaseUrl;

juce::String withoutTrailingSlash (juce::String url)
{
    while (url.endsWithChar ('/'))
        url = url.dropLastCharacters (1);
    return url;
}
} // namespace

juce::String ServiceEndpoint::getBaseUrl()
{
    if (const char* fromEnvironment = std::getenv (environmentVariable))
        return withoutTrailingSlash (juce::String::fromUTF8 (fromEnvironment).trim());

    std::lock_guard<std::mutex> lock (configuredMutex);
    return configuredBaseUrl.isNotEmpty() ? configuredBaseUrl : juce::String (defaultBaseUrl);
}

void ServiceEndpoint::setConfiguredBaseUrl (const juce::String& url)
{
    std::lock_guard<std::mutex> lock (configuredMutex);
    configuredBaseUrl = withoutTrailingSlash (url.trim());
}

juce::URL ServiceEndpoint::makeUrl (const juce::String& path)
{
    return makeUrl (getBaseUrl(), path);
}

juce::URL ServiceEndpoint::makeUrl (const juce::String& baseUrl, const juce::String& path)
{
    return juce::URL (withoutTrailingSlash (baseUrl) + (path.startsWithChar ('/') ? path : "/" + path));
}
