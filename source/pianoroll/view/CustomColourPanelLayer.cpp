/*
 * Paints the custom colour panel while its state is open. It finds the note being edited by id,
 * builds a CustomColourLayoutInput from the roll size, the gradient and naming flags, the note's
 * point colour flag and the number of saved designs, and lets layoutCustomColours decide which
 * rectangles exist. It then draws the panel and title, the picker, the mode buttons, the top and
 * bottom buttons, the preview and hex code, the presets, the note's thickness and point colour
 * controls, and the saved designs, with Cancel and Apply last. The painters draw the conditional
 * parts only when the layout shows them: the top and bottom buttons when topBottomShown, the point
 * swatches when pointSwatchesShown, and the "No saved designs" text when placeholder is not empty.
 * paintGlossyButton is outside the anonymous namespace, so it is reachable from elsewhere.
 */
#include "pianoroll/view/CustomColourPanelLayer.h"

#include <algorithm>

#include "editor/Fonts.h"
#include "editor/ThemeManager.h"
#include "pianoroll/model/CustomColourLayout.h"
#include "pianoroll/model/DesignSwatches.h"

namespace
{
using State = CustomColourState;

// Multiplies red, green and blue by factor and forces full opacity; a factor below 1 gives a
// darker shade of the same hue, as the glossy button's rim and face use.
juce::Colour scaled (juce::Colour c, float factor)
{
    return juce::Colour::fromFloatRGBA (c.getFloatRed() * factor, c.getFloatGreen() * factor, c.getFloatBlue() * factor, 1.0f);
}

// Keeps 0.7142857 of each channel's distance from 255, so 255 stays 255 and dark channels rise the
// most; 0 becomes 255 − 182.1 = 72 after truncation.
juce::Colour towardWhite (juce::Colour c)
{
    const auto lift = [] (juce::uint8 v) { return (juce::uint8) (255 - (255 - v) * 0.7142857); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()));
}

// Paints the picker square as 85 columns, each 2 px wide. Each column is a vertical gradient at
// the current hue, from full brightness at the top to black at the bottom, with a saturation of i
// / 170. The hue bar is 85 strips of 2 px with a hue of j / 170, from top to bottom. Both
// therefore assume a 170 px extent.
void paintPicker (juce::Graphics& g, const CustomColourLayout& l, const State& s)
{
    const auto sq = l.square;
    // i runs 0, 2, … 168, which is 85 columns that together cover 0 to 170.
    for (int i = 0; i <= 168; i += 2)
    {
        const auto sat = (float) i / 170.0f;
        g.setGradientFill (juce::ColourGradient (juce::Colour::fromHSV (s.hue, sat, 1.0f, 1.0f), 0.0f, sq.getY(),
                                                 juce::Colour::fromHSV (s.hue, sat, 0.0f, 1.0f), 0.0f, sq.getBottom(), false));
        g.fillRect (sq.getX() + (float) i, sq.getY(), 2.0f, sq.getHeight());
    }
    g.setColour (juce::Colour (0xff1e293bu));
    g.drawRoundedRectangle (sq, 4.0f, 1.0f);
    // The marker is at saturation × 170 across and (1 − brightness) × 170 down; saturation 0.5 and
    // brightness 1 give (left + 85, top). Its white ring and darker outer ring keep it visible on
    // both light and dark parts of the square.
    const juce::Point<float> marker (sq.getX() + 170.0f * s.saturation, sq.getY() + 170.0f * (1.0f - s.brightness));
    g.setColour (juce::Colours::white);
    g.drawEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre (marker), 1.5f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (juce::Rectangle<float> (12.0f, 12.0f).withCentre (marker), 1.0f);

    const auto hb = l.hueBar;
    for (int j = 0; j <= 168; j += 2)
    {
        g.setColour (juce::Colour::fromHSV ((float) j / 170.0f, 1.0f, 1.0f, 1.0f));
        g.fillRect (hb.getX(), hb.getY() + (float) j, hb.getWidth(), 2.0f);
    }
    g.setColour (juce::Colour (0xff1e293bu));
    g.drawRoundedRectangle (hb, 3.0f, 1.0f);
    g.setColour (juce::Colours::white);
    // The hue line's y is truncated to a whole pixel so the 1 px line stays sharp; its x is set
    // from l.left, not from the bar.
    g.fillRect (l.left + 176.0f, (float) (int) (hb.getY() + 170.0f * s.hue), 20.0f, 1.0f);
}

