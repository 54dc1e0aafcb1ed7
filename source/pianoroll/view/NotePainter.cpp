/*
 * Paints one note into the shared NoteCanvas, after culling it by its pixels and by the
 * hidden-ghost rule. A note without pitch points becomes a rounded bar in its row; a note with
 * them becomes a thick stroke along its sampled pitch. Both shapes are built as CoverageProfiles
 * in layer pixels in the canvas's `points` and `shapes` buffers, so each shape must be filled
 * before the next one overwrites its buffer. Shadows and glows are filled before the main fill and
 * are given that fill as `under` when it is opaque. The name, the LFO overlays and the Bezier
 * handles come after, and a chopped note is painted as its baked slices.
 */
#include "pianoroll/view/NotePainter.h"

#include <algorithm>
#include <cmath>

#include "editor/Fonts.h"
#include "engine/ChopSlicing.h"
#include "engine/CurveEvaluation.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/model/NoteGeometry.h"
#include "pianoroll/model/PitchNames.h"
#include "pianoroll/view/NoteCanvas.h"
#include "pianoroll/view/PixelRounding.h"
#include "pianoroll/view/VisibleSamples.h"
#include "pianoroll/view/RollColours.h"

namespace
{
// Multiplies every alpha of a ghosted note.
constexpr float ghostAlpha = 0.3f;
// First field of the knob sprite's key; the other fields stay zero because the picture never
// varies.
constexpr int handleKnobSprite = 100;

float alphaFactor (const NoteData& note) noexcept
{
    return note.ghosted ? ghostAlpha : 1.0f;
}

// A note with its own colours glows in a brightened, less saturated version of its first colour;
// other notes use the theme's glow.
juce::Colour glowColour (const NoteData& note, const RollColours& c)
{
    if (note.hasColour)
        return juce::Colour (note.colA).brighter (0.55f).withMultipliedSaturation (0.6f);
    return c.noteGlow();
}

// The fill of an unselected note: a flat colour when both note colours are
// the same, else a gradient from top to bottom of [y0, y1].
void fillUnselected (NoteCanvas& canvas, const CoverageProfile& shape, const NoteData& note, const RollColours& c, float k,
                     float y0, float y1)
{
    // Equal colours take the flat fill and skip the gradient's per-row colours.
    if (note.hasColour && note.colA == note.colB)
    {
        canvas.fill (shape, juce::Colour (note.colA).withAlpha (k));
        return;
    }
    const auto top = note.hasColour ? juce::Colour (note.colA) : c.noteLight();
    const auto bottom = note.hasColour ? juce::Colour (note.colB) : c.note;
    canvas.fill (shape, top.withAlpha (k), y0, bottom.withAlpha (k), y1);
}

// Whether a note's main fill covers what lies under it whole, so that the
// shadow and glow pixels below it need not be painted.
bool fillIsOpaque (const NoteData& note, bool selected, const RollColours& c)
{
    // A ghost's fill has alpha 0.3, so the shadow pixels under it must still be painted.
    if (note.ghosted)
        return false;
    // The selected fill is the glow set to alpha k, which is 1 once ghosts are excluded.
    if (selected)
        return true;
    if (note.hasColour)
        return juce::Colour (note.colA).isOpaque() && juce::Colour (note.colB).isOpaque();
    return c.note.isOpaque();
}

// A bar longer than the layer is cut a little beyond the layer's edges, so
// its rounded ends stay out of sight and its cost follows what shows.
juce::Rectangle<float> withinReach (const NoteCanvas& canvas, juce::Rectangle<float> area)
{
    // Reach is larger than any corner radius used here (at most 6), so a cut end never shows its
    // rounding. For example, a bar from -5000 to 9000 over a layer spanning 40..1240 becomes
    // 24..1256.
    constexpr float reach = 16.0f;
    const auto visible = canvas.getRollArea();
    const auto left = std::max (area.getX(), visible.getX() - reach);
    const auto right = std::min (area.getRight(), visible.getRight() + reach);
    // A bar wholly beyond reach keeps its x but gets zero width, which roundedBar leaves as an
    // empty shape.
    return right > left ? area.withLeft (left).withRight (right) : area.withWidth (0.0f);
}

const CoverageProfile& roundedBar (NoteCanvas& canvas, CoverageProfile& shape, juce::Rectangle<float> area, float corner)
{
    area = withinReach (canvas, area);
    const auto topLeft = canvas.toLayer (area.getTopLeft());
    const auto bottomRight = canvas.toLayer (area.getBottomRight());
    // The max keeps the span from running backwards when the insets leave a note with a negative
    // width.
    shape.reset (topLeft.x, std::max (topLeft.x, bottomRight.x));
    if (! area.isEmpty())
        shape.addRoundedRectangle ({ topLeft, bottomRight }, corner * canvas.getScale());
    return shape;
}

// A one-pixel line along row y, as the framework's horizontal line.
void rowLine (NoteCanvas& canvas, float y, float left, float right, juce::Colour colour)
{
    // fillRectangle softens the ends where they cover only part of a pixel.
    canvas.fillRectangle ({ left, y, right - left, 1.0f }, colour);
}

void paintBody (NoteCanvas& canvas, const NoteData& note, const NoteGeometry& n, bool selected, const RollColours& c)
{
    const auto k = alphaFactor (note);
    const auto w = n.width;
    const auto rh = n.rowHeight;
    auto& scratch = canvas.shapes[0];
    // The bar goes into shapes[1] and stays there until its own fill; the shadows and the halo
    // reuse shapes[0] one after another. For x0 200, rowTop 48, width 100 and row 12, the bar
    // spans 202..298 by 50..58.
    const auto& bar = roundedBar (canvas, canvas.shapes[1], { n.x0 + 2.0f, n.rowTop + 2.0f, w - 4.0f, rh - 4.0f }, 3.0f);
    const auto* under = fillIsOpaque (note, selected, c) ? &bar : nullptr;

    // The two shadows start 3 px in and grow past the bar. With the numbers above, the first spans
    // 203..302 by 51..62 and the second 203..305 by 51..65.
    canvas.fill (roundedBar (canvas, scratch, { n.x0 + 3.0f, n.rowTop + 3.0f, std::max (0.0f, w - 1.0f), std::max (0.0f, rh - 1.0f) }, 4.0f),
                 juce::Colours::black.withAlpha (0.22f * k), {}, under);
    canvas.fill (roundedBar (canvas, scratch, { n.x0 + 3.0f, n.rowTop + 3.0f, std::max (0.0f, w + 2.0f), std::max (0.0f, rh + 2.0f) }, 6.0f),
                 juce::Colours::black.withAlpha (0.12f * k), {}, under);

    if (selected)
    {
        const auto glow = glowColour (note, c);
        // The halo covers the whole note rectangle, under the bar.
        canvas.fill (roundedBar (canvas, scratch, { n.x0, n.rowTop, std::max (0.0f, w), std::max (0.0f, rh) }, 4.0f),
                     glow.withAlpha (0.3f * k), {}, under);
        // The bar itself is filled last and without `under`.
        canvas.fill (bar, glow.withAlpha (k));
    }
    else
    {
        fillUnselected (canvas, bar, note, c, k, n.rowTop + 2.0f, n.rowTop + rh - 2.0f);
    }

    // Rows are truncated to whole roll pixels so each line lands on one row instead of spreading
    // soft edges over two; both lines stop 4 px short of each end.
    rowLine (canvas, (float) (int) (n.rowTop + 2.0f), n.x0 + 4.0f, n.x1() - 4.0f, juce::Colours::white.withAlpha (0.3f * k));
    rowLine (canvas, (float) (int) (n.rowTop + rh - 3.0f), n.x0 + 4.0f, n.x1() - 4.0f, juce::Colours::black.withAlpha (0.25f * k));
}

// The pitch sampled from the first pitch point to the note's end, every
// four pixels, at least 16 steps; LFO items shape it. Into the canvas's
// point buffer, in layer pixels.
//
// Only the samples near the layer are taken (a note may be far longer than
// the screen), and a curve bent far off the screen is held near it.
void samplePitchLine (NoteCanvas& canvas, const NoteData& note, const NoteGeometry& n)
{
    const auto t0 = note.pitchPoints.front().t;
    // Sampling starts 1 px inside the curve's first point.
    const auto xs = (double) n.x0 + (double) n.width * t0 + 1.0;
    // A note narrower than its ends' insets samples one spot, never backwards.
    const auto span = std::max (0.0, ((double) n.x1() - 1.0) - xs);
    // One step per 4 px, but never fewer than 16: a 200 px span gives 50 steps of 4 px, and a 20
    // px span gives 16 steps of 1.25 px.
    const auto steps = std::max (16.0, std::floor (span * 0.25));
    const auto step = span / steps;
    // The window holds the sample indices near the layer, with a margin of 8 px plus a row height.
    const auto window = visibleSamples (canvas, xs, step, steps, 8.0 + n.rowHeight);

    auto& points = canvas.points;
    points.clear();
    for (auto i = window.first; i <= window.last; i += 1.0)
    {
        // Maps index i onto [t0, 1], so i equal to steps reaches the note's end.
        const auto t = t0 + (1.0 - t0) * i / steps;
        const auto y = n.pointY (note.pitchOffsetAtBeat (note.startBeat + note.lengthBeats * t));
        points.push_back (clampPixel (canvas.toLayer ({ (float) (xs + i * step), y })));
    }
}

// The curve's outline O (shape 0) and the thin stroke along the line
// itself (1), which also serves for the faint 1.2 px shadow line.
void buildCurveShapes (NoteCanvas& canvas, float thickness)
{
    const auto& points = canvas.points;
    const auto s = canvas.getScale();
    // Radius and reach are in layer pixels. Reach pads the shapes' span by 2 roll pixels plus 1
    // layer pixel beyond the stroke: thickness 6 at scale 2 gives radius 6 and reach 11.
    const auto radius = thickness * 0.5f * s;
    const auto reach = radius + 2.0f * s + 1.0f;
    // Shape 0 is stroked at the full thickness and shape 1 one roll pixel wide. Both need at least
    // one sampled point, because the span is read from the first and last points.
    const float radii[] = { radius, 0.5f * s };
    for (size_t k = 0; k < canvas.shapes.size(); ++k)
    {
        auto& shape = canvas.shapes[k];
        shape.reset (points.front().x - reach, points.back().x + reach);
        shape.addStroke (points.data(), (int) points.size(), radii[k]);
    }
}

void paintCurve (NoteCanvas& canvas, const RollPaintContext& context, const NoteData& note, const NoteGeometry& n,
                 bool selected, const RollColours& c)
{
    const auto k = alphaFactor (note);
    // The note's own line width when it is non-negative, else the design's factor, times the row
    // height: factor 0.5 on a 12 px row gives 6 px.
    const auto thickness = (note.lineW >= 0.0f ? note.lineW : context.model.design.noteWidthFactor) * n.rowHeight;
    samplePitchLine (canvas, note, n);
    buildCurveShapes (canvas, thickness);
    const auto& outline = canvas.shapes[0];
    const auto& line = canvas.shapes[1];

    const auto* under = fillIsOpaque (note, selected, c) ? &outline : nullptr;

    // Two offset shadows, 2.5 px and then 4 px down and right.
    canvas.fill (outline, juce::Colours::black.withAlpha (0.22f * k), { 2.5f, 2.5f }, under);
    canvas.fill (outline, juce::Colours::black.withAlpha (0.1f * k), { 4.0f, 4.0f }, under);

    if (selected)
    {
        const auto glow = glowColour (note, c);
        canvas.fill (outline, glow.withAlpha (0.2f * k), {}, under);
        canvas.fill (outline, glow.withAlpha (k));
    }
    else
    {
        // Unlike the bar, the curve's gradient runs over the whole row height.
        fillUnselected (canvas, outline, note, c, k, n.rowTop, n.rowTop + n.rowHeight);
    }

    canvas.fillLines (line, { { juce::Colours::white.withAlpha (0.3f * k), -0.4f * thickness },
                              { juce::Colours::black.withAlpha (0.25f * k), 0.4f * thickness },
                              { juce::Colours::black.withAlpha (0.12f * k), 1.0f },
                              { juce::Colours::white.withAlpha (0.22f * k), 0.0f } });
    canvas.fillOutline (outline, juce::Colours::white.withAlpha (0.1f * k));
}

void paintLabel (NoteCanvas& canvas, const NoteData& note, const NoteGeometry& n, const RollColours& c)
{
    // The font is the row height minus 3, capped at 10; rows shorter than 9 px get no name. A 12
    // px row gives 9.
    const auto size = std::min (n.rowHeight - 3.0f, 10.0f);
    if (size < 6.0f)
        return;
    // The text starts 8 px into the note, but never left of x 42.
    const auto left = std::max (42.0f, n.x0 + 8.0f);
    const auto curveStart = note.pitchPoints.empty() ? n.x1() : n.pointX (note.pitchPoints.front().t);
    // The box ends 2 px before the note's end, 4 px before its curve or at the layer's edge,
    // whichever comes first. For x0 100, x1 300 and a curve at 160, left is 108 and width is 48.
    // The negated test also drops a NaN width.
    const auto width = std::min ({ n.x1() - 2.0f, curveStart - 4.0f, canvas.getRollArea().getRight() }) - left;
    if (! (width > 18.0f) || left > canvas.getRollArea().getRight())
        return;

    const juce::Rectangle<int> box ((int) left, (int) (n.rowTop + 1.0f), (int) width, (int) (n.rowHeight - 2.0f));
    auto& g = canvas.framework (box.toFloat());
    g.setFont (makeBoldFont (size));
    g.setColour (c.accent.darker (0.75f).darker (0.3f).withAlpha (note.ghosted ? 0.5f : 0.85f));
    g.drawText (noteNameWithOctave (note.noteNumber), box, juce::Justification::centredLeft, false);
}

// Roll pixels the framework's paths are held within, far off the screen.
constexpr float farRollPixel = 16384.0f;

void strokePolyline (NoteCanvas& canvas, juce::Colour colour, const NoteGeometry& n, const std::vector<PitchPoint>& curve,
                     double a, double b, int m)
{
    // m segments from t a to b, so m + 1 points, each clamped to ±farRollPixel.
    juce::Path line;
    for (int j = 0; j <= m; ++j)
    {
        const auto t = a + (b - a) * (double) j / (double) m;
        const auto x = std::clamp (n.pointX (t), -farRollPixel, farRollPixel);
        const auto y = std::clamp (n.pointY (evaluatePitchCurve (curve, t)), -farRollPixel, farRollPixel);
        if (j == 0)
            line.startNewSubPath (x, y);
        else
            line.lineTo (x, y);
    }
    // The bounds are grown by 2 px to hold the 1.5 px stroke on both sides of the path.
    auto& g = canvas.framework (line.getBounds().expanded (2.0f));
    g.setColour (colour);
    g.strokePath (line, juce::PathStrokeType (1.5f));
}

void paintLfoOverlays (NoteCanvas& canvas, const RollPaintContext& context, const NoteData& note, const NoteGeometry& n,
                       const RollColours& c)
{
    const auto width = (float) context.geometry.getWidth();
    for (const auto& lfo : note.pitchLfos)
    {
        const auto xa = n.pointX (lfo.t0);
        const auto xb = n.pointX (lfo.t1);
        // Skips LFOs entirely more than 50 px outside the roll, and notes without a positive
        // width, which would be divided by below.
        if (xb < -50.0f || xa > width + 50.0f || ! (n.width > 0.0f))
            continue;
        // The part of the span that can show, at most 50 px beyond the roll.
        const auto ta = std::max (lfo.t0, (double) (-50.0f - n.x0) / (double) n.width);
        const auto tb = std::min (lfo.t1, (double) (width + 50.0f - n.x0) / (double) n.width);
        // One segment per 2 px, at least 2: a 300 px span gives 150 segments.
        const auto m = std::max (2, (int) ((n.pointX (tb) - n.pointX (ta)) * 0.5f));
        // First the note's pitch curve over the LFO's span, faint in the note's colour; then, if
        // the LFO has points of its own, those over the same span in a fixed colour.
        strokePolyline (canvas, (note.hasColour ? juce::Colour (note.colA) : c.note).withAlpha ((juce::uint8) 0x4c), n,
                        note.pitchPoints, ta, tb, m);
        if (! lfo.GP.empty())
            strokePolyline (canvas, juce::Colour (0xb2fbbf24u), n, lfo.GP, ta, tb, m);
    }
}

void paintChopped (NoteCanvas& canvas, const RollPaintContext& context, const NoteData& note, bool selected)
{
    // The baked slices already carry the note's look and no chop of their own.
    for (const auto& slice : bakedChopSlices (note))
        paintNote (canvas, context, slice, selected);
    // The handles are drawn once, from the parent's own pitch points, above all its slices.
    paintBezierHandles (canvas, context, note, selected);
}
} // namespace

