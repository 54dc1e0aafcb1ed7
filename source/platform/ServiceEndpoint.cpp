#include "platform/ServiceEndpoint.h"

#include <cstdlib>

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
                                      : withoutTrailingSlash (juce::String::fromUTF8 (fromEnvironment).trim());
}

juce::URL ServiceEndpoint::makeUrl (const juce::String& baseUrl, const juce::String& path)
{
    return juce::URL (withoutTrailingSlash (baseUrl) + (path.startsWithChar ('/') ? path : "/" + path));
}
