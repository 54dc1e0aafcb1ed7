/*
 * Paints the synth page and turns presses and vertical drags into engine changes. paint lays out
 * four sections in a two-by-two grid from the component's size and records each knob's centre as
 * it draws it, so knobAt, mouseDown and mouseDoubleClick can only hit knobs after a paint.
 * pressControl handles the header tab, the gear, the filter switch and type selector and the
 * tuning box before any knob drag can start. A knob drag is bracketed by the gesture callbacks
 * from press to release. The timer runs only while the page is visible and repaints when a voice's
 * envelope is moving or the engine's values change.
 */
#include "gui/instruments/BuiltInSynthPanel.h"

#include <algorithm>
#include <cmath>

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Fonts.h"
#include "gui/instruments/PageChrome.h"
#include "gui/instruments/SynthDisplays.h"

namespace
{
// Distance in pixels from a recorded knob centre within which a press counts as hitting that knob;
// the drawn knob face has a radius of 22.
constexpr float knobHitRadius = 30.0f;
// Indexed in step with tuningPresetLabels and tuningPresetBounds. A preset button lights when the
// engine's tuning lies within 0.01 Hz of its entry.
const double tuningPresets[] = { 440.0, 432.0, 430.539 };
const char* const tuningPresetLabels[] = { "440", "432", "C256" };
// Indexed by the engine's filter type 0 to 4. The selector wraps within this range and draws no
// name for a type outside it.
const char* const filterTypeNames[] = { "LP 12", "LP 24", "HP 12", "BP 12", "Notch" };

} // namespace

BuiltInSynthPanel::BuiltInSynthPanel()
{
    // Lets a press take focus, so the space key reaches keyPressed.
    setWantsKeyboardFocus (true);
}

// The 33 ms period gives about thirty ticks a second, and each tick lets timerCallback decide
// whether the moving displays need a repaint.
void BuiltInSynthPanel::visibilityChanged()
{
    // A hidden page's ticks would only wake the program to find nothing to
    // draw.
    if (isVisible())
        startTimer (33);
    else
        stopTimer();
}

BuiltInSynthPanel::~BuiltInSynthPanel()
{
    // Stops the ticks so none arrives while the page is being torn down.
    stopTimer();
}

// Scans the centres recorded during the last paint, in the order the knobs were painted, and
// returns the first within knobHitRadius. Before any paint numKnobs is zero, so it returns -1.
int BuiltInSynthPanel::knobAt (juce::Point<float> p) const noexcept
{
    for (int i = 0; i < numKnobs; ++i)
        if (knobCentres[(size_t) i].getDistanceFrom (p) <= knobHitRadius)
            return i;
    return -1;
}