bool isHiddenGhost (const RollPaintContext& context, const NoteData& note) noexcept
{
    // True only when all three hold: the note is a ghost, the option is on and playback is
    // running.
    return note.ghosted && context.live.hideGhostsDuringPlayback && context.live.playing;
}

void paintNote (NoteCanvas& canvas, const RollPaintContext& context, const NoteData& note, bool selected)
{
    // The chop test comes before culling; each slice is culled on its own by paintNote.
    if (note.hasChop && ! chopRangesOf (note).empty())
    {
        paintChopped (canvas, context, note, selected);
        return;
    }

    const NoteGeometry n (note, context.geometry);
    if (! isPaintableGeometry (n.x0, n.width, n.rowTop))
        return;
    // Notes wholly left of the key strip or right of the component are skipped.
    if (n.x1() < RollView::keyStripWidth || n.x0 > (float) context.geometry.getWidth())
        return;
    if (isHiddenGhost (context, note))
        return;

    const RollColours c (context.theme);
    if (note.pitchPoints.empty())
        paintBody (canvas, note, n, selected, c);
    else
        paintCurve (canvas, context, note, n, selected, c);

    // Clean UI hides the name; playback hides the LFO overlays.
    if (! context.model.design.cleanUi)
        paintLabel (canvas, note, n, c);
    if (! context.live.playing)
        paintLfoOverlays (canvas, context, note, n, c);
    // Handles come last, so they lie over the note's name and overlays.
    paintBezierHandles (canvas, context, note, selected);
}