// An active mode button takes a faint accent fill, with an accent outline and text; an inactive
// one is slate.
void paintModeButton (juce::Graphics& g, juce::Rectangle<float> r, const char* text, bool active, juce::Colour accent)
{
    g.setColour (active ? accent.withAlpha (0.25f) : juce::Colour (0xff1e293bu));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (active ? accent : juce::Colour (0xff334155u));
    g.drawRoundedRectangle (r, 4.0f, 1.0f);
    g.setFont (makeRegularFont (9.5f));
    g.setColour (active ? accent : juce::Colour (0xff64748bu));
    g.drawText (text, r, juce::Justification::centred, false);
}

// edited marks the colour that is being picked, with a thicker white outline. The caption is black
// on fills brighter than 0.5 and white otherwise, so it stays readable on any chosen colour.
void paintColourButton (juce::Graphics& g, juce::Rectangle<float> r, const char* text, juce::Colour fill, bool edited)
{
    g.setColour (fill);
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (edited ? juce::Colours::white : juce::Colour (0xff475569u));
    g.drawRoundedRectangle (r, 4.0f, edited ? 2.0f : 1.0f);
    g.setFont (makeRegularFont (9.5f));
    g.setColour (fill.getBrightness() > 0.5f ? juce::Colours::black : juce::Colours::white);
    g.drawText (text, r, juce::Justification::centred, false);
}

// Reads designSwatches::presets at each index of l.presets, so the layout must not give more
// preset rectangles than the table holds. A preset counts as current only when both of its colours
// equal the state's exactly.
void paintPresets (juce::Graphics& g, const CustomColourLayout& l, const State& s)
{
    for (size_t k = 0; k < l.presets.size(); ++k)
    {
        const auto& preset = designSwatches::presets[k];
        const auto r = l.presets[k];
        const bool current = s.colourA == preset.colourA && s.colourB == preset.colourB;
        g.setColour (juce::Colour (current ? 0x3322c55eu : 0xff2a2f3au));
        g.fillRoundedRectangle (r, 4.0f);
        g.setColour (juce::Colour (current ? 0xff22c55eu : 0xff3d4555u));
        g.drawRoundedRectangle (r, 4.0f, current ? 1.5f : 0.8f);
        g.setFont (current ? makeBoldFont (9.0f) : makeRegularFont (9.0f));
        g.setColour (juce::Colour (current ? 0xff22c55eu : 0xffb0b8c8u));
        g.drawText (preset.name, juce::Rectangle<float> (r.getX() + 4.0f, r.getY(), 80.0f, 25.0f), juce::Justification::centred, false);
        // A 5 px strip near the bottom of each preset shows its two colours as a left-to-right
        // gradient.
        const juce::Rectangle<float> strip (r.getX() + 3.0f, r.getY() + 23.0f, 82.0f, 5.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (preset.colourA), strip.getX(), 0.0f,
                                                 juce::Colour (preset.colourB), strip.getRight(), 0.0f, false));
        g.fillRoundedRectangle (strip, 2.0f);
    }
}

void paintSmallToggle (juce::Graphics& g, juce::Rectangle<float> r, const char* text, bool active)
{
    g.setColour (juce::Colour (active ? 0x448b5cf6u : 0x22ffffffu));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (juce::Colour (active ? 0xff8b5cf6u : 0xff475569u));
    g.drawRoundedRectangle (r, 3.0f, 0.5f);
    g.setFont (makeRegularFont (8.0f));
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.drawText (text, r, juce::Justification::centred, false);
}

void paintLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, const juce::Font& font, juce::Colour colour,
                 juce::Justification justification = juce::Justification::centredLeft)
{
    g.setFont (font);
    g.setColour (colour);
    g.drawText (text, r, justification, false);
}

