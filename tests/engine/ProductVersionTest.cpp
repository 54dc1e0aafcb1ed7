#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include "engine/ProductVersion.h"

// Hosts read one text, people another, both from the one project version:
// the shown text is the plug-in's digits with every digit separated.
TEST (ProductVersion, ShownTextSeparatesEveryDigitOfThePluginVersion)
{
    const auto digits = juce::String (productPluginVersionText).removeCharacters (".");
    ASSERT_TRUE (digits.containsOnly ("0123456789"));

    juce::StringArray separated;
    for (const auto c : digits)
        separated.add (juce::String::charToString (c));
    EXPECT_EQ (separated.joinIntoString ("."), juce::String (productVersionText));
}
