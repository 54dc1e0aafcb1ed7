/*
 * Paints the DESIGN panel and tells the layers beneath which part of the roll it hides.
 * paintDesignPanelLayer lays the panel out from the roll's size, the number of themes and whether
 * a custom colour slot is chosen. It then veils everything outside the panel's box and blits the
 * chrome from a CachedOverlay, keyed by a hash of every value the chrome reads. Last, it draws the
 * sliders afresh on each call. getDesignPanelCover repeats the same layout call with the same
 * arguments, so the area the lower layers skip matches the black cover that the chrome paints.
 */
#include "pianoroll/view/DesignPanelLayer.h"

#include "editor/Fonts.h"
#include "editor/ThemeManager.h"
#include "pianoroll/model/DesignPanelLayout.h"
#include "pianoroll/model/DesignSwatches.h"
#include "pianoroll/view/CachedOverlay.h"
#include "pianoroll/view/ColourBars.h"

namespace
{
const juce::Colour caption (0xffb0bec5u);
const juce::Colour heading (0xffcbd5e1u);
// Filled both outside the panel's box, by paintDesignPanelLayer, and inside it, by the cached
// chrome, so the two halves of the veil meet without a seam.
const juce::Colour veil (0xcc000000u);

void paintTile (juce::Graphics& g, juce::Rectangle<float> tile, const ThemeColours& theme, bool current)
{
    g.setColour (juce::Colour (theme.background));
    g.fillRoundedRectangle (tile, 6.0f);
    g.setColour (juce::Colour (theme.accent));
    g.fillRoundedRectangle (tile.getX() + 4.0f, tile.getY() + 48.0f, tile.getWidth() - 8.0f, 3.0f, 2.0f);
    g.setColour (juce::Colour (theme.note));
    g.fillRoundedRectangle (tile.getX() + 4.0f, tile.getY() + 4.0f, 20.0f, 5.0f, 1.5f);
    g.setColour (juce::Colour (theme.grid));
    g.drawLine (tile.getX() + 4.0f, tile.getY() + 16.0f, tile.getRight() - 4.0f, tile.getY() + 16.0f, 1.0f);
    // The name sits between the grid line and the accent bar, dark on the
    // light themes' tiles.
    g.setFont (makeRegularFont (10.0f));
    g.setColour (isLightTheme (theme) ? juce::Colour (0xe6111111u) : juce::Colours::white.withAlpha (0.9f));
    g.drawText (theme.name, juce::Rectangle<float> (tile.getX(), tile.getY() + 22.0f, tile.getWidth(), 20.0f),
                juce::Justification::centred, false);
    // jmax keeps the outline's width at zero or more when a tile is narrower than 2 px.
    const juce::Rectangle<float> outline (tile.getX() + 1.0f, tile.getY() + 1.0f, juce::jmax (0.0f, tile.getWidth() - 2.0f), 58.0f);
    g.setColour (current ? juce::Colour (theme.accent).withAlpha (0.9f) : juce::Colour (0x25ffffffu));
    g.drawRoundedRectangle (outline, 6.0f, current ? 2.0f : 0.8f);
}

// The five theme colours are indexed by swatch, so at most five swatch rectangles and captions are
// read. A slot below zero matches no k, so then no swatch is highlighted. Captions are black on
// swatches brighter than 0.5 and white otherwise, both at 60 % alpha.
void paintCustomSwatches (juce::Graphics& g, const DesignPanelLayout& l, const ThemeColours& theme, int slot)
{
    const std::uint32_t colours[] = { theme.background, theme.header, theme.accent, theme.note, theme.grid };
    for (size_t k = 0; k < l.customSwatches.size(); ++k)
    {
        const auto r = l.customSwatches[k];
        const juce::Colour colour (colours[k]);
        g.setColour (colour);
        g.fillRoundedRectangle (r, 3.0f);
        g.setColour (slot == (int) k ? juce::Colours::white : juce::Colour (0x40ffffffu));
        g.drawRoundedRectangle (r, 3.0f, slot == (int) k ? 1.5f : 0.6f);
        g.setFont (makeBoldFont (9.0f));
        g.setColour ((colour.getBrightness() > 0.5f ? juce::Colours::black : juce::Colours::white).withAlpha (0.6f));
        g.drawText (designSwatches::customSlotCaptions[k], r, juce::Justification::centred, false);
    }
}

// Index 2 is Point Size: values below 0.5 read "Off", and others are truncated to whole pixels, so
// 7.8 gives "7px". Every other slider shows a truncated percentage, so 0.456 gives "45%".
juce::String sliderText (int index, float v)
{
    if (index == 2)
        return v < 0.5f ? juce::String ("Off") : juce::String ((int) v) + "px";
    return juce::String ((int) (v * 100.0f)) + "%";
}

void paintSwitch (juce::Graphics& g, float left, float y, bool on)
{
    // The 38 px track starts at left + 382 and so ends at left + 420, the right edge of the 420 px
    // content width. Its 20 px height starts 1 px above y.
    const juce::Rectangle<float> track (left + 382.0f, y - 1.0f, 38.0f, 20.0f);
    g.setColour (juce::Colour (on ? 0xff22c55eu : 0xff334155u));
    g.fillRoundedRectangle (track, 10.0f);
    g.setColour (juce::Colour (on ? 0xff15803du : 0xff475569u));
    g.drawRoundedRectangle (track, 10.0f, 0.8f);
    g.setColour (juce::Colours::white);
    // The 7 px knob is centred at y + 9, the track's middle. Its centre sits at left + 392 when
    // off and at left + 410 when on, 10 px inside either end of the track.
    g.fillEllipse ((on ? left + 410.0f : left + 392.0f) - 7.0f, y + 9.0f - 7.0f, 14.0f, 14.0f);
}

void paintSwitchRow (juce::Graphics& g, float left, float y, const char* name, float nameWidth, const char* note, bool on)
{
    g.setFont (makeRegularFont (13.0f));
    g.setColour (caption);
    g.drawText (name, juce::Rectangle<float> (left, y, nameWidth, 16.0f), juce::Justification::centredLeft, false);
    g.setFont (makeRegularFont (11.0f));
    g.setColour (juce::Colour (0xff64748bu));
    // Names wider than 100 px push the note to left + 120 with a 180 px width, so it ends at left
    // + 300. Narrower names put it at left + 68 with 190 px, so it ends at left + 258.
    const auto noteLeft = nameWidth > 100.0f ? left + 120.0f : left + 68.0f;
    g.drawText (note, juce::Rectangle<float> (noteLeft, y, nameWidth > 100.0f ? 180.0f : 190.0f, 16.0f),
                juce::Justification::centredLeft, false);
    paintSwitch (g, left, y, on);
}

void paintHeading (juce::Graphics& g, const char* text, float left, float y, float width)
{
    g.setFont (makeBoldFont (14.0f));
    g.setColour (heading);
    g.drawText (text, juce::Rectangle<float> (left, y, width, 18.0f), juce::Justification::centredLeft, false);
}
// One slider row: caption and value over a thin track with a round knob.
juce::Rectangle<float> paintDesignSlider (juce::Graphics& g, float x, float y, float width, const juce::String& name,
                                          const juce::String& valueText, float fraction)
{
    const juce::Rectangle<float> row (x, y, width, 16.0f);
    g.setFont (makeRegularFont (13.0f));
    g.setColour (caption);
    g.drawText (name, row, juce::Justification::centredLeft, false);
    g.setFont (makeBoldFont (12.0f));
    g.setColour (juce::Colours::white);
    g.drawText (valueText, row, juce::Justification::centredRight, false);
    g.setColour (juce::Colour (0x44ffffffu));
    g.fillRoundedRectangle (x, y + 18.0f, width, 3.0f, 1.5f);
    // The knob is centred on x + width × fraction: a fraction of 0.5 on a 400 px row puts it at x
    // + 200. Vertically it spans y + 13 to y + 25, around the track at y + 18; the returned 26 px
    // row covers both.
    const juce::Rectangle<float> knob (x + width * fraction - 6.0f, y + 13.0f, 12.0f, 12.0f);
    g.setColour (juce::Colour (0xff22c55eu));
    g.fillEllipse (knob);
    g.setColour (juce::Colour (0xff15803du));
    g.drawEllipse (knob, 0.8f);
    return { x, y, width, 26.0f };
}

// Everything of the panel but its sliders: the veil over the panel's box,
// the panel, its tiles, swatches, bars, playhead colours and switches. The
// roll is not painted under the panel's cover, which starts from black: the
// veil and the panel together let less than a fortieth of the roll through.
void paintPanelChrome (juce::Graphics& g, const DesignPanelLayout& l, const ThemeManager& themes,
                       const DesignPanelState& state, const RollDesign& look, juce::Rectangle<int> box)
{
    const auto left = l.contentLeft();
    // The cover is made opaque black first, because the roll is not painted beneath it.
    g.setColour (juce::Colours::black);
    g.fillRectList (l.cover());
    g.setColour (veil);
    g.fillRect (box);
    g.setColour (juce::Colour (0xe0101828u));
    g.fillRoundedRectangle (l.panel, 12.0f);
    g.setColour (juce::Colour (0x40ffffffu));
    g.drawRoundedRectangle (l.panel, 12.0f, 1.0f);

    g.setFont (makeBoldFont (18.0f));
    g.setColour (juce::Colours::white);
    g.drawText ("DESIGN", l.panel.withHeight (42.0f), juce::Justification::centred, false);
    g.setColour (juce::Colour (0xaaffffffu));
    g.drawText ("X", l.close, juce::Justification::centred, false);

    for (size_t i = 0; i < l.tiles.size(); ++i)
        paintTile (g, l.tiles[i], themes.getTheme ((int) i), (int) i == themes.getCurrentIndex());
    g.setColour (juce::Colour (0x20ffffffu));
    g.fillRect (left, l.themeSeparatorY, 420.0f, 1.0f);

    paintHeading (g, "Custom Colors", left, l.customHeadingY, 140.0f);
    paintCustomSwatches (g, l, themes.getCurrentTheme(), state.customColourSlot);
    if (l.barsShown)
    {
        ColourBarsContext bars { g, left, l.bars[0].getY(), 420.0f, 14.0f, state.customHue, state.customSaturation,
                                 state.customBrightness };
        // The rectangle each bar call is given is not read afterwards.
        juce::Rectangle<float> ignored;
        paintHueBar (bars, ignored, state.customHue);
        paintSaturationBar (bars, ignored, state.customSaturation);
        paintBrightnessBar (bars, ignored, state.customBrightness);
    }

    g.setColour (juce::Colour (0x20ffffffu));
    g.fillRect (left, l.layoutSeparatorY, 420.0f, 1.0f);
    paintHeading (g, "Layout", left, l.layoutSeparatorY + 10.0f, 80.0f);

    g.setFont (makeRegularFont (13.0f));
    g.setColour (caption);
    g.drawText ("Playhead Color", juce::Rectangle<float> (left, l.playheadRowY, 120.0f, 16.0f), juce::Justification::centredLeft, false);
    for (size_t j = 0; j < l.playheadSwatches.size(); ++j)
    {
        g.setColour (juce::Colour (designSwatches::playhead[j]));
        g.fillRoundedRectangle (l.playheadSwatches[j], 2.0f);
        // Only a swatch equal to the design's playhead colour is outlined; if none is equal, none
        // is.
        if (designSwatches::playhead[j] == look.playheadColour)
        {
            g.setColour (juce::Colours::white.withAlpha (230.0f / 255.0f));
            g.drawRoundedRectangle (l.playheadSwatches[j], 2.0f, 1.2f);
        }
    }

    paintSwitchRow (g, left, l.cleanUiRowY, "Clean UI", 70.0f, "Hide labels & baselines", look.cleanUi);
    paintSwitchRow (g, left, l.flatRowY, "Flat Background", 120.0f, "Uniform row colors", look.flatBackground);
}

// Hashes every input paintPanelChrome reads, so any change to them gives a new key and the chrome
// is painted again. The Custom theme is added whole because its tile shows its colours, which the
// H, S and B bars edit. The current theme feeds the custom swatches. The slider values are left
// out, since paintSliders draws them outside the cache, so a slider drag keeps the key the same.
std::uint64_t chromeKey (const DesignPanelLayout& l, const ThemeManager& themes, const DesignPanelState& state,
                         const RollDesign& look)
{
    OverlayKey key;
    key.add (l.panel).add (themes.getCurrentIndex()).add (themes.getNumThemes()).add (state.customColourSlot);
    key.add (themes.getTheme (themes.getCustomIndex()));
    key.add (themes.getCurrentTheme());
    key.add (state.customHue).add (state.customSaturation).add (state.customBrightness);
    key.add ((std::uint64_t) look.playheadColour).add (look.cleanUi).add (look.flatBackground);
    return key.value();
}

void paintSliders (juce::Graphics& g, const DesignPanelLayout& l, const RollDesign& look)
{
    const std::pair<const char*, float> sliders[] = { { "Grid Opacity", look.gridOpacity },
                                                      { "Note Thickness", look.noteWidthFactor },
                                                      { "Point Size", look.pitchPointSize },
                                                      { "Playhead Opacity", look.playheadOpacity } };
    // Each fraction maps a value onto the track. Note Thickness maps 0.1–2.0 to 0–1, so 1.05 gives
    // 0.5; Point Size maps 0–24, so 12 gives 0.5. The jlimit call below pins any value outside
    // these ranges to the track's end.
    const float fractions[] = { look.gridOpacity, (look.noteWidthFactor - 0.1f) / 1.9f, look.pitchPointSize / 24.0f,
                                look.playheadOpacity };
    // The name, value and fraction arrays have four entries each, so at most four slider
    // rectangles are read.
    for (size_t s = 0; s < l.sliders.size(); ++s)
        paintDesignSlider (g, l.sliders[s].getX(), l.sliders[s].getY(), l.sliders[s].getWidth(), sliders[s].first,
                           sliderText ((int) s, sliders[s].second), juce::jlimit (0.0f, 1.0f, fractions[s]));
}
} // namespace

