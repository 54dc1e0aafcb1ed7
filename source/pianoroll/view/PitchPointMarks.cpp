/*
 * Draws the marks over notes' pitch curves: point dots with value labels, the Point tool's end
 * markers, and end arrows on selected notes. Each entry point walks the visible indices into
 * context.notes and builds a NoteGeometry, whose pointX and pointY map a point's time and value to
 * pixels. Drawing goes through a NoteCanvas in one of two ways. Dots and end markers are stamped
 * from cached PixelSprites keyed by kind, colour, emphasis and size, so each look is rendered
 * once. Labels, the hover ring and arrows are drawn into the Graphics that canvas.framework
 * returns for a given rectangle.
 */
#include "pianoroll/view/PitchPointMarks.h"

#include <algorithm>
#include <cmath>

#include "editor/Fonts.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/model/NoteGeometry.h"
#include "pianoroll/model/PitchNames.h"
#include "pianoroll/view/NoteCanvas.h"
#include "pianoroll/view/NotePainter.h"
#include "pianoroll/view/RollColours.h"

namespace
{
// A note counts as off screen only when its right edge lies left of the key strip or its left edge
// lies past the view's right edge, so partly visible notes are kept.
bool isOnScreen (const NoteGeometry& n, const RollPaintContext& context) noexcept
{
    return ! (n.x1() < RollView::keyStripWidth || n.x0 > (float) context.geometry.getWidth());
}

// The colour is chosen in order: the note's own point colour, then the note colour, then the theme
// accent.
juce::Colour pointColour (const NoteData& note, const RollColours& c)
{
    if (note.hasPointColour)
        return juce::Colour (note.ptCol);
    return note.hasColour ? juce::Colour (note.colA) : c.accent;
}

// A point is highlighted when it is the one being dragged on the focus note, or when it is in the
// point selection.
bool isHighlighted (const RollPaintContext& context, const NoteData& note, int index)
{
    const auto& overlays = context.model.overlays;
    const auto& selection = context.model.selection;
    if (overlays.pointDragging && note.id == selection.focusNoteId && index == overlays.dragPointIndex)
        return true;
    return selection.isPointSelected (note.id, index);
}

// The dot is layered as a shadow offset by (1, 1.5), the body, and a rim. For dots of 8px and up,
// a white disc is then mostly covered by a second body disc moved down-right, leaving a crescent
// of light at the upper left. A fainter rim finishes the dot. e scales every alpha.
void paintDot (juce::Graphics& g, float px, float py, float size, juce::Colour colour, juce::Colour rim, float e)
{
    const auto r = size / 2.0f;
    g.setColour (juce::Colours::black.withAlpha (0.35f * e));
    g.fillEllipse (px - r + 1.0f, py - r + 1.5f, size, size);
    g.setColour (colour.withAlpha (e));
    g.fillEllipse (px - r, py - r, size, size);
    g.setColour (rim.withAlpha (e));
    g.drawEllipse (px - r, py - r, size, size, 1.2f);
    if (size >= 8.0f)
    {
        const auto u = 0.55f * r;
        const auto o = 0.22f * r;
        g.setColour (juce::Colours::white.withAlpha (0.45f * e));
        g.fillEllipse (px - u - o, py - u - o, 2.0f * u, 2.0f * u);
        g.setColour (colour.withAlpha (e));
        g.fillEllipse (px - u - o + u / 2.0f, py - u - o + u / 2.0f, 2.0f * u, 2.0f * u);
    }
    g.setColour (rim.withAlpha (0.7f * e));
    g.drawEllipse (px - r, py - r, size, size, 1.0f);
}

// The sprite kind ids differ, so a dot key never matches an end-marker key.
constexpr int dotSprite = 1;
constexpr int endMarkerSprite = 2;
// Padding keeps the shadow and rim inside the sprite's bounds.
constexpr float dotPad = 2.0f;

// Dots are many (every point of every note in view) and look the same for
// one colour, emphasis and size, so each look is drawn once and stamped.
const PixelSprite& dotSpriteFor (NoteCanvas& canvas, float size, juce::Colour colour, float emphasis)
{
    // The side is the rounded-up dot size plus padding on both sides plus 2px for the shadow
    // offset; e.g. size 9 gives a side of 15.
    const auto side = std::ceil (size) + 2.0f * dotPad + 2.0f;
    return canvas.sprite ({ dotSprite, colour.getARGB(), emphasis, size }, { side, side }, [=] (juce::Graphics& g)
    {
        const auto r = size / 2.0f;
        paintDot (g, dotPad + r, dotPad + r, size, colour, colour.darker (0.5f), emphasis);
    });
}

void paintPointLabel (NoteCanvas& canvas, const NoteData& note, const PitchPoint& point, float px, float py, float r)
{
    const auto text = pointLabelText (note.noteNumber, point.v);
    const auto font = makeBoldFont (10.0f);
    const auto tw = (float) font.getStringWidthFloat (text) + 12.0f;
    // The label is centred over the point, 12px wider than its text, and ends 4px above the dot's
    // top edge.
    const juce::Rectangle<float> box (px - tw / 2.0f, py - r - 20.0f, tw, 16.0f);
    auto& g = canvas.framework (box);
    g.setColour (juce::Colour (0xdd0a0f1au));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (juce::Colour (0x44ffffffu));
    g.drawRoundedRectangle (box, 3.0f, 0.5f);
    g.setColour (juce::Colours::white.withAlpha (0.95f));
    g.setFont (font);
    g.drawText (text, (int) box.getX(), (int) box.getY(), (int) box.getWidth(), 16, juce::Justification::centred, true);
}

// The pitch offset at the note's end: the first LFO item with rendered
// points covering t = 1 wins over the curve.
double endOffset (const NoteData& note)
{
    // Notes without points, or with a length of almost zero, end at offset 0.
    if (note.pitchPoints.empty() || note.lengthBeats < 0.0001)
        return 0.0;
    return note.pitchOffsetAt (1.0);
}

bool hasGeneratedLfo (const NoteData& note)
{
    return std::any_of (note.pitchLfos.begin(), note.pitchLfos.end(), [] (const PitchLfo& l) { return ! l.GP.empty(); });
}
} // namespace

