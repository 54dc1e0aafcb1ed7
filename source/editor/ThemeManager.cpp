/*
 * Builds the theme table and derives every colour from the current theme. Surfaces, panels and
 * borders are shaded from the background, darker for a light theme and brighter for a dark one,
 * and text colours are fixed per lightness. Only the last entry, Custom, can be edited.
 * createThemeXml and readThemeXml round-trip the current index and the Custom colours, stored as
 * signed ints and read back through 64 bits. A single function-local ThemeManager serves the whole
 * process.
 */
#include "editor/ThemeManager.h"

namespace
{
// The constructor's jassert checks this count against the table.
constexpr int numThemes = 14;

juce::Colour colourOf (std::uint32_t argb) { return juce::Colour (argb); }

// Attribute text as a 32-bit pattern. Read through 64 bits so that both the
// signed form we write and an unsigned form parse without overflow.
std::uint32_t readColour (const juce::XmlElement& xml, const char* name)
{
    // For example, 0xFF0F172A is written as -15788246. Read as 64 bits and cast to 32, it gives
    // 0xFF0F172A again, and the unsigned form 4279179050 does too.
    return (std::uint32_t) xml.getStringAttribute (name).getLargeIntValue();
}
} // namespace

bool isLightTheme (const ThemeColours& theme)
{
    const juce::Colour bg (theme.background);
    // Default's brightest channel is 42, so it is dark. Green Screen's green channel is 177 (about
    // 0.69 of 255), so it counts as light.
    return (float) juce::jmax (bg.getRed(), bg.getGreen(), bg.getBlue()) / 255.0f > 0.5f;
}

ThemeManager::ThemeManager()
{
    // Custom must stay last, because custom() and getCustomIndex() both use the table's back.
    themes = {
        { "Default", 0xFF0F172A, 0xFF0A0F1A, 0xFF22C55E, 0xFF52BA63, 0xFF1E293B },
        { "Midnight", 0xFF0F172A, 0xFF0A0F1A, 0xFF22C55E, 0xFF52BA63, 0xFF1E293B },
        { "Obsidian", 0xFF111111, 0xFF0A0A0A, 0xFFA78BFA, 0xFF8B5CF6, 0xFF222222 },
        { "Deep Ocean", 0xFF0C1929, 0xFF081320, 0xFF38BDF8, 0xFF0EA5E9, 0xFF162640 },
        { "Ember", 0xFF1A0A0A, 0xFF120606, 0xFFF97316, 0xFFEA580C, 0xFF2A1515 },
        { "Slate", 0xFF1E1E2E, 0xFF151520, 0xFF94A3B8, 0xFF64748B, 0xFF2A2A3A },
        { "Sakura", 0xFF1A0F1A, 0xFF130A13, 0xFFF472B6, 0xFFEC4899, 0xFF2A1A2A },
        { "Monochrome", 0xFFF0F0F0, 0xFFDEDEDE, 0xFF222222, 0xFF333333, 0xFFCCCCCC },
        { "Green Screen", 0xFF00B140, 0xFF009930, 0xFFFF2222, 0xFFFF3333, 0xFF00CC4A },
        { "Aero", 0xFFD6EEF8, 0xFFE8F4FC, 0xFF0094D4, 0xFF00B4D8, 0xFFB8DCED },
        { "Crimson", 0xFF1A0808, 0xFF120404, 0xFFDC2626, 0xFFB91C1C, 0xFF2A1010 },
        { "Bubblegum", 0xFF1F0F18, 0xFF170A12, 0xFFF9A8D4, 0xFFF472B6, 0xFF2A1525 },
        { "Arctic", 0xFF081318, 0xFF050E12, 0xFF22D3EE, 0xFF06B6D4, 0xFF0F2030 },
        { "Custom", 0xFF0F172A, 0xFF0A0F1A, 0xFF22C55E, 0xFF52BA63, 0xFF1E293B },
    };
    jassert ((int) themes.size() == numThemes);
}

const ThemeColours& ThemeManager::getTheme (int index) const
{
    // Clamped, so -3 gives Default and 99 gives Custom.
    return themes[(size_t) juce::jlimit (0, getCustomIndex(), index)];
}

void ThemeManager::setCurrentIndex (int index)
{
    // An out-of-range index is ignored and the current choice stays.
    if (index >= 0 && index < (int) themes.size())
        currentIndex = index;
}

void ThemeManager::copyThemeToCustom (int index)
{
    // Custom cannot be copied onto itself. The name is not copied, so Custom keeps its own.
    if (index < 0 || index >= getCustomIndex())
        return;

    const auto& source = themes[(size_t) index];
    auto& target = custom();
    target.background = source.background;
    target.header = source.header;
    target.accent = source.accent;
    target.note = source.note;
    target.grid = source.grid;
}