// note is null when no note matches the panel's id. Either a null note or a negative lineW means
// the global thickness applies, and then the value shown and the knob use globalThickness.
void paintNoteLook (juce::Graphics& g, const CustomColourLayout& l, const NoteData* note, float globalThickness)
{
    const auto x = l.left, w = CustomColourLayout::contentWidth;
    const bool global = note == nullptr || note->lineW < 0.0f;
    const auto label = juce::Colour (0xff94a3b8u);
    paintLabel (g, "Line Thickness", { x, l.thicknessLabelY, 165.0f, 12.0f }, makeRegularFont (9.0f), label);
    // A custom width is shown as a whole percentage: a lineW of 0.75 gives "75%".
    paintLabel (g, global ? juce::String ("Global") : juce::String ((int) (note->lineW * 100.0f)) + "%",
                { x, l.thicknessLabelY, w, 12.0f }, makeRegularFont (9.0f), juce::Colours::white, juce::Justification::centredRight);
    const auto track = l.thicknessTrack;
    g.setColour (juce::Colour (0x44ffffffu));
    g.fillRoundedRectangle (track, 1.5f);
    const auto value = global ? globalThickness : note->lineW;
    // Maps values from 0.15 to 2.0 across the track, clamped at both ends; a value of 1.0 gives
    // (1.0 − 0.15) / 1.85 ≈ 0.46 of the width. The knob is drawn in layers: a dark shadow offset
    // by about 1 px, the green knob, its darker outline, and a small white highlight.
    const auto kx = x + w * std::clamp ((value - 0.15f) / 1.85f, 0.0f, 1.0f);
    const auto y = track.getY();
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillEllipse (kx - 5.0f, y - 3.5f, 12.0f, 12.0f);
    g.setColour (juce::Colour (0xff22c55eu));
    g.fillEllipse (kx - 6.0f, y - 5.0f, 12.0f, 12.0f);
    g.setColour (juce::Colour (0xff15803du));
    g.drawEllipse (kx - 6.0f, y - 5.0f, 12.0f, 12.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.fillEllipse (kx - 3.1f, y - 2.6f, 4.2f, 4.2f);
    paintSmallToggle (g, l.thicknessToggle, global ? "Global" : "Custom", global);

    // Auto is active when the note has no point colour of its own, or when there is no note at
    // all.
    const bool ownPoint = note != nullptr && note->hasPointColour;
    paintLabel (g, "Point Color", { x, l.pointLabelY, 138.0f, 12.0f }, makeRegularFont (9.0f), label);
    paintSmallToggle (g, l.pointAuto, "Auto", ! ownPoint);
    paintSmallToggle (g, l.pointCustom, "Custom", ownPoint);
    // pointSwatchesShown is part of the loop condition, so no swatch is drawn while it is false.
    // Swatch k uses designSwatches::playhead[k] and gets a white outline when it equals the note's
    // own point colour.
    for (size_t k = 0; l.pointSwatchesShown && k < l.pointSwatches.size(); ++k)
    {
        g.setColour (juce::Colour (designSwatches::playhead[k]));
        g.fillRoundedRectangle (l.pointSwatches[k], 3.0f);
        if (ownPoint && note->ptCol == designSwatches::playhead[k])
        {
            g.setColour (juce::Colours::white.withAlpha (0.8f));
            g.drawRoundedRectangle (l.pointSwatches[k], 3.0f, 1.5f);
        }
    }
}

void paintDesigns (juce::Graphics& g, const CustomColourLayout& l, const State& s, const std::vector<SavedDesign>& designs)
{
    const auto x = l.left, w = CustomColourLayout::contentWidth;
    paintLabel (g, "Saved Designs", { x, l.savedLabelY, 165.0f, 14.0f }, makeBoldFont (10.0f), juce::Colour (0xff94a3b8u));
    g.setColour (juce::Colour (0x3322c55eu));
    g.fillRoundedRectangle (l.saveButton, 3.0f);
    g.setColour (juce::Colour (0xff22c55eu));
    g.drawRoundedRectangle (l.saveButton, 3.0f, 0.8f);
    paintLabel (g, "+ Save", l.saveButton, makeBoldFont (8.5f), juce::Colour (0xff22c55eu), juce::Justification::centred);

    if (s.naming)
    {
        g.setColour (juce::Colour (0xff1e293bu));
        g.fillRoundedRectangle (l.nameField, 3.0f);
        g.setColour (juce::Colour (0xff22c55eu));
        g.drawRoundedRectangle (l.nameField, 3.0f, 1.0f);
        // An empty name shows the default that a save would suggest, one past the design count
        // (with 2 saved, "Design 3"), followed by "_" as a caret.
        const auto shown = s.nameText.isNotEmpty() ? s.nameText : "Design " + juce::String ((int) designs.size() + 1);
        paintLabel (g, shown + "_", { x + 6.0f, l.nameField.getY(), 226.0f, 20.0f }, makeRegularFont (10.0f), juce::Colours::white);
        g.setColour (juce::Colour (0x4c22c55eu));
        g.fillRoundedRectangle (l.okButton, 3.0f);
        paintLabel (g, "OK", l.okButton, makeBoldFont (8.5f), juce::Colour (0xff22c55eu), juce::Justification::centred);
    }
    // Only as many designs as there are layout rows are drawn. deleteBoxes is indexed by the same
    // i, so it needs at least as many entries as designRows.
    for (size_t i = 0; i < l.designRows.size() && i < designs.size(); ++i)
    {
        const auto& d = designs[i];
        const auto row = l.designRows[i];
        // A design is marked current by its two colours alone, so every saved design with the
        // panel's colours is highlighted, whatever its name.
        const bool current = d.colA == s.colourA && d.colB == s.colourB;
        g.setColour (juce::Colour (current ? 0x2622c55eu : 0xff1a2030u));
        g.fillRoundedRectangle (row, 3.0f);
        g.setColour (juce::Colour (current ? 0x8022c55eu : 0xff2a3040u));
        g.drawRoundedRectangle (row, 3.0f, 0.8f);
        paintLabel (g, d.name, { x + 40.0f, row.getY(), 216.0f, 22.0f }, current ? makeBoldFont (9.5f) : makeRegularFont (9.5f),
                    juce::Colour (current ? 0xff22c55eu : 0xffc0c8d8u));
        const juce::Rectangle<float> sample (x + 4.0f, row.getY() + 4.0f, 30.0f, 14.0f);
        // A gradient design shows its two colours from left to right in the sample; a solid one
        // shows only colA.
        if (d.grad)
            g.setGradientFill (juce::ColourGradient (juce::Colour (d.colA), sample.getX(), 0.0f, juce::Colour (d.colB),
                                                     sample.getRight(), 0.0f, false));
        else
            g.setColour (juce::Colour (d.colA));
        g.fillRoundedRectangle (sample, 2.0f);
        g.setColour (juce::Colour (0x44ef4444u));
        g.fillRoundedRectangle (l.deleteBoxes[i], 2.0f);
        paintLabel (g, juce::String::fromUTF8 ("\xc3\x97"), l.deleteBoxes[i], makeBoldFont (9.0f), juce::Colour (0xffef4444u),
                    juce::Justification::centred);
    }
    if (! l.placeholder.isEmpty())
        paintLabel (g, "No saved designs", l.placeholder, makeRegularFont (9.0f), juce::Colour (0xff4a5568u), juce::Justification::centred);
    juce::ignoreUnused (w);
}
} // namespace