//==============================================================================
void BuiltInSynthPanel::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // Cleared before either early return, so a page too narrow to draw, or one without an engine,
    // has no knobs to hit.
    numKnobs = 0;
    if (W <= 99.0f)
        return;
    PageChrome::paintBackground (g, W, H);
    // Without an engine only the background is drawn, because every section below reads from the
    // engine.
    if (engine == nullptr)
        return;
    paintHeader (g, W);

    // Two columns with 8 px outer margins and a 6 px gap, since 2 * cw + 22 equals W. For W = 800,
    // cw = 389: the left column spans 8 to 397 and the right one 403 to 792.
    const float cw = (W - 22.0f) / 2.0f;
    // Two rows start at 44 and rh + 50 with a 6 px gap between them. They end at H - 22, leaving
    // the strip where the hint line is drawn.
    const float rh = (H - 72.0f) / 2.0f;
    // Each display gets the row height less 120 px for the title and knobs, but never less than 30
    // px.
    const float dh = std::max (rh - 120.0f, 30.0f);
    const float displayW = (cw - 24.0f) / 2.0f;
    const float leftX = 8.0f, rightX = cw + 14.0f, topY = 44.0f, bottomY = rh + 50.0f;
    // Centres a display half the column's width less 12 px, and places it 28 px below the section
    // top to clear the title.
    auto displayBox = [&] (float x, float y, float h) { return juce::Rectangle<float> (x + (cw - displayW) / 2.0f, y + 28.0f, displayW, h); };

    // OSCILLATOR: the open tuning box takes its room from the wave display,
    // so the knobs stay inside the section.
    {
        constexpr float tuningBoxRoom = 46.0f;
        // While the tuning box is open, the wave display shrinks by 46 px (down to nothing if
        // needed) and the knobs move down by the same amount.
        const auto wave = displayBox (leftX, topY, tuningShown ? std::max (dh - tuningBoxRoom, 0.0f) : dh);
        float knobTop = wave.getBottom() + 14.0f;
        if (tuningShown)
            knobTop += tuningBoxRoom;
        // The last argument runs from the content top (section top plus 28) to 68 px below the
        // knob row, which takes in the knob labels. paintSection outlines that height plus the
        // title.
        paintSection (g, "OSCILLATOR", { leftX, topY, cw, rh }, 0xff1a3828, knobTop + 68.0f - (topY + 28.0f));
        // Skips a display that the tuning box has squeezed below one pixel high.
        if (wave.getHeight() >= 1.0f)
            SynthDisplays::paintWave (g, wave, *engine);
        paintTuning (g, wave);
        // Six knobs: the spacing is a sixth of the column less 14 px, at most 56. The first centre
        // is placed so that the five gaps spanning the row are centred in the column.
        const float s = std::min ((cw - 14.0f) / 6.0f, 56.0f);
        paintKnobRow (g, leftX + (cw - 5.0f * s) / 2.0f, s, knobTop,
                      { SynthParam::Wave, SynthParam::Octave, SynthParam::Semitones, SynthParam::Level, SynthParam::Phase, SynthParam::RandomPhase });
        // Recomputed at every paint, so pressControl always tests the gear where it was last
        // drawn.
        gearBounds = { leftX + cw - 25.0f, topY + 1.0f, 20.0f, 20.0f };
        paintGear (g);
    }
    // UNISON
    {
        const auto box = displayBox (rightX, topY, dh);
        const float knobTop = box.getBottom() + 18.0f;
        paintSection (g, "UNISON", { rightX, topY, cw, rh }, 0xff1a2030, knobTop + 68.0f - (topY + 28.0f));
        SynthDisplays::paintUnison (g, box, *engine);
        // Two knobs one spacing apart, with the pair centred on the column.
        const float s = std::min ((cw - 10.0f) / 2.0f, 60.0f);
        paintKnobRow (g, rightX + (cw - s) / 2.0f, s, knobTop, { SynthParam::Voices, SynthParam::Detune });
    }
    // ENVELOPE
    {
        const auto box = displayBox (leftX, bottomY, dh);
        const float knobTop = box.getBottom() + 18.0f;
        paintSection (g, "ENVELOPE", { leftX, bottomY, cw, rh }, 0xff2a2210, knobTop + 68.0f - (bottomY + 28.0f));
        // Also passes the voice from findLiveVoice, the same call timerCallback uses to decide
        // whether to repaint.
        SynthDisplays::paintEnvelope (g, box, *engine, SynthDisplays::findLiveVoice (*engine));
        // Five knobs, spacing at most 54, with the span of four gaps centred.
        const float s = std::min ((cw - 14.0f) / 5.0f, 54.0f);
        paintKnobRow (g, leftX + (cw - 4.0f * s) / 2.0f, s, knobTop,
                      { SynthParam::Attack, SynthParam::Hold, SynthParam::Decay, SynthParam::Sustain, SynthParam::Release });
    }
    // FILTER
    {
        // The filter display is 44 px shorter than the others, but never under 30 px, to leave
        // room for the type selector below it.
        const auto box = displayBox (rightX, bottomY, std::max (dh - 44.0f, 30.0f));
        const float selectorTop = box.getBottom() + 12.0f;
        // The knobs sit below the 18 px selector plus a 14 px gap.
        const float knobTop = selectorTop + 18.0f + 14.0f;
        const juce::Rectangle<float> section { rightX, bottomY, cw, rh };
        paintSection (g, "FILTER", section, 0xff162840, knobTop + 68.0f - (bottomY + 28.0f));
        SynthDisplays::paintFilterResponse (g, box, *engine);
        paintFilterControls (g, section, selectorTop);
        // Cutoff sits in the middle, with resonance and drive a fixed 60 px to either side
        // whatever the column width.
        const float cx = rightX + cw / 2.0f;
        paintKnob (g, cx, knobTop, SynthParam::Cutoff);
        paintKnob (g, cx - 60.0f, knobTop, SynthParam::Resonance);
        paintKnob (g, cx + 60.0f, knobTop, SynthParam::Drive);
    }

    g.setColour (juce::Colour (0xff475569));
    g.setFont (makeRegularFont (9.0f));
    g.drawText ("Pitch bend: +/-48st  |  Drag knobs  |  Fully MPE compatible",
                juce::Rectangle<float> (0, H - 18, W, 18), juce::Justification::centred);
}

