/*
 * Draws the Brush tool's live stroke over the note area. Each sample's beat and fractional pitch
 * become a point. The points are joined into one path, stroked twice: first wide and faint, then
 * thin and strong. The last sample gets a dot and a pitch label, whose text comes from
 * brushPitchLabel, which splits a pitch into its nearest note and the cents left over.
 */
#include "pianoroll/view/BrushStrokeLayer.h"

#include <algorithm>
#include <cmath>

#include "editor/Fonts.h"
#include "pianoroll/model/PitchNames.h"
#include "pianoroll/view/RollColours.h"

namespace
{
juce::Point<float> positionOf (const RollPaintContext& c, const BrushSample& sample)
{
    const auto row = std::round (sample.pitch);
    const auto rowHeight = c.geometry.getRowHeight();
    // The row's centre is pitchToY plus half a row, and the fraction above the row lifts the point
    // by that part of a row. So pitch 60.25 lies a quarter row above row 60's centre.
    return { c.geometry.beatToX (sample.beat),
             c.geometry.pitchToY (row) + rowHeight * 0.5f - (float) (sample.pitch - row) * rowHeight };
}

void paintLabel (juce::Graphics& g, juce::Point<float> at, double pitch, juce::Colour accent)
{
    const auto text = brushPitchLabel (pitch);
    const auto font = makeBoldFont (13.0f);
    const auto width = font.getStringWidthFloat (text);
    // The box starts 14 px right of the dot and is centred on it vertically. It is 20 px high and
    // padded 7 px on each side of the text.
    const juce::Rectangle<float> box (at.x + 14.0f, at.y - 10.0f, width + 14.0f, 20.0f);
    g.setColour (juce::Colour (0xdd0a0f1au));
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0x80));
    g.drawRoundedRectangle (box, 5.0f, 1.0f);
    g.setFont (font);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xf2));
    g.drawText (text, (int) (at.x + 15.0f), (int) (at.y - 10.0f), (int) (width + 12.0f), 20,
                juce::Justification::centred, true);
}
} // namespace

juce::String brushPitchLabel (double pitch)
{
    const auto nearest = std::round (pitch);
    // Only the note name is clamped to 0..127; the cents still come from the unclamped nearest
    // value.
    const auto note = (int) std::clamp (nearest, 0.0, 127.0);
    auto text = noteNameWithOctave (note);
    const auto cents = (pitch - nearest) * 100.0;
    // Cents under half a cent in size would round to 0 and are left off. For example, 60.124 gives
    // 12.4 cents, shown as +12; a negative value carries its own minus sign.
    if (std::abs (cents) >= 0.5)
        text << (cents > 0.0 ? " +" : " ") << juce::String ((int) std::round (cents))
             << juce::String (juce::CharPointer_UTF8 ("\xc2\xa2"));
    return text;
}

void paintBrushStrokeLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& brush = context.model.brush;
    // A single sample makes no line, so nothing is drawn until there are two.
    if (! brush.active || brush.samples.size() < 2)
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    // Clipped to the note area so the stroke and label stay off the rest of the roll.
    g.reduceClipRegion (context.getNoteArea().toNearestInt());

    juce::Path stroke;
    stroke.startNewSubPath (positionOf (context, brush.samples.front()));
    for (size_t i = 1; i < brush.samples.size(); ++i)
        stroke.lineTo (positionOf (context, brush.samples[i]));

    const auto accent = RollColours (context.theme).accent;
    const auto style = [] (float width)
    { return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded); };
    g.setColour (accent.withAlpha ((juce::uint8) 0x40));
    g.strokePath (stroke, style (6.0f));
    g.setColour (accent.withAlpha ((juce::uint8) 0xd9));
    g.strokePath (stroke, style (2.5f));

    const auto end = positionOf (context, brush.samples.back());
    g.setColour (accent);
    g.fillEllipse (end.x - 5.0f, end.y - 5.0f, 10.0f, 10.0f);
    paintLabel (g, end, brush.samples.back().pitch, accent);
}
