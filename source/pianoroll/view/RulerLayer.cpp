/*
 * Draws the ruler band from y 44 to 70 and labels its bar lines, counting bars from the start bar.
 * barLabel turns a beat index into that bar's label, adding the beat when the start bar is
 * fractional. paintRulerLayer chooses how many beats apart the labels go and skips labels that are
 * off screen or would be cut at the right edge.
 */
#include "pianoroll/view/RulerLayer.h"

#include <cmath>

#include "editor/Fonts.h"
#include "pianoroll/view/RollColours.h"
#include "pianoroll/view/VisibleSpan.h"

juce::String barLabel (int b, double loopStartBar)
{
    // The start bar's offset in beats. Example: start bar 1.5 gives an offset of 2. For b = 4, the
    // bar is floor(6 / 4) = 1, the beat is fmod(6, 4) = 2, and the label reads "2.3".
    const auto offset = (loopStartBar - 1.0) * 4.0;
    const auto bar = (int) std::floor (((double) b + offset) / 4.0);
    // A fraction under 0.01 counts as a whole start bar.
    if (loopStartBar - std::floor (loopStartBar) > 0.01)
    {
        const auto beat = (int) std::lround (std::fmod ((double) b + offset, 4.0)) % 4;
        return juce::String (bar + 1) + "." + juce::String (beat + 1);
    }
    return juce::String (bar + 1);
}

void paintRulerLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const VisibleSpan s (context);
    const RollColours c (context.theme);

    g.setColour (c.background);
    g.fillRect (0.0f, 44.0f, s.width, 26.0f);
    if (s.width > RollView::keyStripWidth)
    {
        g.setColour (c.gridLight());
        g.drawHorizontalLine (69, RollView::keyStripWidth, s.width);
    }

    const auto font = makeBoldFont (10.0f);
    g.setFont (font);
    g.setColour (juce::Colour (0xff94a3b8u));
    // A label per bar, or per two, four... bars where they would overlap.
    auto step = 4;
    // The step doubles until labels are at least 44 pixels apart. Example: 5 pixels per beat gives
    // 4, then 8, then 16 beats. The cap ends the loop when the zoom is zero or tiny.
    while ((float) step * s.ppb < 44.0f && step < (1 << 26))
        step *= 2;
    // The first label is at the multiple of the step at or before the first visible beat, so the
    // same bars keep their labels while scrolling.
    for (int b = step * (int) std::floor ((double) s.firstBeat / (double) step); b < s.lastBeat; b += step)
    {
        const auto x = s.beatX (b);
        if (! s.isXShown (x))
            continue;
        // A label the roll's right edge would cut reads as another number.
        const auto label = barLabel (b, context.model.playback.loopStartBar);
        if (x + font.getStringWidthFloat (label) / 2.0f > s.width)
            continue;
        g.drawText (label, (int) x - 20, 44, 40, 26, juce::Justification::centred, true);
    }
}