void BuiltInSynthPanel::paintHeader (juce::Graphics& g, float W)
{
    PageChrome::paintHeaderBar (g, W);
    // The x returned here is where the note after the title is placed.
    const float x = PageChrome::paintTitle (g, "Synth");
    g.setColour (juce::Colour (0xfffbbf24));
    g.setFont (makeRegularFont (8.5f));
    g.drawText ("WORK IN PROGRESS", juce::Rectangle<float> (x + 6, 5, 140, 32), juce::Justification::centredLeft);

    PageChrome::paintTab (g, { W - 134, 12, 60, 18 }, "Synth", true);
    // Stored for mouseDown. Only the Sampler tab responds to presses; the Synth tab is drawn as
    // the current one.
    samplerTabBounds = { W - 74, 12, 60, 18 };
    PageChrome::paintTab (g, samplerTabBounds, "Sampler", false);
}

// Draws a dark rim, then the section colour, then a translucent dark face 2 px in, which leaves a
// coloured border. A faint outline then wraps only the title plus the given content height, not
// the whole section.
void BuiltInSynthPanel::paintSection (juce::Graphics& g, const char* title, juce::Rectangle<float> r,
                                      juce::uint32 colour, float contentHeight)
{
    g.setColour (juce::Colour (0xff060a14));
    g.fillRoundedRectangle (r.expanded (1.5f), 7.0f);
    g.setColour (juce::Colour (colour));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (juce::Colour (0xff0a1018).withAlpha (0.85f));
    g.fillRoundedRectangle (r.reduced (2.0f), 5.0f);
    g.setColour (juce::Colour (0xffd8e4f0));
    g.setFont (makeBoldFont (13.0f));
    g.drawText (title, juce::Rectangle<float> (r.getX() + 8, r.getY() + 2, r.getWidth() - 16, 20), juce::Justification::centred);
    g.setColour (juce::Colour (colour).brighter (0.15f).withAlpha (0.3f));
    g.drawRoundedRectangle (r.withHeight (contentHeight + 34.0f), 6.0f, 1.0f);
}

void BuiltInSynthPanel::paintKnobRow (juce::Graphics& g, float firstX, float spacing, float top,
                                      std::initializer_list<SynthParam> params)
{
    float x = firstX;
    for (auto p : params)
    {
        paintKnob (g, x, top, p);
        x += spacing;
    }
}

