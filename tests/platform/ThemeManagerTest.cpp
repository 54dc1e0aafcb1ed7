/*
 * Checks the theme table: the fourteen themes a fresh ThemeManager holds, the colours it derives
 * for the current theme, edits to the Custom slot, and the Theme XML element it writes and reads
 * back. Most tests build their own ThemeManager, so their edits stay inside the test.
 * ProcessThemeTest instead works on the process-wide table from getThemeManager, which the roll
 * colour functions read, and resets that table before and after each test. The last test checks
 * the fixed green and red button gradients.
 */
#include <gtest/gtest.h>

#include "editor/ButtonPalette.h"
#include "editor/ThemeManager.h"
#include "pianoroll/view/RollColours.h"

namespace
{
// Packs a colour into one ARGB integer, so expectations can be written as hex literals and
// compared with plain equality.
std::uint32_t argb (juce::Colour c) { return c.getARGB(); }

// Linear search by display name that returns -1 when no theme matches. A misspelt name would then
// reach setCurrentIndex as -1, which EditingCustomAndOutOfRangeRequests shows is ignored, so the
// test would quietly go on with the previous theme.
int indexOf (const ThemeManager& themes, const char* name)
{
    for (int i = 0; i < themes.getNumThemes(); ++i)
        if (themes.getTheme (i).name == name)
            return i;
    return -1;
}

// juce::parseXML gives null for malformed text, which is why each caller asserts the result before
// dereferencing it.
std::unique_ptr<juce::XmlElement> parseXml (const char* text)
{
    return juce::parseXML (juce::String (text));
}

// The process-wide table, put back to its first state around each test so
// tests may share one process.
class ProcessThemeTest : public testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    // Copying theme 0 over Custom undoes any setCustomColour edits, and index 0 restores Default
    // as current. A test that edits Custom and then fails therefore cannot leave the shared table
    // changed for the next test.
    static void reset()
    {
        auto& themes = getThemeManager();
        themes.copyThemeToCustom (0);
        themes.setCurrentIndex (0);
    }
};
} // namespace

TEST (ThemeManager, BuiltInThemes)
{
    struct Row { const char* name; std::uint32_t background, header, accent, note, grid; bool light; };
    const Row rows[] = {
        { "Default", 0xFF0F172A, 0xFF0A0F1A, 0xFF22C55E, 0xFF52BA63, 0xFF1E293B, false },
        { "Midnight", 0xFF0F172A, 0xFF0A0F1A, 0xFF22C55E, 0xFF52BA63, 0xFF1E293B, false },
        { "Obsidian", 0xFF111111, 0xFF0A0A0A, 0xFFA78BFA, 0xFF8B5CF6, 0xFF222222, false },
        { "Deep Ocean", 0xFF0C1929, 0xFF081320, 0xFF38BDF8, 0xFF0EA5E9, 0xFF162640, false },
        { "Ember", 0xFF1A0A0A, 0xFF120606, 0xFFF97316, 0xFFEA580C, 0xFF2A1515, false },
        { "Slate", 0xFF1E1E2E, 0xFF151520, 0xFF94A3B8, 0xFF64748B, 0xFF2A2A3A, false },
        { "Sakura", 0xFF1A0F1A, 0xFF130A13, 0xFFF472B6, 0xFFEC4899, 0xFF2A1A2A, false },
        { "Monochrome", 0xFFF0F0F0, 0xFFDEDEDE, 0xFF222222, 0xFF333333, 0xFFCCCCCC, true },
        { "Green Screen", 0xFF00B140, 0xFF009930, 0xFFFF2222, 0xFFFF3333, 0xFF00CC4A, true },
        { "Aero", 0xFFD6EEF8, 0xFFE8F4FC, 0xFF0094D4, 0xFF00B4D8, 0xFFB8DCED, true },
        { "Crimson", 0xFF1A0808, 0xFF120404, 0xFFDC2626, 0xFFB91C1C, 0xFF2A1010, false },
        { "Bubblegum", 0xFF1F0F18, 0xFF170A12, 0xFFF9A8D4, 0xFFF472B6, 0xFF2A1525, false },
        { "Arctic", 0xFF081318, 0xFF050E12, 0xFF22D3EE, 0xFF06B6D4, 0xFF0F2030, false },
        { "Custom", 0xFF0F172A, 0xFF0A0F1A, 0xFF22C55E, 0xFF52BA63, 0xFF1E293B, false },
    };

    // A fresh instance, separate from the process-wide table. Custom (index 13) starts with
    // Default's colours, as the last row shows.
    const ThemeManager themes;
    ASSERT_EQ (themes.getNumThemes(), 14);
    EXPECT_EQ (themes.getCustomIndex(), 13);
    EXPECT_EQ (themes.getCurrentIndex(), 0);

    // Green Screen's background 0xFF00B140 has a green channel of 0xB1 (177), so it counts as
    // light even though its red channel is 0.
    for (int i = 0; i < 14; ++i)
    {
        const auto& t = themes.getTheme (i);
        const auto& r = rows[i];
        EXPECT_EQ (t.name, r.name);
        EXPECT_EQ (t.background, r.background) << r.name;
        EXPECT_EQ (t.header, r.header) << r.name;
        EXPECT_EQ (t.accent, r.accent) << r.name;
        EXPECT_EQ (t.note, r.note) << r.name;
        EXPECT_EQ (t.grid, r.grid) << r.name;
        EXPECT_EQ (isLightTheme (t), r.light) << r.name;
    }

    // The light test's edge: a brightest channel of 128 is light, 127 dark.
    EXPECT_TRUE (isLightTheme ({ "", 0xFF008000 }));
    EXPECT_FALSE (isLightTheme ({ "", 0xFF7F7F7F }));
}