// A slider drag repaints the roll at every step; the panel's chrome, which
// the drag does not change, is blitted from its cache, and only the sliders
// are drawn again.
void paintDesignPanelLayer (juce::Graphics& g, const RollPaintContext& context, CachedOverlay& cache)
{
    // A closed panel paints nothing, matching the empty cover below.
    if (! context.model.panels.designPanelOpen)
        return;
    const auto& themes = context.theme;
    const auto& state = context.model.panels.design;
    const auto& look = context.model.design;
    // These arguments must stay the same as in getDesignPanelCover, or the cover the lower layers
    // skip would differ from the one painted black.
    const auto l = layoutDesignPanel (context.geometry.getWidth(), context.geometry.getHeight(), themes.getNumThemes(),
                                      state.customColourSlot >= 0);
    const auto box = l.panel.getSmallestIntegerContainer();
    {
        // The veil outside the panel's box; the cached chrome carries it inside.
        const juce::Graphics::ScopedSaveState saved (g);
        // The box is excluded because the cached chrome fills it with the veil itself. Veiling it
        // here as well would stack the alpha and darken the panel's surroundings inside the box.
        g.excludeClipRegion (box);
        g.fillAll (veil);
    }
    // The lambda captures the layout, themes, state and look by reference, so they must outlive
    // this call; the chrome is painted through it into the cache's own Graphics.
    cache.draw (g, box, chromeKey (l, themes, state, look),
                [&] (juce::Graphics& into) { paintPanelChrome (into, l, themes, state, look, box); }, l.cover());
    // Drawn after the cached chrome so they sit on top of it, fresh on every repaint during a
    // drag.
    paintSliders (g, l, look);
}

juce::RectangleList<int> getDesignPanelCover (const RollPaintContext& context)
{
    if (! context.model.panels.designPanelOpen)
        return {};
    return layoutDesignPanel (context.geometry.getWidth(), context.geometry.getHeight(), context.theme.getNumThemes(),
                              context.model.panels.design.customColourSlot >= 0)
        .cover();
}