void BuiltInSynthPanel::paintKnob (juce::Graphics& g, float cx, float top, SynthParam param)
{
    // Records at most numSynthParams centres per paint, so painting more knobs than that leaves
    // the extra ones unhittable rather than writing past the array.
    if (numKnobs < numSynthParams)
        knobCentres[(size_t) numKnobs++] = { cx, top + 26.0f };

    const float cy = top + 24.0f;
    g.setColour (juce::Colour (0xff080e1a));
    g.fillEllipse (cx - 22, cy - 20, 44, 44);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff151e30), cx, cy - 22, juce::Colour (0xff222e45), cx, cy + 22, false));
    g.fillEllipse (cx - 22, cy - 22, 44, 44);
    g.setColour (juce::Colour (0x25ffffff));
    g.drawEllipse (cx - 21, cy - 21, 42, 42, 0.8f);
    g.setColour (juce::Colour (0xff2d3a4f));
    g.drawEllipse (cx - 22, cy - 22, 44, 44, 1.0f);

    const float fraction = SynthKnobBinding::getFraction (*engine, param);
    // A negative fraction from the binding draws no arc, only the value text and the label.
    if (fraction >= 0.0f)
    {
        constexpr float start = juce::MathConstants<float>::pi * 0.75f;
        // The value arc covers the fraction of a 270 degree sweep, capped at the full sweep. For a
        // fraction of 0.5 it ends 135 degrees past the start.
        const float end = start + std::min (fraction, 1.0f) * juce::MathConstants<float>::pi * 1.5f;
        juce::Path track, value;
        track.addCentredArc (cx, cy, 26, 26, 0, start, start + juce::MathConstants<float>::pi * 1.5f, true);
        value.addCentredArc (cx, cy, 26, 26, 0, start, end, true);
        g.setColour (juce::Colour (0xff0a1018));
        g.strokePath (track, juce::PathStrokeType (3.0f));
        g.setColour (juce::Colour (0xff22c55e));
        g.strokePath (value, juce::PathStrokeType (3.0f));
        const auto dot = value.getCurrentPosition();
        g.fillEllipse (dot.x - 2.5f, dot.y - 2.5f, 5, 5);
    }
    g.setColour (juce::Colour (0xffe2e8f0));
    g.setFont (makeBoldFont (10.5f));
    g.drawText (SynthKnobBinding::getValueText (*engine, param), juce::Rectangle<float> (cx - 24, cy - 7, 48, 14), juce::Justification::centred);
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (makeBoldFont (8.5f));
    g.drawText (getSynthParamInfo (param).knobLabel, juce::Rectangle<float> (cx - 26, top + 51, 52, 12), juce::Justification::centred);
}

void BuiltInSynthPanel::paintFilterControls (juce::Graphics& g, juce::Rectangle<float> section, float selectorTop)
{
    // Measured with the same bold 13 px font that paintSection uses, so the tick sits 6 px to the
    // right of the centred FILTER title.
    const float titleW = makeBoldFont (13.0f).getStringWidthFloat ("FILTER");
    filterSwitchBounds = PageChrome::paintTick (g, { section.getCentreX() + titleW / 2.0f + 6.0f, section.getY() + 4.5f },
                                                engine->isFilterEnabled());

    // The selector is at most 110 px wide, and keeps 10 px from each section edge when the section
    // is narrower.
    const float m = std::min (section.getWidth() - 20.0f, 110.0f);
    typeSelectorBounds = { section.getCentreX() - m / 2.0f, selectorTop, m, 18 };
    g.setColour (juce::Colour (0xff0e1828));
    g.fillRoundedRectangle (typeSelectorBounds, 3.0f);
    g.setColour (juce::Colour (0xff2a4060));
    g.drawRoundedRectangle (typeSelectorBounds, 3.0f, 1.0f);
    g.setColour (juce::Colour (0xff4a7090));
    g.setFont (makeBoldFont (12.0f));
    // The two 20 px ends mark the halves that pressControl splits at the centre; the type name is
    // drawn between them.
    g.drawText (juce::String::fromUTF8 ("\xe2\x97\x80"), typeSelectorBounds.withWidth (20), juce::Justification::centred);
    g.drawText (juce::String::fromUTF8 ("\xe2\x96\xb6"), typeSelectorBounds.withTrimmedLeft (m - 20), juce::Justification::centred);
    const int type = engine->getFilterType();
    g.setColour (juce::Colour (0xffe2e8f0));
    g.setFont (makeBoldFont (10.0f));
    g.drawText ((type >= 0 && type <= 4) ? filterTypeNames[type] : "", typeSelectorBounds.reduced (20, 0), juce::Justification::centred);
}