TEST (ThemeManager, DerivedColoursOfDarkAndLightThemes)
{
    ThemeManager themes;

    // Default (dark).
    EXPECT_EQ (argb (themes.getBackgroundColour()), 0xFF0F172Au);
    EXPECT_EQ (argb (themes.getAccentColour()), 0xFF22C55Eu);
    // On a dark theme the surface shades are lighter than the background; on the light Monochrome
    // theme below they are darker than its 0xF0F0F0 background.
    EXPECT_EQ (argb (themes.getSurfaceColour()), 0xFF202839u);
    EXPECT_EQ (argb (themes.getRaisedSurfaceColour()), 0xFF333A4Au);
    EXPECT_EQ (argb (themes.getPanelColour()), 0xFF0D1424u);
    EXPECT_EQ (argb (themes.getBorderColour()), 0xFF242C3Du);
    EXPECT_EQ (argb (themes.getTextColour()), 0xFFF1F5F9u);
    EXPECT_EQ (argb (themes.getSecondaryTextColour()), 0xFFB0BEC5u);
    EXPECT_EQ (argb (themes.getDimTextColour()), 0xFF8896A4u);
    EXPECT_EQ (argb (themes.getNoteColour()), 0xFF52BA63u);
    EXPECT_EQ (argb (themes.getNoteLightColour()), 0xFF6EC57Du);

    // Monochrome (light): shades go darker, text dark.
    themes.setCurrentIndex (indexOf (themes, "Monochrome"));
    EXPECT_EQ (argb (themes.getSurfaceColour()), 0xFFDEDEDEu);
    EXPECT_EQ (argb (themes.getRaisedSurfaceColour()), 0xFFCBCBCBu);
    EXPECT_EQ (argb (themes.getPanelColour()), 0xFFE4E4E4u);
    EXPECT_EQ (argb (themes.getBorderColour()), 0xFFD6D6D6u);
    EXPECT_EQ (argb (themes.getTextColour()), 0xFF111111u);
    EXPECT_EQ (argb (themes.getSecondaryTextColour()), 0xFF555555u);
    EXPECT_EQ (argb (themes.getDimTextColour()), 0xFF777777u);

    // Green Screen is light through its green channel alone.
    themes.setCurrentIndex (indexOf (themes, "Green Screen"));
    EXPECT_EQ (argb (themes.getTextColour()), 0xFF111111u);
}

