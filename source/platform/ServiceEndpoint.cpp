/*
 * Reads the service's base URL from the environment and joins it with request paths, so that
 * exactly one slash separates them.
 */
#include "platform/ServiceEndpoint.h"

#include <cstdlib>

#include "engine/OutsideText.h"

namespace
{
juce::String withoutTrailingSlash (juce::String url)
{
    while (url.endsWithChar ('/'))
        url = url.dropLastCharacters (1);
    return url;
}
} // namespace

juce::String ServiceEndpoint::getBaseUrl()
{
    const char* fromEnvironment = std::getenv (environmentVariable);
    return fromEnvironment == nullptr ? juce::String()
                                      : withoutTrailingSlash (textFromOutside (std::string_view (fromEnvironment)).trim());
}

juce::URL ServiceEndpoint::makeUrl (const juce::String& baseUrl, const juce::String& path)
{
    return juce::URL (withoutTrailingSlash (baseUrl) + (path.startsWithChar ('/') ? path : "/" + path));
}
