/*
 * Draws a dashed rectangle with eight square handles around the bounds of the selected notes, in
 * screen coordinates from the roll geometry. toolShowsSelectionBox decides per tool.
 * paintSelectionBoxLayer also stays hidden with nothing selected, while a box selection is in
 * progress, or when the bounds come back all zero.
 */
#include "pianoroll/view/SelectionBoxLayer.h"

#include <algorithm>

#include "pianoroll/RollTypes.h"

namespace
{
const juce::Colour selectionColour (0xcc52a0ffu);

// Dashes are 5 pixels on and 5 off, starting at from, and the last dash is cut at to. For example,
// 0 to 23 draws 0-5, 10-15 and 20-23.
void paintDashedEdge (juce::Graphics& g, float from, float to, bool horizontal, int at)
{
    for (auto v = from; v < to; v += 10.0f)
    {
        const auto end = std::min (v + 5.0f, to);
        if (horizontal)
            g.drawHorizontalLine (at, v, end);
        else
            g.drawVerticalLine (at, v, end);
    }
}
} // namespace

bool toolShowsSelectionBox (const RollModel& model) noexcept
{
    const auto tool = model.tools.currentTool;
    // The select and stamp tools always show the box; the pencil tool shows it only while the
    // overlay's selectionBoxActive flag is set.
    return tool == selectTool || tool == stampTool || (tool == pencilTool && model.overlays.selectionBoxActive);
}

void paintSelectionBoxLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& model = context.model;
    if (model.selection.selectedNotes.empty() || model.overlays.boxSelecting || ! toolShowsSelectionBox (model))
        return;
    const auto bounds = model.selection.getSelectionBounds (context.notes);
    // Bounds that are zero in all four fields are treated as no bounds, and nothing is drawn.
    if (bounds.startBeat == 0.0 && bounds.endBeat == 0.0 && bounds.minPitch == 0.0 && bounds.maxPitch == 0.0)
        return;

    const auto& geometry = context.geometry;
    const auto rh = geometry.getRowHeight();
    const auto x0 = geometry.beatToX (bounds.startBeat);
    const auto x1 = geometry.beatToX (bounds.endBeat);
    // The top edge sits 15% of a row below the top of the highest pitch's row, and the bottom edge
    // 85% down the lowest pitch's row. With a 20-pixel row, the box starts 3 pixels into the top
    // row and ends 3 pixels above the bottom row's lower edge.
    const auto yt = geometry.pitchToY (bounds.maxPitch) + 0.15f * rh;
    const auto yb = geometry.pitchToY (bounds.minPitch) + 0.85f * rh;

    g.setColour (selectionColour);
    paintDashedEdge (g, x0, x1, true, (int) yt);
    paintDashedEdge (g, x0, x1, true, (int) yb);
    paintDashedEdge (g, yt, yb, false, (int) x0);
    paintDashedEdge (g, yt, yb, false, (int) x1);

    const auto xm = (x0 + x1) / 2.0f;
    const auto ym = (yt + yb) / 2.0f;
    // Handles run clockwise from the top-left corner, alternating corners and edge midpoints.
    const juce::Point<float> handles[] = { { x0, yt }, { xm, yt }, { x1, yt }, { x1, ym },
                                           { x1, yb }, { xm, yb }, { x0, yb }, { x0, ym } };
    for (const auto& h : handles)
    {
        const juce::Rectangle<float> square (h.x - 4.0f, h.y - 4.0f, 8.0f, 8.0f);
        g.setColour (juce::Colours::white);
        g.fillRect (square);
        g.setColour (juce::Colour (0xff52a0ffu));
        g.drawRect (square, 1.0f);
    }
}