TEST_F (ProcessThemeTest, RollColoursFollowTheCurrentTheme)
{
    EXPECT_EQ (argb (getRollBackground()), 0xFF0F172Au);
    EXPECT_EQ (argb (getRollNoteColour()), 0xFF52BA63u);
    // The shades the roll paints with.
    const RollColours roll (getThemeManager());
    EXPECT_EQ (argb (roll.gridShade()), 0xFF3B4454u);
    EXPECT_EQ (argb (roll.gridLight()), 0xFF58606Du);
    EXPECT_EQ (argb (roll.noteLight()), 0xFF6EC57Du);
    EXPECT_EQ (argb (roll.noteGlow()), 0xF28BD197u);

    // A change needs no notification: the next call sees it.
    auto& themes = getThemeManager();
    // The edit goes to Custom while Custom is current, so the roll's note colour changes at once.
    // Slot 3 is the note colour, as the slot order checked in EditingCustomAndOutOfRangeRequests
    // shows.
    themes.setCurrentIndex (themes.getCustomIndex());
    themes.setCustomColour (3, 0xFF102030);
    EXPECT_EQ (argb (getRollNoteColour()), 0xFF102030u);
}

TEST (ThemeManager, EditingCustomAndOutOfRangeRequests)
{
    ThemeManager themes;
    const auto custom = themes.getCustomIndex();
    const auto ember = indexOf (themes, "Ember");

    // Index 14 is one past the last theme and -1 is before the first; both requests are ignored,
    // so Default stays current.
    themes.setCurrentIndex (14);
    themes.setCurrentIndex (-1);
    EXPECT_EQ (themes.getCurrentIndex(), 0);

    // Copying a built-in theme into Custom takes its colours but keeps the name "Custom".
    themes.copyThemeToCustom (ember);
    EXPECT_EQ (themes.getTheme (custom).name, "Custom");
    EXPECT_EQ (themes.getTheme (custom).accent, 0xFFF97316u);

    // Copying Custom onto itself, or from an out-of-range index, leaves Custom as the Ember copy,
    // so its background stays Ember's 0xFF1A0A0A.
    for (int index : { custom, -1, 99 })
    {
        themes.copyThemeToCustom (index);
        EXPECT_EQ (themes.getTheme (custom).background, 0xFF1A0A0Au) << index;
    }

    // Slots 0 to 4 map to background, header, accent, note and grid, in that order. Slots 5 and -1
    // fall outside that range and change nothing.
    const std::uint32_t slots[] = { 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005 };
    for (int slot = 0; slot < 5; ++slot)
        themes.setCustomColour (slot, slots[slot]);
    themes.setCustomColour (5, 0xFFFFFFFF);
    themes.setCustomColour (-1, 0xFFFFFFFF);

    const auto& c = themes.getTheme (custom);
    EXPECT_EQ (c.background, slots[0]);
    EXPECT_EQ (c.header, slots[1]);
    EXPECT_EQ (c.accent, slots[2]);
    EXPECT_EQ (c.note, slots[3]);
    EXPECT_EQ (c.grid, slots[4]);

    // Going back to a built-in theme keeps the edited Custom colours for later.
    themes.setCurrentIndex (custom);
    themes.setCurrentIndex (0);
    EXPECT_EQ (themes.getTheme (custom).note, slots[3]);
    EXPECT_EQ (themes.getTheme (0).note, 0xFF52BA63u);
}