// The twelve points alternate between two radii, so it reads as a gear.
void BuiltInSynthPanel::paintGear (juce::Graphics& g)
{
    // Points start straight up and run clockwise, and the fill turns green while the tuning box is
    // open.
    const float cx = gearBounds.getCentreX(), cy = gearBounds.getCentreY();
    juce::Path star;
    for (int i = 0; i < 12; ++i)
    {
        const float r = (i % 2 == 0) ? 6.3f : 3.78f;
        const float a = (float) i * juce::MathConstants<float>::twoPi / 12.0f;
        const juce::Point<float> p (cx + r * std::sin (a), cy - r * std::cos (a));
        if (i == 0) star.startNewSubPath (p); else star.lineTo (p);
    }
    star.closeSubPath();
    g.setColour (juce::Colour (tuningShown ? 0xff22c55e : 0xff64748b));
    g.fillPath (star);
    g.setColour (juce::Colour (0xff0a1018));
    g.fillEllipse (cx - 2.0f, cy - 2.0f, 4.0f, 4.0f);
}

// The box under the wave view, 20 px wider than it; while it is hidden its
// controls are moved off the page so no press can reach them.
void BuiltInSynthPanel::paintTuning (juce::Graphics& g, juce::Rectangle<float> wave)
{
    if (! tuningShown)
    {
        tuningValueBounds = juce::Rectangle<float> (-1000.0f, -1000.0f, 0.0f, 0.0f);
        for (auto& r : tuningPresetBounds)
            r = tuningValueBounds;
        return;
    }
    const float bw = wave.getWidth() + 20.0f;
    // The box reaches 10 px beyond the wave view on each side and sits 4 px below it, so with its
    // 42 px height it fills the 46 px room that paint makes for it.
    const juce::Rectangle<float> box { wave.getX() - 10.0f, wave.getBottom() + 4.0f, bw, 42.0f };
    g.setColour (juce::Colour (0xff0a1a10));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colour (0xff1a3828));
    g.drawRoundedRectangle (box, 4.0f, 0.8f);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (makeBoldFont (8.0f));
    g.drawText ("TUNING", juce::Rectangle<float> (box.getX() + 6, box.getY() + 3, 44, 16), juce::Justification::centredLeft);

    const double hz = engine->getTuning();
    // The value field is centred in the box. Pressing it starts a tuning drag, and double-clicking
    // it resets the tuning.
    tuningValueBounds = { box.getX() + bw / 2.0f - 35.0f, box.getY() + 4.0f, 70.0f, 14.0f };
    g.setColour (juce::Colour (0xff0e1828));
    g.fillRoundedRectangle (tuningValueBounds, 3.0f);
    g.setColour (juce::Colour (0x8022c55e));
    g.drawRoundedRectangle (tuningValueBounds, 3.0f, 0.8f);
    g.setColour (juce::Colour (0xff22c55e));
    g.setFont (makeBoldFont (10.0f));
    g.drawText (juce::String (hz, 1) + " Hz", tuningValueBounds, juce::Justification::centred);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (makeRegularFont (7.5f));
    // C4 lies nine semitones below the A that the tuning sets, a factor of 2^-0.75, so at 440 Hz
    // this reads 261.6 Hz.
    g.drawText ("C4=" + juce::String (hz * std::pow (2.0, -0.75), 1) + "Hz",
                juce::Rectangle<float> (tuningValueBounds.getX() + 74.0f, box.getY() + 4.0f, 60.0f, 14.0f), juce::Justification::centredLeft);

    g.setFont (makeBoldFont (8.0f));
    for (size_t i = 0; i < tuningPresetBounds.size(); ++i)
    {
        auto& r = tuningPresetBounds[i];
        // Three 32 px buttons 36 px apart span 104 px, centred in the box.
        r = { box.getX() + (bw - 104.0f) / 2.0f + (float) i * 36.0f, box.getY() + 23.0f, 32.0f, 12.0f };
        // A dragged value that lands within 0.01 Hz of a preset also lights that preset.
        const bool lit = std::abs (tuningPresets[i] - hz) <= 0.01;
        g.setColour (juce::Colour (lit ? 0x4022c55e : 0xff0e1828));
        g.fillRoundedRectangle (r, 2.0f);
        g.setColour (juce::Colour (lit ? 0xff22c55e : 0xff475569));
        g.drawRoundedRectangle (r, 2.0f, 0.8f);
        g.setColour (juce::Colour (lit ? 0xff22c55e : 0xff94a3b8));
        g.drawText (tuningPresetLabels[i], r, juce::Justification::centred);
    }
}