void ThemeManager::setCustomColour (int slot, std::uint32_t argb)
{
    auto& target = custom();
    switch (slot)
    {
        case 0: target.background = argb; break;
        case 1: target.header = argb; break;
        case 2: target.accent = argb; break;
        case 3: target.note = argb; break;
        case 4: target.grid = argb; break;
        // An unknown slot changes nothing.
        default: break;
    }
}

std::unique_ptr<juce::XmlElement> ThemeManager::createThemeXml() const
{
    auto xml = std::make_unique<juce::XmlElement> ("Theme");
    // Only the Custom colours are written, since the built-in themes never change.
    const auto& c = themes.back();
    // Colours as signed 32-bit values: opaque colours are negative.
    xml->setAttribute ("skinIndex", currentIndex);
    xml->setAttribute ("customBg", (int) c.background);
    xml->setAttribute ("customHeader", (int) c.header);
    xml->setAttribute ("customAccent", (int) c.accent);
    xml->setAttribute ("customNote", (int) c.note);
    xml->setAttribute ("customGrid", (int) c.grid);
    return xml;
}

void ThemeManager::readThemeXml (const juce::XmlElement& theme)
{
    // Parsed as 64 bits, so a huge value is rejected rather than wrapping into range. A missing
    // skinIndex parses as 0 and selects Default.
    const auto index = theme.getStringAttribute ("skinIndex").getLargeIntValue();
    if (index >= 0 && index < (juce::int64) themes.size())
        currentIndex = (int) index;

    // Without a background the element carries no Custom theme at all.
    if (! theme.hasAttribute ("customBg"))
        return;

    auto& target = custom();
    // A colour attribute that is missing leaves that colour as it was.
    const auto readInto = [&theme] (const char* name, std::uint32_t& colour) {
        if (theme.hasAttribute (name))
            colour = readColour (theme, name);
    };
    readInto ("customBg", target.background);
    readInto ("customHeader", target.header);
    readInto ("customAccent", target.accent);
    readInto ("customNote", target.note);
    readInto ("customGrid", target.grid);
}

juce::Colour ThemeManager::getBackgroundColour() const { return colourOf (getCurrentTheme().background); }
juce::Colour ThemeManager::getAccentColour() const { return colourOf (getCurrentTheme().accent); }

juce::Colour ThemeManager::getSurfaceColour() const
{
    const auto bg = getBackgroundColour();
    // Light themes shade darker and dark themes brighter, so surfaces stand off the background
    // either way; raised surfaces shift further than plain ones.
    return isLight() ? bg.darker (0.08f) : bg.brighter (0.08f);
}

juce::Colour ThemeManager::getRaisedSurfaceColour() const
{
    const auto bg = getBackgroundColour();
    return isLight() ? bg.darker (0.18f) : bg.brighter (0.18f);
}

juce::Colour ThemeManager::getPanelColour() const
{
    // Panels are always darker than the background: by 0.05 on light themes and by 0.15 on dark
    // ones.
    return getBackgroundColour().darker (isLight() ? 0.05f : 0.15f);
}

juce::Colour ThemeManager::getBorderColour() const
{
    const auto bg = getBackgroundColour();
    return isLight() ? bg.darker (0.12f) : bg.brighter (0.1f);
}

juce::Colour ThemeManager::getTextColour() const { return colourOf (isLight() ? 0xFF111111 : 0xFFF1F5F9); }
juce::Colour ThemeManager::getSecondaryTextColour() const { return colourOf (isLight() ? 0xFF555555 : 0xFFB0BEC5); }
juce::Colour ThemeManager::getDimTextColour() const { return colourOf (isLight() ? 0xFF777777 : 0xFF8896A4); }
juce::Colour ThemeManager::getNoteColour() const { return colourOf (getCurrentTheme().note); }
juce::Colour ThemeManager::getNoteLightColour() const { return getNoteColour().brighter (0.2f); }

ThemeManager& getThemeManager()
{
    // Created on first use and shared by every caller.
    static ThemeManager manager;
    return manager;
}

namespace
{
const ThemeColours& currentTheme() { return getThemeManager().getCurrentTheme(); }
} // namespace

// The colour is read from the current theme on each call, so a theme change takes effect with no
// notification.
juce::Colour getRollBackground() { return colourOf (currentTheme().background); }


juce::Colour getRollNoteColour() { return colourOf (currentTheme().note); }
