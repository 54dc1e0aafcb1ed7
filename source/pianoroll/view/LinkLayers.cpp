/*
 * Paints three layers for linked instances, each only while the live state is bound. The first
 * paints ghost notes from other instances over the note area; the second paints the link panel
 * listing those instances with eyes and miniatures; the third paints the floating preview of notes
 * being dragged in to merge. paintLinkMiniature scales a set of notes into a box for both the
 * panel rows and the drag preview, using whatever colour the caller has set on the Graphics.
 * Instance ids in the model's hidden set drop that instance's ghost notes and dim its row.
 */
#include "pianoroll/view/LinkLayers.h"

#include <algorithm>

#include "editor/Fonts.h"
#include "engine/CurveEvaluation.h"
#include "pianoroll/model/LinkPanelLayout.h"

namespace
{
constexpr std::uint32_t panelFill = 0xF0141C2E, panelOutline = 0x30FFFFFF, miniatureFill = 0xFF0F172A,
                        dragBoxFill = 0xDD0F172A, hiddenEye = 0xFF475569, hiddenText = 0xFF64748B,
                        secondaryText = 0xFF94A3B8;

// Replaces the colour's alpha with a byte from 0 to 255.
juce::Colour withAlphaByte (std::uint32_t argb, int alpha)
{
    return juce::Colour (argb).withAlpha ((juce::uint8) alpha);
}

// Copies out each note of one instance, building a new vector on every call.
std::vector<NoteData> notesOf (const std::vector<LinkedNote>& linked, std::uint64_t instanceId)
{
    std::vector<NoteData> notes;
    for (const auto& l : linked)
        if (l.instanceId == instanceId)
            notes.push_back (l.note);
    return notes;
}

bool isHidden (const RollPaintContext& context, std::uint64_t id)
{
    return context.model.link.hiddenInstances.count (id) != 0;
}

// Paints a pitch-bending ghost note along its curve, starting at its first pitch point's t and
// inset 1 px at both ends. The caller passes only notes with pitch points, which front() requires.
// It uses at least 12 segments, or one per 6 px, with the curve value taken in rows from the row
// centre. A band rh * thickness wide gets a shadow offset by 1.5 px, a translucent fill and a
// faint centre line.
void paintGhostCurve (juce::Graphics& g, const NoteData& note, juce::Colour colour, float x, float y, float w,
                      float rh, float thickness)
{
    const auto t0 = note.pitchPoints.front().t;
    const auto x1 = x + w * (float) t0 + 1.0f;
    const auto span = x + w - 1.0f - x1;
    // Curves shorter than 1 px after the inset are not drawn.
    if (span < 1.0f)
        return;
    const int m = std::max (12, (int) (span / 6.0f));
    juce::Path centre;
    for (int i = 0; i <= m; ++i)
    {
        // t is remapped from t0 to 1 across the drawn span.
        const auto t = t0 + (1.0 - t0) * (double) i / (double) m;
        const juce::Point<float> p (x1 + (float) i * span / (float) m,
                                    y + rh / 2.0f - rh * (float) evaluatePitchCurve (note.pitchPoints, t));
        if (i == 0)
            centre.startNewSubPath (p);
        else
            centre.lineTo (p);
    }
    juce::Path outline;
    juce::PathStrokeType (rh * thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, centre);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x14));
    g.fillPath (outline, juce::AffineTransform::translation (1.5f, 1.5f));
    g.setColour (colour.withAlpha ((juce::uint8) 0x38));
    g.fillPath (outline);
    g.setColour (colour.withAlpha ((juce::uint8) 0x1F));
    g.strokePath (centre, juce::PathStrokeType (1.0f));
}

// Hidden shows a shut lid with three lashes in a fixed grey. Open shows an outline from two
// quadratic curves and a 5 px pupil in the instance colour.
void paintEye (juce::Graphics& g, juce::Point<float> c, bool hidden, std::uint32_t colour)
{
    if (hidden)
    {
        g.setColour (juce::Colour (hiddenEye));
        g.drawLine (c.x - 7.0f, c.y, c.x + 7.0f, c.y, 1.5f);
        g.drawLine (c.x - 4.0f, c.y, c.x - 6.0f, c.y + 3.0f, 1.0f);
        g.drawLine (c.x, c.y, c.x, c.y + 4.0f, 1.0f);
        g.drawLine (c.x + 4.0f, c.y, c.x + 6.0f, c.y + 3.0f, 1.0f);
        return;
    }
    juce::Path eye;
    eye.startNewSubPath (c.x - 8.0f, c.y);
    eye.quadraticTo (c.x, c.y - 6.0f, c.x + 8.0f, c.y);
    eye.quadraticTo (c.x, c.y + 6.0f, c.x - 8.0f, c.y);
    eye.closeSubPath();
    g.setColour (juce::Colour (colour));
    g.strokePath (eye, juce::PathStrokeType (1.2f));
    g.fillEllipse (c.x - 2.5f, c.y - 2.5f, 5.0f, 5.0f);
}

