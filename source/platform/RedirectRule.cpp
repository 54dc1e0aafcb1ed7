/*
 * Decides whether a redirect may be followed by comparing the lowercased schemes of both
 * addresses.
 */
#include "platform/RedirectRule.h"

#include <juce_core/juce_core.h>

namespace
{
juce::String schemeOf (const std::string& url)
{
    const juce::String text (url);
    // Without a colon there is no scheme, so such a target is refused.
    if (! text.containsChar (':'))
        return {};
    return text.upToFirstOccurrenceOf (":", false, false).toLowerCase();
}
} // namespace

bool mayFollowRedirect (const std::string& from, const std::string& to)
{
    const auto target = schemeOf (to);
    if (target != "http" && target != "https")
        return false;
    return ! (schemeOf (from) == "https" && target == "http");
}