// Builds the button from back to front. First comes a shadow shifted down, then a darker rim inset
// by 1 px, then a face inset by 2.5 px with a vertical gradient from lighter to darker. A radial
// shade darkens the face toward its sides, and thin light and dark lines sit near its top and
// bottom, with a faint light outline. The icon, a tick when check is true and a cross otherwise,
// is drawn at the left, and the caption has a 1 px dark shadow.
void paintGlossyButton (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour base, const juce::String& caption, bool check)
{
    constexpr float radius = 5.0f;
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.fillRoundedRectangle (r.getX() + 1.0f, r.getY() + 2.5f, r.getWidth() - 1.0f, r.getHeight() - 1.0f, radius + 1.0f);
    g.setColour (scaled (base, 0.6451613f));
    g.fillRoundedRectangle (r.reduced (1.0f), radius);
    const auto face = r.reduced (2.5f);
    g.setGradientFill (juce::ColourGradient (scaled (base, 0.952381f), 0.0f, face.getY(), scaled (base, 0.7407407f), 0.0f,
                                             face.getBottom(), false));
    g.fillRoundedRectangle (face, radius - 1.0f);
    // The radial gradient is clear at the face's centre and reaches 0.25 alpha at the distance of
    // the face's left edge, so only the sides darken.
    g.setGradientFill (juce::ColourGradient (scaled (base, 0.8695652f).withAlpha (0.0f), face.getCentreX(), face.getCentreY(),
                                             scaled (base, 0.7692308f).withAlpha (0.25f), face.getX(), face.getCentreY(), true));
    g.fillRoundedRectangle (face, radius - 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.28f));
    // drawHorizontalLine takes an integer y, so both line positions are truncated to whole pixels.
    g.drawHorizontalLine ((int) (face.getY() + 1.0f), face.getX() + 3.0f, face.getRight() - 3.0f);
    g.setColour (juce::Colours::black.withAlpha (0.22f));
    g.drawHorizontalLine ((int) (face.getBottom() - 1.5f), face.getX() + 3.0f, face.getRight() - 3.0f);
    g.setColour (towardWhite (base).withAlpha (0.15f));
    g.drawRoundedRectangle (face, radius - 1.0f, 0.5f);

    // The icon's size is 0.4 × (height − 5), capped at 8: a 28 px button gives 9.2, capped to 8,
    // and a 20 px button gives 6.
    const auto s = std::min (8.0f, 0.4f * (r.getHeight() - 5.0f));
    const auto left = face.getX() + 8.0f;
    const auto c = face.getCentreY();
    juce::Path icon;
    if (check)
    {
        icon.startNewSubPath (left, c);
        icon.lineTo (left + 0.35f * s, c + 0.35f * s);
        icon.lineTo (left + s, c - 0.3f * s);
    }
    else
    {
        icon.startNewSubPath (left + 0.05f * s, c - 0.25f * s);
        icon.lineTo (left + 0.95f * s, c + 0.25f * s);
        icon.startNewSubPath (left + 0.05f * s, c + 0.25f * s);
        icon.lineTo (left + 0.95f * s, c - 0.25f * s);
    }
    g.setColour (juce::Colours::white);
    g.strokePath (icon, juce::PathStrokeType (2.0f));

    g.setFont (makeBoldFont (11.0f));
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.drawText (caption, face.translated (1.0f, 1.0f), juce::Justification::centred, false);
    g.setColour (juce::Colours::white);
    g.drawText (caption, face, juce::Justification::centred, false);
}