// Paints one instance's card: its eye, colour dot, name, note count and a miniature of its notes.
// A hidden instance gets a dimmed dot and miniature and a grey name.
void paintRow (juce::Graphics& g, const RollPaintContext& context, const LinkedInstanceInfo& info,
               const LinkPanelLayout::Row& row, float panelX)
{
    const auto hidden = isHidden (context, info.id);
    const auto y = row.bounds.getY();
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0C));
    g.fillRoundedRectangle (row.bounds, 6.0f);
    paintEye (g, { panelX + 30.0f, y + 22.0f }, hidden, info.colour);

    g.setColour (juce::Colour (info.colour).withAlpha (hidden ? (juce::uint8) 0x4C : (juce::uint8) 0xFF));
    g.fillEllipse (panelX + 46.0f, y + 18.0f, 8.0f, 8.0f);

    g.setColour (juce::Colour (hidden ? hiddenText : 0xFFFFFFFF));
    g.setFont (makeBoldFont (12.0f));
    g.drawText (info.name, juce::Rectangle<float> (panelX + 60.0f, y + 6.0f, 146.0f, 16.0f),
                juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (secondaryText));
    g.setFont (makeRegularFont (10.0f));
    g.drawText (juce::String (info.numNotes) + " notes", juce::Rectangle<float> (panelX + 60.0f, y + 24.0f, 80.0f, 12.0f),
                juce::Justification::centredLeft, false);

    g.setColour (juce::Colour (miniatureFill));
    g.fillRoundedRectangle (row.miniature, 3.0f);
    // paintLinkMiniature fills and strokes with this current colour.
    g.setColour (juce::Colour (info.colour).withMultipliedAlpha (hidden ? 0.25f : 0.7f));
    paintLinkMiniature (g, notesOf (context.live.getLinkedNotes(), info.id), row.miniature.getX(),
                        row.miniature.getBottom(), row.miniature.getWidth(), row.miniature.getHeight(), {});
}

// Counts the instances that are not this one; the panel layout and its rows are sized from this
// number.
int countOthers (const std::vector<LinkedInstanceInfo>& instances)
{
    return (int) std::count_if (instances.begin(), instances.end(), [] (const auto& i) { return ! i.isSelf; });
}
} // namespace