TEST (ThemeManager, ThemeElementIsWrittenAsSignedIntegers)
{
    ThemeManager themes;
    themes.setCurrentIndex (5);
    // Index 5 is Slate, and Custom still holds Default's colours apart from the grid set here.
    // Worked example: Default's background 0xFF0F172A is read as a signed 32-bit integer, which
    // gives 0xFF0F172A − 2^32 = −15788246. The grid 0x00000010 has its top bit clear, so it is
    // written as 16.
    themes.setCustomColour (4, 0x00000010);   // transparent: positive

    const auto xml = themes.createThemeXml();
    EXPECT_EQ (xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<Theme skinIndex=\"5\" customBg=\"-15788246\" customHeader=\"-16117990\" "
               "customAccent=\"-14498466\" customNote=\"-11355549\" customGrid=\"16\"/>");

    // Reading into a fresh manager restores the current index and the Custom colours: the grid
    // comes back as 0x10, and the negative background comes back as 0xFF0F172A.
    ThemeManager restored;
    restored.readThemeXml (*xml);
    EXPECT_EQ (restored.getCurrentIndex(), 5);
    EXPECT_EQ (restored.getTheme (13).grid, 0x10u);
    EXPECT_EQ (restored.getTheme (13).background, 0xFF0F172Au);
}

TEST (ThemeManager, ThemeElementReading)
{
    struct Case
    {
        const char* xml;
        int expectedIndex;
        std::uint32_t background, header, note;
    };

    // The table starts each case at Ember with Custom = Default's colours.
    const Case cases[] = {
        { R"(<Theme skinIndex="13" customBg="-16777216" customHeader="-1" customAccent="-2" customNote="-3" customGrid="-4"/>)",
          13, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFD },
        { R"(<Theme skinIndex="20" customBg="-16777216"/>)", 4, 0xFF000000, 0xFF0A0F1A, 0xFF52BA63 },
        { R"(<Theme skinIndex="-1" customBg="-16777216"/>)", 4, 0xFF000000, 0xFF0A0F1A, 0xFF52BA63 },
        { R"(<Theme skinIndex="2" customHeader="-1" customNote="-1"/>)", 2, 0xFF0F172A, 0xFF0A0F1A, 0xFF52BA63 },
        { R"(<Theme customBg="4278190080" customNote="bad"/>)", 0, 0xFF000000, 0xFF0A0F1A, 0 },
        { R"(<Theme skinIndex="99999999999" customBg="-16777216"/>)", 4, 0xFF000000, 0xFF0A0F1A, 0xFF52BA63 },
    };

    for (const auto& c : cases)
    {
        ThemeManager themes;
        themes.setCurrentIndex (4);
        const auto xml = parseXml (c.xml);
        ASSERT_NE (xml, nullptr) << c.xml;
        themes.readThemeXml (*xml);

        const auto& custom = themes.getTheme (13);
        EXPECT_EQ (themes.getCurrentIndex(), c.expectedIndex) << c.xml;
        EXPECT_EQ (custom.background, c.background) << c.xml;
        EXPECT_EQ (custom.header, c.header) << c.xml;
        EXPECT_EQ (custom.note, c.note) << c.xml;
    }
}

TEST (ButtonPalette, GreenAndRed)
{
    const auto green = makeGreenButtonGradient();
    EXPECT_EQ (argb (green.lip), 0xFF2C864Du);
    EXPECT_EQ (argb (green.outline), 0x664ADE80u);
    EXPECT_EQ (argb (green.outlineHighlighted), 0xA64ADE80u);
    EXPECT_EQ (argb (green.text), 0xFFE2E8F0u);
    EXPECT_EQ (argb (green.textHighlighted), 0xFFE2E8F0u);

    const auto red = makeRedButtonGradient();
    EXPECT_EQ (argb (red.lip), 0xFF902929u);
    EXPECT_EQ (argb (red.outline), 0x66EF4444u);
    EXPECT_EQ (argb (red.outlineHighlighted), 0xA6EF4444u);
    EXPECT_EQ (argb (red.text), 0xFFE2E8F0u);

    // The faces are the base colour's translucent forms blended towards the
    // panels' slate 0xFF1A2235: more opaque, and closer to slate, further down.
    // (Premultiplied 8-bit blending, so each channel may sit one step off an
    // exact floating-point blend.)
    EXPECT_EQ (argb (green.fillTop), 0x9C255347u);
    EXPECT_EQ (argb (green.fillBottom), 0x9C1F353Cu);
    EXPECT_EQ (argb (red.fillTop), 0x9C512A37u);
    EXPECT_EQ (argb (red.fillBottom), 0x9C312535u);
}
