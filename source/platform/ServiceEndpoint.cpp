#include "platform/ServiceEndpoint.h"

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
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable (environmentVariable, {}).trim();
    if (fromEnvironment.isNotEmpty())
        return withoutTrailingSlash (fromEnvironment);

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
    return juce::URL (getBaseUrl() + (path.startsWithChar ('/') ? path : "/" + path));
}