void paintLinkMiniature (juce::Graphics& g, const std::vector<NoteData>& notes, float left, float baseline,
                         float width, float height, LinkMiniatureStyle style)
{
    if (notes.empty())
        return;
    // u to v is the beats the notes cover. lo to hi is their pitch range, widened by pitch-curve
    // offsets (note + value). lo starts at 127 and hi at 0, so the notes narrow the range from the
    // first one on.
    double u = notes.front().startBeat, v = u + notes.front().lengthBeats;
    double lo = 127.0, hi = 0.0;
    for (const auto& n : notes)
    {
        u = std::min (u, n.startBeat);
        v = std::max (v, n.startBeat + n.lengthBeats);
        lo = std::min (lo, (double) n.noteNumber);
        hi = std::max (hi, (double) n.noteNumber);
        for (const auto& p : n.pitchPoints)
        {
            lo = std::min (lo, n.noteNumber + p.v);
            hi = std::max (hi, n.noteNumber + p.v);
        }
    }
    // Notes with no total length draw nothing, which also keeps sx finite.
    if (! (v > u))
        return;
    const auto sx = width / (float) (v - u);
    // One row per semitone in the range, at least one. Notes at 60 and 64 give 5 rows, so a height
    // of 40 gives 8 px per row.
    const auto sy = height / (float) std::max (hi - lo + 1.0, 1.0);
    for (const auto& n : notes)
    {
        const auto px = left + (float) (n.startBeat - u) * sx;
        const auto pw = std::max ((float) n.lengthBeats * sx, 1.0f);
        if (n.pitchPoints.empty())
        {
            // A flat note's bar spans 0.8 of its row. With lo 60, note 60 and 8 px rows, its top
            // is 8 px above the baseline and it is 6.4 px tall.
            const juce::Rectangle<float> bar (px, baseline - (float) (n.noteNumber - lo + 1.0) * sy, pw,
                                              std::max (sy * 0.8f, 1.0f));
            if (style.barCorner > 0.0f)
                g.fillRoundedRectangle (bar, style.barCorner);
            else
                g.fillRect (bar);
            continue;
        }
        // A bending note is sampled in at least 8 segments, or one per 2 px. Adding 0.5 puts the
        // line at the row's middle.
        const int m = std::max (8, (int) (pw * 0.5f));
        juce::Path path;
        for (int j = 0; j <= m; ++j)
        {
            const auto value = evaluatePitchCurve (n.pitchPoints, (double) j / (double) m) + n.noteNumber - lo + 0.5;
            const juce::Point<float> p (px + pw * (float) j / (float) m, baseline - (float) value * sy);
            if (j == 0)
                path.startNewSubPath (p);
            else
                path.lineTo (p);
        }
        // The stroke is half a row thick but never thinner than the style's minimum.
        g.strokePath (path, juce::PathStrokeType (std::max (sy * 0.5f, style.minStroke), juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }
}

void paintLinkedGhostNotesLayer (juce::Graphics& g, const RollPaintContext& context)
{
    if (! context.live.bound || context.live.getLinkedNotes().empty())
        return;
    const auto width = (float) context.geometry.getWidth();
    const auto area = context.getNoteArea();
    const auto rh = context.geometry.getRowHeight();
    const auto ppb = context.geometry.getPixelsPerBeat();
    const auto thickness = context.model.design.noteWidthFactor;

    // The saved state restores the clip when the function returns.
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (area.toNearestInt());
    for (const auto& linked : context.live.getLinkedNotes())
    {
        if (isHidden (context, linked.instanceId))
            continue;
        const auto& note = linked.note;
        const auto x = context.geometry.beatToX (note.startBeat);
        const auto w = (float) note.lengthBeats * ppb;
        const auto y = context.geometry.pitchToY (note.noteNumber);
        // Notes are culled only horizontally here. A curve can leave its row, so only flat bars
        // are also culled vertically below.
        if (x + w < area.getX() || x > width)
            continue;
        const juce::Colour colour (linked.colour);
        if (! note.pitchPoints.empty())
        {
            paintGhostCurve (g, note, colour, x, y, w, rh, thickness);
            continue;
        }
        if (y + rh < area.getY() || y > area.getBottom())
            continue;
        // The bar is inset 1 px at top and bottom so neighbouring rows stay apart.
        const juce::Rectangle<float> bar (x, y + 1.0f, w, rh - 2.0f);
        g.setColour (colour.withAlpha ((juce::uint8) 0x2E));
        g.fillRoundedRectangle (bar, 2.0f);
        g.setColour (colour.withAlpha ((juce::uint8) 0x59));
        g.drawRoundedRectangle (bar, 2.0f, 0.8f);
    }
}

void paintLinkPanelLayer (juce::Graphics& g, const RollPaintContext& context)
{
    if (! context.live.bound || ! context.model.panels.linkPanelOpen)
        return;
    const auto& instances = context.live.linkedInstances;
    const auto others = countOthers (instances);
    // The layout is built from the width and the count of other instances; its rows are taken in
    // the order of the non-self instances.
    const auto layout = LinkPanelLayout::of (context.geometry.getWidth(), others);
    const auto& panel = layout.panel;
    g.setColour (juce::Colour (panelFill));
    g.fillRoundedRectangle (panel, 10.0f);
    g.setColour (juce::Colour (panelOutline));
    g.drawRoundedRectangle (panel, 10.0f, 1.0f);

    const auto title = juce::String::charToString ((juce::juce_wchar) 0x1F517) + "  Noctavelle Link";
    g.setColour (juce::Colours::white);
    g.setFont (makeBoldFont (14.0f));
    // With no other instances, the title takes the wider 248 px and a message replaces the close
    // glyph and the rows.
    if (others == 0)
    {
        g.drawText (title, juce::Rectangle<float> (panel.getX() + 16.0f, 72.0f, 248.0f, 20.0f),
                    juce::Justification::centredLeft, false);
        g.setColour (juce::Colour (secondaryText));
        g.setFont (makeRegularFont (11.0f));
        g.drawText ("No other instances open.", juce::Rectangle<float> (panel.getX() + 16.0f, 102.0f, 248.0f, 40.0f),
                    juce::Justification::centredLeft, false);
        return;
    }
    g.drawText (title, juce::Rectangle<float> (panel.getX() + 16.0f, 72.0f, 230.0f, 20.0f),
                juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (hiddenText));
    g.setFont (makeBoldFont (16.0f));
    g.drawText (juce::String::charToString ((juce::juce_wchar) 0x2715), layout.close, juce::Justification::centred,
                false);

    // The row counter advances only for non-self instances, matching the count the layout was
    // built for.
    size_t row = 0;
    for (const auto& info : instances)
        if (! info.isSelf)
            paintRow (g, context, info, layout.rows[row++], panel.getX());
}

void paintLinkDragPreviewLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& link = context.model.link;
    if (! context.live.bound || ! link.dragActive || link.dragNotes.empty())
        return;
    // The box sits 12 px right of the pointer and is centred on it vertically.
    const juce::Rectangle<float> box (link.dragPosition.x + 12.0f, link.dragPosition.y - 30.0f, 100.0f, 60.0f);
    g.setColour (juce::Colour (dragBoxFill));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (withAlphaByte (link.dragColour, 0x99));
    g.drawRoundedRectangle (box, 6.0f, 1.5f);

    g.setColour (withAlphaByte (link.dragColour, 0xBF));
    // The miniature fills the box 4 px in from its left and top, above the label row, with the
    // style given here.
    paintLinkMiniature (g, link.dragNotes, box.getX() + 4.0f, box.getY() + 42.0f, 92.0f, 38.0f, { 1.0f, 1.5f });

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xE6));
    g.setFont (makeBoldFont (9.0f));
    // The label names how many notes the drop would add.
    g.drawText ("+ MERGE " + juce::String ((int) link.dragNotes.size()) + " notes",
                juce::Rectangle<float> (box.getX(), box.getY() + 46.0f, 100.0f, 12.0f), juce::Justification::centred,
                false);
}