juce::String pointLabelText (int noteNumber, double offset)
{
    // The label names the nearest note number after the offset, clamped to 0..127, followed by the
    // offset to one decimal; e.g. note 60 with offset 2.04 names note 62 and ends in "+2.0st".
    // Negative offsets carry their own minus.
    const auto nearest = std::clamp ((int) std::round ((double) noteNumber + offset), 0, 127);
    return noteNameWithOctave (nearest) + "  " + (offset >= 0.0 ? "+" : "") + juce::String (offset, 1) + "st";
}

void paintPitchPointDots (NoteCanvas& canvas, const RollPaintContext& context, const std::vector<int>& visible)
{
    const RollColours c (context.theme);
    const auto size = context.model.design.pitchPointSize;
    const auto r = size / 2.0f;
    for (const auto i : visible)
    {
        const auto& note = context.notes[(size_t) i];
        // Hidden ghosts and notes without points draw no dots.
        if (isHiddenGhost (context, note) || note.pitchPoints.empty())
            continue;
        const NoteGeometry n (note, context.geometry);
        if (! isOnScreen (n, context))
            continue;

        // Points are drawn at full strength on selected notes or under the Point tool, and at 0.6
        // otherwise.
        const auto emphasis = context.model.selection.isNoteSelected (note.id)
                                      || context.model.tools.currentTool == pointTool
                                  ? 1.0f
                                  : 0.6f;
        // Every point of a note looks the same unless highlighted: its
        // picture is looked up once.
        const auto colour = pointColour (note, c);
        // Sizes of 0.5 or less stamp no dots, but highlighted points still get their labels.
        const auto* plain = size > 0.5f ? &dotSpriteFor (canvas, size, colour, emphasis) : nullptr;
        for (size_t k = 0; k < note.pitchPoints.size(); ++k)
        {
            const auto& point = note.pitchPoints[k];
            const auto px = n.pointX (point.t);
            const auto py = n.pointY (point.v);
            const auto highlighted = isHighlighted (context, note, (int) k);
            // The position is rounded to whole pixels and moved back by the padding, so the
            // sprite's centre falls on the point; e.g. px 100.4 with r 4.5 gives 96 - 2 = 94,
            // which puts the centre at 100.5.
            const juce::Point<float> at { (float) juce::roundToInt (px - r) - dotPad, (float) juce::roundToInt (py - r) - dotPad };
            if (plain != nullptr && ! highlighted)
                canvas.stamp (*plain, at);
            if (plain != nullptr && highlighted)
            {
                // A highlighted dot uses a separate, brighter sprite.
                canvas.stamp (dotSpriteFor (canvas, size, colour.brighter (0.4f), emphasis), at);
                // Drawing a new picture may have made room by forgetting the others.
                plain = &dotSpriteFor (canvas, size, colour, emphasis);
            }
            if (highlighted)
                paintPointLabel (canvas, note, point, px, py, r);
        }
    }
}

// The Point tool's "▸" after a curve, in one of its two strengths.
const PixelSprite& endMarkerSpriteFor (NoteCanvas& canvas, bool hot)
{
    // The hover state takes the emphasis slot of the key and the colour slot stays 0, so there are
    // exactly two marker sprites.
    return canvas.sprite ({ endMarkerSprite, 0u, hot ? 1.0f : 0.0f, 0.0f }, { 16.0f, 14.0f }, [hot] (juce::Graphics& g)
    {
        g.setFont (makeBoldFont (11.0f));
        g.setColour (juce::Colour (0xff00e5ffu).withAlpha (hot ? 0.95f : 0.45f));
        g.drawText (juce::String::charToString ((juce::juce_wchar) 0x25b8), 0, 0, 16, 14, juce::Justification::centred, true);
    });
}