void paintBezierHandles (NoteCanvas& canvas, const RollPaintContext& context, const NoteData& note, bool selected)
{
    const auto tool = context.model.tools.currentTool;
    // Only selected curved notes, with the Pencil or Point tool active.
    if (! selected || note.pitchPoints.empty() || (tool != pencilTool && tool != pointTool))
        return;

    const NoteGeometry n (note, context.geometry);
    if (! isPaintableGeometry (n.x0, n.width, n.rowTop))
        return;
    // A 10 roll-pixel knob, drawn on first use and then taken from the canvas's sprites for later
    // handles and frames.
    const auto& knob = canvas.sprite ({ handleKnobSprite, 0u, 0.0f, 0.0f }, { 10.0f, 10.0f }, [] (juce::Graphics& g)
    {
        g.setColour (juce::Colour (0xfff97316u));
        g.fillEllipse (1.0f, 1.0f, 8.0f, 8.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xcc));
        g.drawEllipse (1.0f, 1.0f, 8.0f, 8.0f, 1.0f);
    });
    const auto drawHandle = [&canvas, &knob] (float px, float py, float ex, float ey)
    {
        auto& arm = canvas.shapes[0];
        const auto from = canvas.toLayer ({ px, py });
        const auto to = canvas.toLayer ({ ex, ey });
        // The arm's span is padded by 2 layer pixels; the segment's half-width of half a roll
        // pixel makes the arm one roll pixel wide.
        arm.reset (std::min (from.x, to.x) - 2.0f, std::max (from.x, to.x) + 2.0f);
        arm.addSegment (from, to, 0.5f * canvas.getScale());
        canvas.fill (arm, juce::Colour (0x99f97316u));
        // The knob is centred on the handle's end, half of its 10 px size back.
        canvas.stamp (knob, { ex - 5.0f, ey - 5.0f });
    };

    for (const auto& p : note.pitchPoints)
    {
        if (! p.hasHandles())
            continue;
        const auto px = n.pointX (p.t);
        const auto py = n.pointY (p.v);
        // Handle offsets are fractions of the note's width and its row height, with y pointing up:
        // hix 0.1 on a 200 px note puts the end 20 px to the right.
        if (p.hix != 0.0 || p.hiy != 0.0)
            drawHandle (px, py, px + (float) p.hix * n.width, py - (float) p.hiy * n.rowHeight);
        if (p.hox != 0.0 || p.hoy != 0.0)
            drawHandle (px, py, px + (float) p.hox * n.width, py - (float) p.hoy * n.rowHeight);
    }
}
