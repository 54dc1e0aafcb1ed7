/*
 * Paints the quick-start help card while it is open: a glow, a themed panel, the title and close
 * glyph, the tab strip, two columns of hint rows and the startup check box. The rows are built
 * from the selected tab, the current key bindings and the right-click mode. The card's size and
 * place come from the help button's rectangle, the roll's width and the number of rows. Painting
 * goes through a cached overlay keyed by what the pixels depend on, and the card's rectangle is
 * published for presses only while the card is open.
 */
#include "pianoroll/view/QuickStartLayer.h"

#include "editor/Fonts.h"
#include "editor/ThemeManager.h"
#include "pianoroll/model/QuickStartLayout.h"
#include "pianoroll/model/QuickStartRows.h"
#include "pianoroll/view/CachedOverlay.h"
#include "settings/AppSettings.h"
#include "settings/KeyBindings.h"

namespace
{
using Rect = juce::Rectangle<float>;
using J = juce::Justification;

struct CardColours
{
    // Snapshots the theme's colours once, so all the helpers of one paint use the same set.
    explicit CardColours (const ThemeManager& theme)
        : accent (theme.getCurrentTheme().accent), text (theme.getTextColour()),
          secondary (theme.getSecondaryTextColour()), dim (theme.getDimTextColour()),
          panel (theme.getPanelColour()), surface (theme.getSurfaceColour()), raised (theme.getRaisedSurfaceColour())
    {
    }

