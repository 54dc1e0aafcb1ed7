#include "pianoroll/view/NotePainter.h"

#include <algorithm>
#include <cmath>

#include "editor/Fonts.h"
#include "engine/ChopSlicing.h"
#include "engine/CurveEvaluation.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/model/NoteGeometry.h"
#include "pianoroll/model/PitchNames.h"
#include "pianoroll/view/RollColours.h"

namespace
{
constexpr float ghostAlpha = 0.3f;

float alphaFactor (const NoteData& note) noexcept
{
    return note.ghosted ? ghostAlpha : 1.0f;
}

juce::Colour glowColour (const NoteData& note, const RollColours& c)
{
    if (note.hasColour)
        return juce::Colour (note.colA).brighter (0.55f).withMultipliedSaturation (0.6f);
    return c.noteGlow();
}

juce::FillType unselectedFill (const NoteData& note, const RollColours& c, float k, float x, float y0, float y1)
{
    if (note.hasColour && note.colA == note.colB)
        return juce::FillType (juce::Colour (note.colA).withAlpha (k));
    const auto top = note.hasColour ? juce::Colour (note.colA) : c.noteLight();
    const auto bottom = note.hasColour ? juce::Colour (note.colB) : c.note;
    return juce::FillType (juce::ColourGradient (top.withAlpha (k), x, y0, bottom.withAlpha (k), x, y1, false));
}

void paintBody (juce::Graphics& g, const NoteData& note, const NoteGeometry& n, bool selected, const RollColours& c)
{
    const auto k = alphaFactor (note);
    const auto w = n.width;
    const auto rh = n.rowHeight;

    g.setColour (juce::Colours::black.withAlpha (0.22f * k));
    g.fillRoundedRectangle (n.x0 + 3.0f, n.rowTop + 3.0f, std::max (0.0f, w - 1.0f), std::max (0.0f, rh - 1.0f), 4.0f);
    g.setColour (juce::Colours::black.withAlpha (0.12f * k));
    g.fillRoundedRectangle (n.x0 + 3.0f, n.rowTop + 3.0f, std::max (0.0f, w + 2.0f), std::max (0.0f, rh + 2.0f), 6.0f);

    if (selected)
    {
        const auto glow = glowColour (note, c);
        g.setColour (glow.withAlpha (0.3f * k));
        g.fillRoundedRectangle (n.x0, n.rowTop, std::max (0.0f, w), std::max (0.0f, rh), 4.0f);
        g.setColour (glow.withAlpha (k));
    }
    else
    {
        g.setFillType (unselectedFill (note, c, k, n.x0 + 2.0f, n.rowTop + 2.0f, n.rowTop + rh - 2.0f));
    }
    g.fillRoundedRectangle (n.x0 + 2.0f, n.rowTop + 2.0f, w - 4.0f, rh - 4.0f, 3.0f);

    g.setColour (juce::Colours::white.withAlpha (0.3f * k));
    g.drawHorizontalLine ((int) (n.rowTop + 2.0f), n.x0 + 4.0f, n.x1() - 4.0f);
    g.setColour (juce::Colours::black.withAlpha (0.25f * k));
    g.drawHorizontalLine ((int) (n.rowTop + rh - 3.0f), n.x0 + 4.0f, n.x1() - 4.0f);
}

// The pitch sampled from the first pitch point to the note's end, every
// four pixels, at least 16 steps; LFO items shape it.
juce::Path samplePitchPath (const NoteData& note, const NoteGeometry& n)
{
    const auto t0 = note.pitchPoints.front().t;
    const auto xs = n.x0 + n.width * (float) t0 + 1.0f;
    const auto span = (n.x1() - 1.0f) - xs;
    const auto n4 = (int) (span * 0.25f);
    const auto steps = std::max (16, n4);
    const auto step = span / (float) steps;

    juce::Path path;
    path.preallocateSpace (3 * (steps + 1) + 3);
    for (int i = 0; i <= steps; ++i)
    {
        const auto t = t0 + (1.0 - t0) * (double) i / (double) steps;
        const auto y = n.pointY (note.pitchOffsetAtBeat (note.startBeat + note.lengthBeats * t));
        const auto x = xs + (float) i * step;
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    return path;
}

void paintCurve (juce::Graphics& g, const RollPaintContext& context, const NoteData& note, const NoteGeometry& n,
                 bool selected, const RollColours& c)
{
    const auto k = alphaFactor (note);
    const auto path = samplePitchPath (note, n);
    const auto thickness = (note.lineW >= 0.0f ? note.lineW : context.model.design.noteWidthFactor) * n.rowHeight;

    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, path);

    g.setColour (juce::Colours::black.withAlpha (0.22f * k));
    g.fillPath (outline, juce::AffineTransform::translation (2.5f, 2.5f));
    g.setColour (juce::Colours::black.withAlpha (0.1f * k));
    g.fillPath (outline, juce::AffineTransform::translation (4.0f, 4.0f));

    if (selected)
    {
        const auto glow = glowColour (note, c);
        g.setColour (glow.withAlpha (0.2f * k));
        g.fillPath (outline);
        g.setColour (glow.withAlpha (k));
    }
    else
    {
        g.setFillType (unselectedFill (note, c, k, n.x0, n.rowTop, n.rowTop + n.rowHeight));
    }
    g.fillPath (outline);

    const juce::PathStrokeType roundLine (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (juce::Colours::white.withAlpha (0.3f * k));
    g.strokePath (path, roundLine, juce::AffineTransform::translation (0.0f, -0.4f * thickness));
    g.setColour (juce::Colours::black.withAlpha (0.25f * k));
    g.strokePath (path, juce::PathStrokeType (1.0f), juce::AffineTransform::translation (0.0f, 0.4f * thickness));
    g.setColour (juce::Colours::black.withAlpha (0.12f * k));
    g.strokePath (path, juce::PathStrokeType (1.2f), juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (juce::Colours::white.withAlpha (0.22f * k));
    g.strokePath (path, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colours::white.withAlpha (0.1f * k));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

void paintLabel (juce::Graphics& g, const NoteData& note, const NoteGeometry& n, const RollColours& c)
{
    const auto size = std::min (n.rowHeight - 3.0f, 10.0f);
    if (size < 6.0f)
        return;
    const auto left = std::max (42.0f, n.x0 + 8.0f);
    const auto curveStart = note.pitchPoints.empty() ? n.x1() : n.pointX (note.pitchPoints.front().t);
    const auto width = std::min (n.x1() - 2.0f, curveStart - 4.0f) - left;
    if (! (width > 18.0f))
        return;

    g.setFont (makeBoldFont (size));
    g.setColour (c.accent.darker (0.75f).darker (0.3f).withAlpha (note.ghosted ? 0.5f : 0.85f));
    g.drawText (noteNameWithOctave (note.noteNumber), (int) left, (int) (n.rowTop + 1.0f), (int) width,
                (int) (n.rowHeight - 2.0f), juce::Justification::centredLeft, false);
}

void strokePolyline (juce::Graphics& g, const NoteData& note, const NoteGeometry& n, const std::vector<PitchPoint>& curve,
                     double a, double b, int m)
{
    juce::Path line;
    for (int j = 0; j <= m; ++j)
    {
        const auto t = a + (b - a) * (double) j / (double) m;
        const auto x = n.pointX (t);
        const auto y = n.pointY (evaluatePitchCurve (curve, t));
        if (j == 0)
            line.startNewSubPath (x, y);
        else
            line.lineTo (x, y);
    }
    juce::ignoreUnused (note);
    g.strokePath (line, juce::PathStrokeType (1.5f));
}

void paintLfoOverlays (juce::Graphics& g, const RollPaintContext& context, const NoteData& note, const NoteGeometry& n,
                       const RollColours& c)
{
    const auto width = (float) context.geometry.getWidth();
    for (const auto& lfo : note.pitchLfos)
    {
        const auto xa = n.pointX (lfo.t0);
        const auto xb = n.pointX (lfo.t1);
        if (xb < -50.0f || xa > width + 50.0f)
            continue;
        const auto m = std::max (2, (int) ((xb - xa) * 0.5f));
        g.setColour ((note.hasColour ? juce::Colour (note.colA) : c.note).withAlpha ((juce::uint8) 0x4c));
        strokePolyline (g, note, n, note.pitchPoints, lfo.t0, lfo.t1, m);
        if (! lfo.GP.empty())
        {
            g.setColour (juce::Colour (0xb2fbbf24u));
            strokePolyline (g, note, n, lfo.GP, lfo.t0, lfo.t1, m);
        }
    }
}

void paintChopped (juce::Graphics& g, const RollPaintContext& context, const NoteData& note, bool selected)
{
    for (auto slice : bakedChopSlices (note))
    {
        slice.ghosted = note.ghosted;
        slice.hasColour = note.hasColour;
        slice.colA = note.colA;
        slice.colB = note.colB;
        slice.lineW = note.lineW;
        slice.hasPointColour = note.hasPointColour;
        slice.ptCol = note.ptCol;
        slice.hasChop = false;
        paintNote (g, context, slice, selected);
    }
    paintBezierHandles (g, context, note, selected);
}
} // namespace

bool isHiddenGhost (const RollPaintContext& context, const NoteData& note) noexcept
{
    return note.ghosted && context.live.hideGhostsDuringPlayback && context.live.playing;
}

void paintNote (juce::Graphics& g, const RollPaintContext& context, const NoteData& note, bool selected)
{
    if (note.hasChop && ! chopRangesOf (note).empty())
    {
        paintChopped (g, context, note, selected);
        return;
    }

    const NoteGeometry n (note, context.geometry);
    if (n.x1() < RollView::keyStripWidth || n.x0 > (float) context.geometry.getWidth())
        return;
    if (isHiddenGhost (context, note))
        return;

    const RollColours c (context.theme);
    if (note.pitchPoints.empty())
        paintBody (g, note, n, selected, c);
    else
        paintCurve (g, context, note, n, selected, c);

    if (! context.model.design.cleanUi)
        paintLabel (g, note, n, c);
    if (! context.live.playing)
        paintLfoOverlays (g, context, note, n, c);
    paintBezierHandles (g, context, note, selected);
}

void paintBezierHandles (juce::Graphics& g, const RollPaintContext& context, const NoteData& note, bool selected)
{
    const auto tool = context.model.tools.currentTool;
    if (! selected || note.pitchPoints.empty() || (tool != pencilTool && tool != pointTool))
        return;

    const NoteGeometry n (note, context.geometry);
    const auto drawHandle = [&g] (float px, float py, float ex, float ey)
    {
        g.setColour (juce::Colour (0x99f97316u));
        g.drawLine (px, py, ex, ey, 1.0f);
        g.setColour (juce::Colour (0xfff97316u));
        g.fillEllipse (ex - 4.0f, ey - 4.0f, 8.0f, 8.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xcc));
        g.drawEllipse (ex - 4.0f, ey - 4.0f, 8.0f, 8.0f, 1.0f);
    };

    for (const auto& p : note.pitchPoints)
    {
        if (! p.hasHandles())
            continue;
        const auto px = n.pointX (p.t);
        const auto py = n.pointY (p.v);
        if (p.hix != 0.0 || p.hiy != 0.0)
            drawHandle (px, py, px + (float) p.hix * n.width, py - (float) p.hiy * n.rowHeight);
        if (p.hox != 0.0 || p.hoy != 0.0)
            drawHandle (px, py, px + (float) p.hox * n.width, py - (float) p.hoy * n.rowHeight);
    }
}