//==============================================================================
void BuiltInSynthPanel::mouseDown (const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    const auto p = e.position;
    // The tab is tested before the engine check, so switching pages works even with no engine.
    if (samplerTabBounds.contains (p))
    {
        if (onSwitchToSampler)
            onSwitchToSampler();
        return;
    }
    // A hit on a header or section control ends the press there and starts no knob gesture.
    if (engine == nullptr || pressControl (p))
        return;

    tuningDrag = false;
    // Closes any gesture still open, for example one whose mouseUp never arrived, before this
    // press can begin a new one.
    endKnobGesture();
    // -1 when the press missed every knob, in which case mouseDrag does nothing.
    dragTarget = knobAt (p);
    lastDragY = dragStartY = p.y;
    // The engine's state at press time. Every applyDrag of this gesture receives it together with
    // the total movement since the press.
    saved = SynthKnobBinding::snapshot (*engine);
    if (dragTarget >= 0 && onGestureStarted)
        onGestureStarted ((SynthParam) dragTarget);
}

void BuiltInSynthPanel::endKnobGesture()
{
    // Sends onGestureEnded only for a gesture that started on a knob, then clears the target so a
    // second call sends nothing.
    if (dragTarget >= 0 && onGestureEnded)
        onGestureEnded ((SynthParam) dragTarget);
    dragTarget = -1;
}

// The header and section switches; true when the press hit one.
bool BuiltInSynthPanel::pressControl (juce::Point<float> p)
{
    // The controls are tested in this order, so one press changes at most one thing. The gear,
    // filter switch and type selector branches fall through to a repaint and return true.
    if (gearBounds.contains (p))
        tuningShown = ! tuningShown;
    else if (filterSwitchBounds.contains (p))
        engine->setFilterEnabled (! engine->isFilterEnabled());
    else if (typeSelectorBounds.contains (p))
    {
        // A press left of the selector's centre steps down and one right of it steps up, with
        // wrapping. From type 0 a left press gives -1, which is set as 4; from 4 a right press
        // gives 5, which is set as 0.
        int type = engine->getFilterType() + (p.x < typeSelectorBounds.getCentreX() ? -1 : 1);
        engine->setFilterType (type < 0 ? 4 : (type > 4 ? 0 : type));
    }
    else if (tuningShown && tuningValueBounds.contains (p))
    {
        // Only arms the drag; mouseDrag changes the tuning, so no repaint is needed yet.
        tuningDrag = true;
        lastDragY = p.y;
        return true;
    }
    else
    {
        // The preset bounds lie off the page while the box is closed, and tuningShown is tested as
        // well.
        for (size_t i = 0; i < tuningPresetBounds.size(); ++i)
            if (tuningShown && tuningPresetBounds[i].contains (p))
            {
                engine->setTuning (tuningPresets[i]);
                repaint();
                return true;
            }
        // Nothing was hit, so mouseDown goes on to look for a knob.
        return false;
    }
    repaint();
    return true;
}

void BuiltInSynthPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (engine == nullptr)
        return;
    const float y = e.position.y;
    if (tuningDrag)
    {
        // Moving up counts as positive: each pixel raises the tuning by 0.2 Hz, so 10 px adds 2
        // Hz. The result is held within 400 to 480 Hz.
        engine->setTuning (std::clamp (engine->getTuning() + (lastDragY - y) * 0.2, 400.0, 480.0));
        lastDragY = y;
        repaint();
        return;
    }
    if (dragTarget < 0)
        return;
    // d is the movement since the last event and dragStartY - y is the total since the press; the
    // binding receives both.
    const float d = lastDragY - y;
    lastDragY = y;
    SynthKnobBinding::applyDrag (*engine, (SynthParam) dragTarget, d, dragStartY - y, saved);
    if (onParameterMoved)
        onParameterMoved ((SynthParam) dragTarget);
    repaint();
}

void BuiltInSynthPanel::mouseUp (const juce::MouseEvent&)
{
    // Ends whichever was running, the knob gesture or the tuning drag.
    endKnobGesture();
    tuningDrag = false;
}

void BuiltInSynthPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (engine == nullptr)
        return;
    // A double-click on the tuning value restores 440 Hz; one on a knob restores that knob's
    // default.
    if (tuningShown && tuningValueBounds.contains (e.position))
        engine->setTuning (440.0);
    else if (const int knob = knobAt (e.position); knob >= 0)
    {
        // The reset gets its own start and end, so a host records it as one gesture.
        if (onGestureStarted)
            onGestureStarted ((SynthParam) knob);
        SynthKnobBinding::resetToDefault (*engine, (SynthParam) knob);
        if (onParameterMoved)
            onParameterMoved ((SynthParam) knob);
        if (onGestureEnded)
            onGestureEnded ((SynthParam) knob);
    }
    else
        return;
    // Reached only after one of the resets, so a double-click on nothing repaints nothing.
    repaint();
}

bool BuiltInSynthPanel::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false, so they pass on to the parent components.
    if (key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;
    // Space goes to the enclosing plugin editor, if there is one, and counts as handled only when
    // the editor takes it.
    auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>();
    return editor != nullptr && editor->keyPressed (key);
}

//==============================================================================
// A cheap fingerprint of every knob's value: a change made elsewhere (host
// automation, a loaded state) repaints the page without waiting for a note.
double BuiltInSynthPanel::snapshotValues() const noexcept
{
    // The filter switch and type add their own weights. Each knob's value is weighted by its index
    // plus one, times 1.0009, so two knobs trading values usually still change the sum.
    double sum = engine->getTuning() + (engine->isFilterEnabled() ? 7.0 : 0.0) + engine->getFilterType() * 13.0;
    for (int i = 0; i < numSynthParams; ++i)
        sum += SynthKnobBinding::getValue (*engine, (SynthParam) i) * (i + 1) * 1.0009;
    return sum;
}

void BuiltInSynthPanel::timerCallback()
{
    // isShowing also takes the parents into account, so a page inside a hidden parent does no
    // work.
    if (engine == nullptr || ! isShowing())
        return;
    const int live = SynthDisplays::findLiveVoice (*engine);
    const double values = snapshotValues();
    // Repaints while a voice's envelope is moving, so the displays follow it, or when the
    // fingerprint differs from the last tick's.
    if ((live >= 0 && engine->getVoice (live).getStage() != EnvelopeStage::idle) || values != lastSeenValues)
        repaint();
    // Stored at every tick, so each outside change causes one repaint.
    lastSeenValues = values;
}