    juce::Colour accent, text, secondary, dim, panel, surface, raised;
};

void paintTabs (juce::Graphics& g, Rect card, const CardColours& c)
{
    const auto selectedTab = getQuickStartTab();
    // Unselected tabs darken the surface colour per channel and truncate, so 120 becomes 99.
    const juce::Colour unselectedFill ((juce::uint8) (c.surface.getRed() * 0.8333333f), (juce::uint8) (c.surface.getGreen() * 0.8333333f),
                                       (juce::uint8) (c.surface.getBlue() * 0.8333333f), c.surface.getAlpha());
    g.setFont (makeBoldFont (9.5f));
    for (int j = 0; j < quickStartTabCount; ++j)
    {
        const auto r = quickStartTab (card, j);
        const bool selected = j == selectedTab;
        // The selected tab gets a faint accent fill, an accent border and full text colour; the
        // others get a faint outline and secondary text.
        g.setColour (selected ? c.accent.withAlpha ((juce::uint8) 56) : unselectedFill);
        g.fillRoundedRectangle (r, 10.0f);
        g.setColour (selected ? c.accent : c.text.withAlpha ((juce::uint8) 23));
        g.drawRoundedRectangle (r, 10.0f, selected ? 1.0f : 0.8f);
        g.setColour (selected ? c.text : c.secondary);
        g.drawText (quickStartTabName (j), r, J::centred, false);
    }
}

void paintRows (juce::Graphics& g, Rect card, const juce::StringArray& rows, const CardColours& c)
{
    const auto column = (card.getWidth() - 48.0f) / 2.0f;
    g.setFont (makeRegularFont (12.0f));
    for (int k = 0; k < rows.size(); ++k)
    {
        // Rows alternate between the left and right columns and move down 26 pixels every two
        // rows, starting 74 pixels below the card's top: row 3 lands in the right column at top +
        // 100.
        const auto x = card.getX() + 24.0f + (float) (k % 2) * column;
        const auto y = card.getY() + 74.0f + 26.0f * (float) (k / 2);
        g.setColour (c.accent.withAlpha ((juce::uint8) 166));
        g.fillEllipse (x, y + 5.0f, 5.0f, 5.0f);
        g.setColour (c.text.withAlpha ((juce::uint8) 230));
        g.drawText (rows[k], Rect (x + 11.0f, y, column - 14.0f, 20.0f), J::centredLeft, true);
    }
}

void paintStartupBox (juce::Graphics& g, Rect card, const CardColours& c, bool on)
{
    g.setColour (c.text.withAlpha ((juce::uint8) 15));
    // A hairline 32 pixels above the card's bottom separates the rows from the check box line.
    g.fillRect (Rect (card.getX() + 16.0f, card.getBottom() - 32.0f, card.getWidth() - 32.0f, 1.0f));
    const Rect tick (card.getX() + 22.0f, card.getBottom() - 21.5f, 11.0f, 11.0f);
    g.setColour (on ? c.accent : c.raised);
    g.fillRoundedRectangle (tick, 2.0f);
    g.setColour (c.text.withAlpha ((juce::uint8) 36));
    g.drawRoundedRectangle (tick, 2.0f, 0.6f);
    if (on)
    {
        g.setColour (c.text);
        g.setFont (makeBoldFont (8.5f));
        g.drawText (juce::String::charToString ((juce::juce_wchar) 0x2713), tick, J::centred, false);
    }
    g.setColour (c.secondary);
    g.setFont (makeRegularFont (9.5f));
    g.drawText ("Show on startup", Rect (card.getX() + 38.0f, card.getBottom() - 21.5f, 100.0f, 11.0f), J::centredLeft, false);
}

void paintCard (juce::Graphics& g, Rect card, const juce::StringArray& rows, const CardColours& c, bool showOnStartup)
{
    g.setColour (c.accent.withAlpha (0.05f));
    // The glow reaches 4 pixels outside the card, which is why the caller expands the drawing area
    // by the same amount.
    g.fillRoundedRectangle (card.expanded (4.0f), 14.0f);
    g.setColour (c.panel.withAlpha (0.91f));
    g.fillRoundedRectangle (card, 12.0f);
    g.setColour (c.text.withAlpha (0.07f));
    g.drawRoundedRectangle (card, 12.0f, 1.0f);

    g.setColour (c.text.withAlpha ((juce::uint8) 242));
    g.setFont (makeBoldFont (14.0f));
    g.drawText ("Help", Rect (card.getX() + 16.0f, card.getY() + 10.0f, card.getWidth() - 60.0f, 20.0f), J::centredLeft, false);
    g.setColour (c.dim);
    g.setFont (makeBoldFont (13.0f));
    g.drawText (juce::String::charToString ((juce::juce_wchar) 0x2715), quickStartCloseBox (card), J::centred, false);

    paintTabs (g, card, c);
    paintRows (g, card, rows, c);
    paintStartupBox (g, card, c, showOnStartup);
}
} // namespace

void paintQuickStartLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls)
{
    // Reset first, so a closed card publishes an empty rectangle.
    controls.quickStartCardBounds = {};
    if (! context.model.panels.quickStartOpen)
        return;
    const auto& settings = getAppSettings();
    const auto rows = buildQuickStartRows (getQuickStartTab(), getKeyBindings(), settings.getRightClickMode());
    const auto card = quickStartCardBounds (controls.helpButtonBounds, context.geometry.getWidth(), rows.size());
    const CardColours c (context.theme);
    const auto showOnStartup = settings.getShowQuickStartOnOpen();

    // The card stays open while the sketch plays and the roll repaints every
    // frame; its text changes only with a tab, a binding or the theme.
    OverlayKey key;
    // The rows themselves also go into the key, which covers changes of binding and of right-click
    // mode.
    key.add (card).add (getQuickStartTab()).add (showOnStartup).add (context.theme.getCurrentTheme());
    for (const auto& row : rows)
        key.add (row);
    // The drawn area is the card grown by 4 pixels to take in the glow, then rounded out to whole
    // pixels.
    controls.quickStartCard.draw (g, card.expanded (4.0f).getSmallestIntegerContainer(), key.value(),
                                  [&] (juce::Graphics& into) { paintCard (into, card, rows, c, showOnStartup); });
    // Published after painting, so presses are tested against the card just drawn.
    controls.quickStartCardBounds = card;
}
