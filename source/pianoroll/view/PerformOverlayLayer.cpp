/*
 * Draws the Perform tool's overlay over the roll. Nothing is drawn unless the current tool is the
 * Perform tool; then four layers are painted in order: the recorded pitch path, the pending note
 * box, the status pill and the pointer readout. Each layer reads the perform samples and the live
 * pointer and playhead from the paint context. The path and the box follow the sample list from
 * first to last and stretch to the live playhead while recording. rowTop turns a possibly
 * fractional pitch into the y of its row top, so every layer lines up with the same rows.
 */
#include "pianoroll/view/PerformOverlayLayer.h"

#include <algorithm>
#include <cmath>

#include "editor/Fonts.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/view/RollColours.h"

namespace
{
const char* const pitchClassNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
const juce::Colour red (0xffef4444u);

// Pitch 127 sits at the header's bottom when scrollY is 0, and each lower pitch is one row further
// down; e.g. pitch 60 with scrollY 50 and rows 10px tall lands 170px below the header.
float rowTop (const RollPaintContext& c, double pitch)
{
    const auto rh = c.geometry.getRowHeight();
    return RollView::headerHeight + (float) (127.0 - pitch - c.model.view.scrollY) * rh;
}

// std::round takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
long long roundHalfAway (double v)
{
    return (long long) std::round (v);
}

void paintPath (juce::Graphics& g, const RollPaintContext& c, bool recordingLive)
{
    const auto& samples = c.model.perform.samples;
    // A line needs at least two samples, so a single sample draws no path.
    if (samples.size() < 2)
        return;
    const auto rh = c.geometry.getRowHeight();
    juce::Path path;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const auto r = roundHalfAway (samples[i].pitch);
        const auto x = c.geometry.beatToX (samples[i].beat);
        // The sample sits at the centre of its nearest row, moved by its fractional part, with
        // higher pitch going up; e.g. 60.3 is 0.3 row above the centre of row 60, and 59.6 is 0.4
        // row below it.
        const auto y = rowTop (c, (double) r) + rh / 2.0f - (float) (samples[i].pitch - (double) r) * rh;
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    // While recording during playback, the path is joined from its last sample to the playhead, at
    // the pitch under the pointer.
    if (recordingLive)
    {
        const auto p = c.geometry.yToPitch ((float) c.live.pointer.y);
        path.lineTo (c.geometry.beatToX (c.live.playheadBeat), rowTop (c, p) + rh / 2.0f);
    }
    g.setColour (juce::Colour (0xccef4444u));
    g.strokePath (path, juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

void paintPendingBox (juce::Graphics& g, const RollPaintContext& c)
{
    const auto& perform = c.model.perform;
    if (perform.samples.empty())
        return;
    const auto start = perform.samples.front().beat;
    // While recording, the box runs to the live playhead; otherwise it ends at the last sample's
    // beat.
    const auto end = perform.recording ? c.live.playheadBeat : perform.samples.back().beat;
    // Starting from the opposite ends of 0..127 means the first sample inside that range replaces
    // both extremes.
    double highest = 0.0, lowest = 127.0;
    for (const auto& s : perform.samples)
    {
        highest = std::max (highest, s.pitch);
        lowest = std::min (lowest, s.pitch);
    }
    // The box takes the row midway between the extremes; e.g. samples from 60 to 64.6 give 62.3,
    // which is row 62.
    const auto row = roundHalfAway ((highest + lowest) / 2.0);
    const auto width = (float) (end - start) * c.geometry.getPixelsPerBeat();
    // A box narrower than a pixel, as at the very start of a take, is skipped.
    if (width > 1.0f)
    {
        g.setColour (juce::Colour (0x1fef4444u));
        g.fillRoundedRectangle (c.geometry.beatToX (start), rowTop (c, (double) row), width,
                                c.geometry.getRowHeight(), 2.0f);
    }
}

void paintStatusPill (juce::Graphics& g, const RollPaintContext& c)
{
    const bool recording = c.model.perform.recording;
    const juce::String text = recording ? "REC - Painting pitch at playhead"
                            : c.live.playing ? "Click+drag to paint pitch at the playhead"
                                             : "Press Space, then click+drag to paint pitch live";
    const juce::Font font (11.0f);
    // The text box leaves room for the red dot while recording; the pill
    // grows by it so the text is never cut.
    const auto w = font.getStringWidthFloat (text) + (recording ? 30.0f : 20.0f);
    const auto W = (float) c.geometry.getWidth();
    // The pill is centred over the area right of the 40px strip; e.g. a width W of 840 puts the
    // centre at 440, so a 200px pill starts at 340.
    const auto px = (W - 40.0f) / 2.0f + 40.0f - w / 2.0f;
    const juce::Rectangle<float> pill (px, 76.0f, w, 22.0f);
    g.setColour (juce::Colour (recording ? 0xdd7f1d1du : 0xdd0f172au));
    g.fillRoundedRectangle (pill, 5.0f);
    g.setColour (juce::Colour (recording ? 0xb2ef4444u : 0xff334155u));
    g.drawRoundedRectangle (pill, 5.0f, 1.0f);
    if (recording)
    {
        g.setColour (red);
        g.fillEllipse (px + 6.0f, 83.0f, 8.0f, 8.0f);
    }
    g.setFont (font);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xe6));
    // When recording, the text starts after the dot and keeps text width plus 8px; otherwise it
    // gets 4px insets on both sides and keeps text width plus 12px.
    g.drawText (text, juce::Rectangle<int> ((int) (recording ? px + 18.0f : px + 4.0f), 76,
                                            (int) (recording ? w - 22.0f : w - 8.0f), 22),
                juce::Justification::centred, true);
}

void paintReadout (juce::Graphics& g, const RollPaintContext& c, juce::Colour accent)
{
    const auto mx = (float) c.live.pointer.x, my = (float) c.live.pointer.y;
    // No readout appears while the pointer is above y 70 or left of x 40.
    if (my < 70.0f || mx < 40.0f)
        return;
    const bool recording = c.model.perform.recording;
    const auto rh = c.geometry.getRowHeight();
    // The row is counted down from the top through the pointer's offset plus scrollY, truncated,
    // then clamped to 0..127; e.g. rows 10px tall, scrollY 50 and y 245 give 67.5, then 67, so row
    // 60.
    const auto r = std::clamp (127 - (int) ((my - 70.0f) / rh + c.model.view.scrollY), 0, 127);
    const auto top = rowTop (c, r);

    g.setColour (recording ? juce::Colour (0x26ef4444u) : accent.withAlpha ((juce::uint8) 0x1a));
    g.fillRect (40.0f, top, (float) c.geometry.getWidth() - 40.0f, rh);

    // A pointer above the row centre gives positive cents, and a full row is 100; e.g. 3px above
    // the centre with rows 10px tall gives +30.
    const auto cents = ((top + rh / 2.0f) - my) / rh * 100.0f;
    // The pitch class comes from r % 12 and the octave from r / 12, so 60 reads "C5".
    juce::String label = juce::String (pitchClassNames[r % 12]) + juce::String (r / 12);
    // Offsets under half a cent get no suffix. Positive values get " +"; negative ones get a
    // space, and the number carries its own minus.
    if (std::abs (cents) >= 0.5f)
        label << (cents > 0.0f ? " +" : " ") << juce::String (roundHalfAway (cents)) << juce::String (juce::CharPointer_UTF8 ("\xc2\xa2"));

    const auto font = makeBoldFont (13.0f);
    const auto w = font.getStringWidthFloat (label) + 14.0f;
    // The box sits 18px right of the pointer and is vertically centred on it.
    const juce::Rectangle<float> box (mx + 18.0f, my - 10.0f, w, 20.0f);
    g.setColour (juce::Colour (recording ? 0xdd3b0a0au : 0xdd0a0f1au));
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour (recording ? juce::Colour (0x80ef4444u) : accent.withAlpha ((juce::uint8) 0x80));
    g.drawRoundedRectangle (box, 5.0f, 1.0f);
    g.setFont (font);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xf2));
    g.drawText (label, juce::Rectangle<int> ((int) (mx + 19.0f), (int) (my - 10.0f), (int) (w - 2.0f), 20),
                juce::Justification::centred, true);
}
} // namespace

void paintPerformOverlayLayer (juce::Graphics& g, const RollPaintContext& context)
{
    if (context.model.tools.currentTool != performTool)
        return;
    // The path's joining segment to the playhead needs both recording and playback.
    paintPath (g, context, context.model.perform.recording && context.live.playing);
    paintPendingBox (g, context);
    paintStatusPill (g, context);
    paintReadout (g, context, RollColours (context.theme).accent);
}
