/*
 * Paints the expression lane along the roll's bottom. A LaneGeometry built from the model's lane
 * state and the roll geometry supplies every rectangle, and LaneColours supplies the palette from
 * the theme. The header with its toggle is always drawn; when collapsed, nothing else is. When
 * expanded, a curve tab adds a beat-ticked time strip, with the focus note's span, range and
 * cursor, over the curve content. The velocity tab instead draws percentage guides and one stem
 * per entry from velocityStemsOf, clipped to the content area.
 */
#include "pianoroll/view/ExpressionLaneLayer.h"

#include <algorithm>
#include <cmath>

#include "editor/Fonts.h"
#include "pianoroll/model/LaneGeometry.h"
#include "pianoroll/model/VelocityStems.h"
#include "pianoroll/view/LaneColours.h"
#include "pianoroll/view/LaneCurveContent.h"

namespace
{
// Tints the Strike and Release sub-tabs and fills selected velocity stems.
constexpr juce::uint32 velocityBlue = 0xff38bdf8u;

// A rounded button: the active one tinted and outlined in its colour.
void paintButton (juce::Graphics& g, const LaneColours& c, juce::Rectangle<float> box, const juce::String& label,
                  bool active, juce::Colour tint, juce::Font font)
{
    g.setColour (active ? tint.withAlpha (0.25f) : c.surface);
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (active ? tint : c.raised);
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    g.setFont (font);
    g.setColour (active ? c.text : c.secondaryText);
    // The label's box is truncated to whole pixels before drawing.
    g.drawText (label, juce::Rectangle<int> ((int) box.getX(), (int) box.getY(), (int) box.getWidth(), (int) box.getHeight()),
                juce::Justification::centred, false);
}

void paintHeader (juce::Graphics& g, const LaneColours& c, const LaneGeometry& lane)
{
    const auto& state = lane.getLane();
    const auto top = lane.getTop();
    const auto width = lane.getWidth();

    g.setColour (c.panel);
    g.fillRect (0.0f, top, width, LaneGeometry::headerHeight);
    g.setColour (c.surface);
    g.drawHorizontalLine ((int) top, 0.0f, width);

    g.setFont (makeRegularFont (11.0f));
    g.setColour (c.secondaryText);
    g.drawText ("Expression ", juce::Rectangle<float> (8.0f, top, 80.0f, 34.0f), juce::Justification::centredLeft, false);
    g.setColour (c.accent);
    g.drawText (juce::String::fromUTF8 (state.expanded ? "\xe2\x96\xbc" : "\xe2\x96\xb2"),
                juce::Rectangle<float> (80.0f, top, 20.0f, 34.0f), juce::Justification::centredLeft, false);
    // A collapsed lane shows only the label and the toggle glyph.
    if (! state.expanded)
        return;

    // A tab is active when the lane it maps to is the state's current expression lane.
    for (int i = 0; i < LaneGeometry::numTabs; ++i)
        paintButton (g, c, lane.getTabBounds (i), LaneGeometry::labelOfTab (i),
                     LaneGeometry::laneOfTab (i) == state.expressionLane, c.accent, makeBoldFont (10.0f));

    if (state.isCurveTab())
    {
        paintButton (g, c, lane.getSnapBounds(), "Snap", state.snap, c.accent, makeBoldFont (9.0f));
        return;
    }
    // Velocity sub-tab 0 is Strike and 1 is Release.
    for (int k = 0; k < 2; ++k)
        paintButton (g, c, lane.getSubTabBounds (k), k == 0 ? "Strike" : "Release", state.velocitySubTab == k,
                     juce::Colour (velocityBlue), makeBoldFont (9.0f));
}

// The x of a time inside the focus note, and whether the note exists.
const NoteData* focusNoteOf (const RollPaintContext& context)
{
    const auto id = context.model.selection.focusNoteId;
    // The index is trusted only if it holds this notes vector. A negative id, a stale index or a
    // position below zero all give null, and the strip then shows no span.
    if (id < 0 || ! context.noteIndex.holds (context.notes))
        return nullptr;
    const auto position = context.noteIndex.find (id);
    return position < 0 ? nullptr : &context.notes[(size_t) position];
}

void paintBeatTicks (juce::Graphics& g, const RollPaintContext& context, const LaneColours& c, juce::Rectangle<float> r)
{
    const auto& roll = context.geometry;
    // Beats are clamped to 0 and to the content's length. Floor and ceil can reach one beat past
    // the ruler, so the loop skips any x outside it.
    const auto first = std::max (0, (int) std::floor (roll.xToBeat (r.getX())));
    const auto last = std::min (context.model.view.contentBeats, (int) std::ceil (roll.xToBeat (r.getRight())));
    g.setFont (makeRegularFont (9.0f));
    for (int i = first; i <= last; ++i)
    {
        const auto x = roll.beatToX (i);
        if (x < r.getX() || x > r.getRight())
            continue;
        // Every fourth beat starts a bar: it gets a taller line and the bar's number i / 4 + 1, so
        // beat 8 is labelled "3". Other beats get a short tick from y + 6 to y + 15.
        if (i % 4 != 0)
        {
            g.setColour (c.border.withAlpha (0.3f));
            g.drawVerticalLine ((int) x, r.getY() + 6.0f, r.getY() + 15.0f);
            continue;
        }
        g.setColour (c.border.withAlpha (0.7f));
        g.drawVerticalLine ((int) x, r.getY() + 1.0f, r.getY() + 18.0f);
        g.setColour (c.label().withAlpha (0.6f));
        g.drawText (juce::String (i / 4 + 1), juce::Rectangle<int> ((int) x + 3, (int) r.getY() + 1, 30, 16),
                    juce::Justification::centredLeft, false);
    }
}

// A span of the strip filled and edged, clipped to it.
void paintStripSpan (juce::Graphics& g, juce::Rectangle<float> r, float a, float b, juce::Colour fill, juce::Colour edge)
{
    // The ends may come in either order and are clipped to the strip. With a = 50, b = 20 and a
    // strip from 30 to 200, the span is 30–50. A span with nothing left after clipping is skipped.
    const auto x0 = std::max (std::min (a, b), r.getX());
    const auto x1 = std::min (std::max (a, b), r.getRight());
    if (! (x1 > x0))
        return;
    g.setColour (fill);
    g.fillRect (x0, r.getY(), x1 - x0, r.getHeight());
    g.setColour (edge);
    g.drawVerticalLine ((int) x0, r.getY(), r.getBottom());
    g.drawVerticalLine ((int) x1, r.getY(), r.getBottom());
}

void paintTimeStrip (juce::Graphics& g, const RollPaintContext& context, const LaneColours& c, const LaneGeometry& lane)
{
    const auto r = lane.getRulerBounds();
    g.setColour (c.panel.darker (0.15f));
    // The background starts at x = 0, so it also covers the part left of the ruler.
    g.fillRect (0.0f, r.getY(), r.getRight(), LaneGeometry::timeStripHeight);
    g.setColour (c.border.withAlpha (0.6f));
    g.drawHorizontalLine ((int) r.getY(), 0.0f, lane.getWidth());
    g.setColour (c.border.withAlpha (0.8f));
    g.drawHorizontalLine ((int) (r.getY() + LaneGeometry::timeStripHeight), 0.0f, lane.getWidth());
    paintBeatTicks (g, context, c, r);

    const auto* focus = focusNoteOf (context);
    if (focus == nullptr)
        return;
    const auto span = lane.spanOf (*focus);
    paintStripSpan (g, r, span.x0, span.x1(), juce::Colour (0x1852a0ffu), juce::Colour (0x6652a0ffu));

    const auto& state = context.model.lane;
    // Range ends t0 and t1 are fractions of the note's width. For a span starting at 100 with
    // width 200, t0 = 0.25 lands at 150. The range shows only when it belongs to the focus note.
    if (state.range.active && state.range.noteId == focus->id)
        paintStripSpan (g, r, span.x0 + (float) state.range.t0 * span.width, span.x0 + (float) state.range.t1 * span.width,
                        juce::Colour (0x55ff3333u), juce::Colour (0xccff3333u));

    if (state.cursor.active && state.cursor.noteId == focus->id)
    {
        // The cursor is clamped into the strip. A fainter line carries it down to the bottom of
        // the roll's height, and a small triangle marks it at the strip's top.
        const auto x = std::clamp (span.x0 + (float) state.cursor.position * span.width, r.getX(), r.getRight());
        g.setColour (c.accent.withAlpha (0.9f));
        g.drawVerticalLine ((int) x, r.getY(), r.getBottom());
        g.setColour (c.accent.withAlpha (0.45f));
        g.drawVerticalLine ((int) x, r.getBottom(), (float) context.geometry.getHeight());
        juce::Path marker;
        marker.addTriangle (x - 4.0f, r.getY(), x + 4.0f, r.getY(), x, r.getY() + 6.0f);
        g.setColour (c.accent);
        g.fillPath (marker);
    }
}

void paintStem (juce::Graphics& g, const RollPaintContext& context, const LaneColours& c,
                juce::Rectangle<float> content, const VelocityStem& stem)
{
    const auto y = LaneGeometry::velocityToY (stem.value, content);
    auto colour = stem.selected ? juce::Colour (velocityBlue) : c.raised;
    // Slice stems are made partly transparent, less so when selected.
    if (stem.slice)
        colour = colour.withAlpha ((juce::uint8) (stem.selected ? 0xd9 : 0xb2));

    g.setColour (colour.withAlpha ((juce::uint8) 0xb2));
    // The stem's x is truncated so the 1 px line lands on a whole pixel column. It always uses the
    // lower alpha, whatever the dot's.
    g.fillRect ((float) (int) stem.x, y, 1.0f, content.getBottom() - y);

    // Only non-slice stems react to hover, which enlarges the dot to 6 px. Otherwise slices use
    // 3.5 px and other stems 4.5 px.
    const auto hovered = ! stem.slice && context.model.lane.velocityHoverNoteId == stem.noteId;
    const auto radius = hovered ? 6.0f : (stem.slice ? 3.5f : 4.5f);
    g.setColour (colour);
    g.fillEllipse (stem.x - radius, y - radius, radius * 2.0f, radius * 2.0f);

    // Outlines and value labels are dark on bright dots and light on dark ones.
    const auto outline = juce::Colour (colour.getBrightness() > 0.5f ? 0xff111111u : 0xfff1f5f9u);
    if (stem.selected)
    {
        g.setColour (outline.withAlpha ((juce::uint8) 0xcc));
        g.drawEllipse (stem.x - radius, y - radius, radius * 2.0f, radius * 2.0f, 1.0f);
    }
    if (stem.selected || hovered)
    {
        g.setFont (makeRegularFont (10.0f));
        g.setColour (outline.withAlpha ((juce::uint8) 0xe6));
        g.drawText (juce::String (stem.value), juce::Rectangle<int> ((int) (stem.x - 15.0f), (int) (y - 16.0f), 30, 12),
                    juce::Justification::centred, false);
    }
}

void paintVelocityContent (juce::Graphics& g, const RollPaintContext& context, const LaneColours& c,
                           const LaneGeometry& lane)
{
    const auto content = lane.getContentBounds();
    g.setColour (c.header);
    g.fillRect (0.0f, content.getY(), lane.getWidth(), content.getHeight());

    g.setFont (makeRegularFont (9.0f));
    for (const auto percent : { 25, 50, 75, 100 })
    {
        // Integer arithmetic maps the guides to velocities 31, 63, 95 and 127.
        const auto y = (int) LaneGeometry::velocityToY (percent * 127 / 100, content);
        g.setColour (c.border.withAlpha (0.5f));
        g.drawHorizontalLine (y, content.getX(), content.getRight());
        g.setColour (c.raised);
        g.drawText (juce::String (percent) + "%", juce::Rectangle<int> (2, y - 6, 36, 12),
                    juce::Justification::centredRight, false);
    }

    g.saveState();
    // Stems, dots and value labels near the edges are clipped to the content area. The save and
    // restore calls must stay paired.
    g.reduceClipRegion (content.toNearestInt());
    for (const auto& stem : velocityStemsOf (context.notes, &context.noteIndex, context.model.selection, lane))
        paintStem (g, context, c, content, stem);
    g.restoreState();
}
} // namespace

void paintExpressionLaneLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const LaneGeometry lane (context.model.lane, context.geometry);
    const LaneColours colours (context.theme);
    paintHeader (g, colours, lane);
    // A collapsed lane needs only its header.
    if (! context.model.lane.expanded)
        return;

    if (context.model.lane.isCurveTab())
    {
        paintTimeStrip (g, context, colours, lane);
        paintLaneCurveContent (g, context, lane);
    }
    else
    {
        paintVelocityContent (g, context, colours, lane);
    }
}