void paintEndMarkers (NoteCanvas& canvas, const RollPaintContext& context, const std::vector<int>& visible)
{
    // End markers exist only under the Point tool.
    if (context.model.tools.currentTool != pointTool)
        return;
    const auto hovered = context.model.overlays.hoverEndMarkerNoteId;
    for (const auto i : visible)
    {
        const auto& note = context.notes[(size_t) i];
        if (note.pitchPoints.empty())
            continue;
        const NoteGeometry n (note, context.geometry);
        if (! isOnScreen (n, context))
            continue;
        const auto& last = note.pitchPoints.back();
        // The marker is centred 16px right of the last point. The 16 by 14 sprite is stamped 8px
        // left of that centre and 7px above it.
        const auto mx = n.pointX (last.t) + 16.0f;
        const auto my = n.pointY (last.v);
        const auto hot = note.id == hovered;
        canvas.stamp (endMarkerSpriteFor (canvas, hot), { (float) (int) (mx - 8.0f), (float) (int) (my - 7.0f) });
        // The hovered marker also gets an 18px ring, drawn into a 20px square around its centre.
        if (hot)
        {
            auto& g = canvas.framework ({ mx - 10.0f, my - 10.0f, 20.0f, 20.0f });
            g.setColour (juce::Colour (0xff00e5ffu).withAlpha (0.6f));
            g.drawEllipse (mx - 9.0f, my - 9.0f, 18.0f, 18.0f, 1.5f);
        }
    }
}

void paintEndArrows (NoteCanvas& canvas, const RollPaintContext& context, const std::vector<int>& visible)
{
    const auto& selection = context.model.selection;
    const auto& overlays = context.model.overlays;
    // With no focus note, no arrows are drawn, even for selected notes.
    if (selection.focusNoteId < 0)
        return;
    const RollColours c (context.theme);
    for (const auto i : visible)
    {
        const auto& note = context.notes[(size_t) i];
        if (! selection.isNoteSelected (note.id) || (note.pitchPoints.empty() && ! hasGeneratedLfo (note)))
            continue;

        const NoteGeometry n (note, context.geometry);
        // The arrow is drawn on a 32-unit grid scaled to the row height less 2, capped at 20px;
        // e.g. 12px rows give a 10px glyph and a unit of 0.3125.
        const auto glyph = std::min (n.rowHeight - 2.0f, 20.0f);
        const auto ax = n.x1() + 6.0f;
        // The arrow sits 6px past the note's end and is vertically centred on the pitch offset at
        // that end.
        const auto ay = n.pointY (endOffset (note)) - glyph / 2.0f;
        const auto u = glyph / 32.0f;
        juce::Path arrow;
        arrow.startNewSubPath (ax + 11.0f * u, ay + 5.0f * u);
        arrow.lineTo (ax + 21.0f * u, ay + 15.0f * u);
        arrow.lineTo (ax + 11.0f * u, ay + 26.0f * u);
        arrow.lineTo (ax + 16.0f * u, ay + 15.0f * u);
        arrow.closeSubPath();

        // The arrow is hot when it is hovered on the focus note, or while this note's end is being
        // resized.
        const auto hot = (overlays.endArrowHovered && note.id == selection.focusNoteId)
                         || (overlays.resizing && ! overlays.trimmingStart && overlays.resizeAnchorId == note.id);
        const auto h = hot ? 1.0f : 0.45f;
        auto colour = note.hasColour ? juce::Colour (note.colA) : c.accent;
        if (hot)
            colour = colour.brighter (0.4f);
        const auto rim = colour.darker (0.5f);

        // The region grows by 2px for the strokes, and by 1px right and 1.5px down more to hold
        // the shadow's offset.
        auto& g = canvas.framework (arrow.getBounds().expanded (2.0f).withTrimmedRight (-1.0f).withTrimmedBottom (-1.5f));
        g.setColour (juce::Colours::black.withAlpha (0.35f * h));
        g.fillPath (arrow, juce::AffineTransform::translation (1.0f, 1.5f));
        g.setColour (colour.withAlpha (h));
        g.fillPath (arrow);
        g.setColour (rim.withAlpha (h));
        g.strokePath (arrow, juce::PathStrokeType (1.0f));
        g.setColour (juce::Colours::white.withAlpha (0.25f * h));
        // A lighter copy moved up-left, then covered by the body again, leaves a highlight along
        // the upper-left edge before the final, fainter rim.
        g.fillPath (arrow, juce::AffineTransform::translation (-0.5f, -0.8f));
        g.setColour (colour.withAlpha (h));
        g.fillPath (arrow);
        g.setColour (rim.withAlpha (0.7f * h));
        g.strokePath (arrow, juce::PathStrokeType (0.8f));
    }
}
