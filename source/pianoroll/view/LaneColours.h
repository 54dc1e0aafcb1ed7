#pragma once

#include <juce_graphics/juce_graphics.h>

#include "editor/ThemeManager.h"
#include "engine/Lane.h"

// The colours the expression lane paints with: the theme's, and the curve
// tabs' own.
struct LaneColours
{
    explicit LaneColours (const ThemeManager& theme)
        : panel (theme.getPanelColour()), surface (theme.getSurfaceColour()),
          raised (theme.getRaisedSurfaceColour()), border (theme.getBorderColour()), text (theme.getTextColour()),
          secondaryText (theme.getSecondaryTextColour()), accent (theme.getAccentColour()),
          header (juce::Colour (theme.getCurrentTheme().header)), light (isLightTheme (theme.getCurrentTheme()))
    {
    }

    static juce::Colour ofLane (Lane lane)
    {
        switch (lane)
        {
            case Lane::pressure: return juce::Colour (0xfff97316u);
            case Lane::slide: return juce::Colour (0xff8b5cf6u);
            case Lane::pan: break;
        }
        return juce::Colour (0xff22d3eeu);
    }

    // Labels that must read on the content: dark on a light theme.
    juce::Colour label() const { return juce::Colour (light ? 0xff555555u : 0xffb0bec5u); }
    juce::Colour outline() const { return juce::Colour (light ? 0xff111111u : 0xfff1f5f9u); }

    juce::Colour panel, surface, raised, border, text, secondaryText, accent, header;
    bool light;
};