// Returns without painting anything while the panel is closed.
void paintCustomColourPanelLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& s = context.model.panels.customColours;
    if (! s.open)
        return;
    const auto& notes = context.notes;
    const auto it = std::find_if (notes.begin(), notes.end(), [&s] (const NoteData& n) { return n.id == s.noteId; });
    const NoteData* note = it != notes.end() ? &*it : nullptr;
    const auto& designs = context.model.design.savedDesigns;
    CustomColourLayoutInput input { context.geometry.getWidth(), context.geometry.getHeight(), s.gradient, s.naming,
                                    note != nullptr && note->hasPointColour, (int) designs.size() };
    const auto l = layoutCustomColours (input);
    const auto accent = context.theme.getAccentColour();

    const auto panel = l.panel.toFloat();
    g.setColour (juce::Colour (0xf5050910u));
    g.fillRoundedRectangle (panel, 10.0f);
    g.setColour (juce::Colour (0xff1a2030u));
    g.drawRoundedRectangle (panel, 10.0f, 1.5f);
    paintLabel (g, "Custom Colors", { l.left, l.top, CustomColourLayout::contentWidth, 20.0f }, makeBoldFont (15.0f), juce::Colours::white);

    paintPicker (g, l, s);
    paintModeButton (g, l.solid, "Solid", ! s.gradient, accent);
    paintModeButton (g, l.gradient, "Gradient", s.gradient, accent);
    if (l.topBottomShown)
    {
        // Top is the edited colour unless editBottom is set; Bottom is the edited colour when it
        // is.
        paintColourButton (g, l.topButton, "Top", juce::Colour (s.colourA), ! s.editBottom);
        paintColourButton (g, l.bottomButton, "Bottom", juce::Colour (s.colourB), s.editBottom);
    }
    // The preview runs from colourA at the top to colourB at the bottom in gradient mode, and is
    // solid colourA otherwise.
    if (s.gradient)
        g.setGradientFill (juce::ColourGradient (juce::Colour (s.colourA), 0.0f, l.preview.getY(), juce::Colour (s.colourB), 0.0f,
                                                 l.preview.getBottom(), false));
    else
        g.setColour (juce::Colour (s.colourA));
    g.fillRoundedRectangle (l.preview, 4.0f);
    g.setColour (juce::Colour (0xff334155u));
    g.drawRoundedRectangle (l.preview, 4.0f, 1.0f);
    // Keeps the low 24 bits of the edited colour and writes them as six uppercase hex digits
    // padded with zeros: 0xff22c55e shows as "#22C55E".
    paintLabel (g, "#" + juce::String::toHexString ((int) (s.editedColour() & 0xffffffu)).paddedLeft ('0', 6).toUpperCase(),
                l.hexText, makeRegularFont (11.0f), juce::Colour (0xff94a3b8u), juce::Justification::centred);

    paintPresets (g, l, s);
    paintNoteLook (g, l, note, context.model.design.noteWidthFactor);
    paintDesigns (g, l, s, designs);
    // Cancel is red with a cross and Apply is green with a tick, both drawn in the glossy style.
    paintGlossyButton (g, l.cancelButton, juce::Colour (0xffef4444u), "Cancel", false);
    paintGlossyButton (g, l.applyButton, juce::Colour (0xff22c55eu), "Apply", true);
}
