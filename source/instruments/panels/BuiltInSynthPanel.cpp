/*
 * Draws the built-in synthesizer's page in four sections (oscillator, unison, envelope and filter)
 * and turns clicks, drags and double-clicks into changes on the engine. Paint records every knob
 * centre in order, plus the rectangles of the tab, gear, filter switch, type selector and tuning
 * controls. The mouse handlers hit-test against what the last paint stored. A press snapshots the
 * knob values through SynthKnobBinding, so each drag can be applied relative to its start. A 33 ms
 * timer repaints while the followed voice is not idle, or when a fingerprint of all the values
 * changes.
 */
#include "instruments/panels/BuiltInSynthPanel.h"

#include <algorithm>
#include <cmath>

#include <juce_audio_processors/juce_audio_processors.h>

#include "instruments/panels/SynthDisplays.h"

namespace
{
constexpr float knobHitRadius = 30.0f;
const double tuningPresets[] = { 440.0, 432.0, 430.539 };
const char* const filterTypeNames[] = { "LP 12", "LP 24", "HP 12", "BP 12", "Notch" };

void paintGrid (juce::Graphics& g, float w, float h)
{
    g.fillAll (juce::Colour (0xff0b1120));
    g.setColour (juce::Colour (0x08ffffff));
    for (float x = 0; x < w; x += 4.0f)
        g.drawVerticalLine ((int) x, 0.0f, h);
    for (float y = 0; y < h; y += 4.0f)
        g.drawHorizontalLine ((int) y, 0.0f, w);
    g.setColour (juce::Colour (0xff1a2540));
    g.drawRoundedRectangle (1, 1, w - 2, h - 2, 8.0f, 2.5f);
    g.setColour (juce::Colour (0xff0e1830));
    g.drawRoundedRectangle (3, 3, w - 6, h - 6, 6.0f, 1.0f);
}

void paintTab (juce::Graphics& g, juce::Rectangle<float> r, const char* text, bool current)
{
    g.setColour (juce::Colour (current ? 0x3322c55e : 0xff1e293b));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (juce::Colour (current ? 0xff22c55e : 0xff475569));
    g.drawRoundedRectangle (r, 3.0f, 1.0f);
    g.setColour (juce::Colour (current ? 0xff22c55e : 0xff64748b));
    g.setFont (juce::Font (10.0f, current ? juce::Font::bold : juce::Font::plain));
    g.drawText (text, r, juce::Justification::centred);
}
} // namespace

BuiltInSynthPanel::BuiltInSynthPanel()
{
    setWantsKeyboardFocus (true);
    // Ticks about 30 times a second to drive the repaint checks in timerCallback.
    startTimer (33);
}

BuiltInSynthPanel::~BuiltInSynthPanel()
{
    stopTimer();
}

int BuiltInSynthPanel::knobAt (juce::Point<float> p) const noexcept
{
    // Returns the paint-order index of the first knob within 30 px of the point, or -1. Callers
    // cast that index to SynthParam, so the order in which paint draws knobs must follow the
    // SynthParam order.
    for (int i = 0; i < numKnobs; ++i)
        if (knobCentres[(size_t) i].getDistanceFrom (p) <= knobHitRadius)
            return i;
    return -1;
}

//==============================================================================
void BuiltInSynthPanel::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // Reset before anything else, so a page that is too narrow to draw, or has no engine, keeps no
    // stale knob positions for hit-testing.
    numKnobs = 0;
    if (W <= 99.0f)
        return;
    paintGrid (g, W, H);
    if (engine == nullptr)
        return;
    paintHeader (g, W);

    // Two columns and two rows share the page. Example with W = 822 and H = 672: cw = 400 and rh =
    // 300, and the displays are 180 high (dh, never below 30) and 188 wide.
    const float cw = (W - 22.0f) / 2.0f;
    const float rh = (H - 72.0f) / 2.0f;
    const float dh = std::max (rh - 120.0f, 30.0f);
    const float displayW = (cw - 24.0f) / 2.0f;
    const float leftX = 8.0f, rightX = cw + 14.0f, topY = 44.0f, bottomY = rh + 50.0f;
    // Centres a display of width displayW in a column, 28 px below the section top, under the
    // title.
    auto displayBox = [&] (float x, float y, float h) { return juce::Rectangle<float> (x + (cw - displayW) / 2.0f, y + 28.0f, displayW, h); };

    // OSCILLATOR
    {
        const auto wave = displayBox (leftX, topY, dh);
        float knobTop = wave.getBottom() + 14.0f;
        // Opening the tuning box pushes the oscillator knobs 46 px down to make room for it.
        if (tuningShown)
            knobTop += 46.0f;
        // The last argument is the height from the content top to the bottom of the knob row, so
        // the inner outline wraps the display and the knobs.
        paintSection (g, "OSCILLATOR", { leftX, topY, cw, rh }, 0xff1a3828, knobTop + 68.0f - (topY + 28.0f));
        SynthDisplays::paintWave (g, wave, *engine);
        if (tuningShown)
            paintTuning (g, { wave.getX(), wave.getBottom() + 4.0f, wave.getWidth(), 42.0f });
        const float s = std::min ((cw - 14.0f) / 6.0f, 56.0f);
        // Six knobs at spacing s; the row start is offset by half of 5s, so the six centres sit
        // symmetrically in the column.
        paintKnobRow (g, leftX + (cw - 5.0f * s) / 2.0f, s, knobTop,
                      { SynthParam::Wave, SynthParam::Octave, SynthParam::Semitones, SynthParam::Level, SynthParam::Phase, SynthParam::RandomPhase });
        gearBounds = { leftX + cw - 25.0f, topY + 1.0f, 20.0f, 20.0f };
        g.setColour (juce::Colour (tuningShown ? 0xff22c55e : 0xff64748b));
        g.fillEllipse (gearBounds.reduced (4.0f));
        g.setColour (juce::Colour (0xff0a1018));
        g.fillEllipse (gearBounds.getCentreX() - 2.0f, gearBounds.getCentreY() - 2.0f, 4.0f, 4.0f);
    }
    // UNISON
    {
        const auto box = displayBox (rightX, topY, dh);
        const float knobTop = box.getBottom() + 18.0f;
        paintSection (g, "UNISON", { rightX, topY, cw, rh }, 0xff1a2030, knobTop + 68.0f - (topY + 28.0f));
        SynthDisplays::paintUnison (g, box, *engine);
        const float s = std::min ((cw - 10.0f) / 2.0f, 60.0f);
        paintKnobRow (g, rightX + (cw - s) / 2.0f, s, knobTop, { SynthParam::Voices, SynthParam::Detune });
    }
    // ENVELOPE
    {
        const auto box = displayBox (leftX, bottomY, dh);
        const float knobTop = box.getBottom() + 18.0f;
        paintSection (g, "ENVELOPE", { leftX, bottomY, cw, rh }, 0xff2a2210, knobTop + 68.0f - (bottomY + 28.0f));
        SynthDisplays::paintEnvelope (g, box, *engine, SynthDisplays::findLiveVoice (*engine));
        const float s = std::min ((cw - 14.0f) / 5.0f, 54.0f);
        paintKnobRow (g, leftX + (cw - 4.0f * s) / 2.0f, s, knobTop,
                      { SynthParam::Attack, SynthParam::Hold, SynthParam::Decay, SynthParam::Sustain, SynthParam::Release });
    }
    // FILTER
    {
        // The filter display is 44 px shorter than the others to leave room for the type selector.
        const auto box = displayBox (rightX, bottomY, std::max (dh - 44.0f, 30.0f));
        const float selectorTop = box.getBottom() + 12.0f;
        const float knobTop = selectorTop + 18.0f + 14.0f;
        const juce::Rectangle<float> section { rightX, bottomY, cw, rh };
        paintSection (g, "FILTER", section, 0xff162840, knobTop + 68.0f - (bottomY + 28.0f));
        SynthDisplays::paintFilterResponse (g, box, *engine);
        paintFilterControls (g, section, selectorTop);
        const float cx = rightX + cw / 2.0f;
        // Painted in the order cutoff, resonance, drive, which sets their knob indices, even
        // though resonance sits to the left on screen.
        paintKnob (g, cx, knobTop, SynthParam::Cutoff);
        paintKnob (g, cx - 60.0f, knobTop, SynthParam::Resonance);
        paintKnob (g, cx + 60.0f, knobTop, SynthParam::Drive);
    }

    g.setColour (juce::Colour (0xff475569));
    g.setFont (juce::Font (9.0f));
    g.drawText ("Pitch bend: +/-48st  |  Drag knobs  |  Fully MPE compatible",
                juce::Rectangle<float> (0, H - 18, W, 18), juce::Justification::centred);
}

void BuiltInSynthPanel::paintHeader (juce::Graphics& g, float W)
{
    const juce::Rectangle<float> bar { 8, 4, W - 16, 34 };
    g.setColour (juce::Colour (0xff0a0f1a));
    g.fillRoundedRectangle (bar, 6.0f);
    g.setColour (juce::Colour (0xff1a2540));
    g.drawRoundedRectangle (bar, 6.0f, 1.5f);

    juce::Font bold (15.0f, juce::Font::bold);
    g.setFont (bold);
    float x = 20.0f;
    const std::pair<const char*, juce::uint32> runs[] = { { "Noct", 0xffe2e8f0 }, { "avelle", 0xff22c55e }, { " Synth", 0xff94a3b8 } };
    for (const auto& [text, colour] : runs)
    {
        g.setColour (juce::Colour (colour));
        g.drawText (text, juce::Rectangle<float> (x, 5, 200, 32), juce::Justification::centredLeft);
        x += bold.getStringWidthFloat (text);
    }
    g.setColour (juce::Colour (0xfffbbf24));
    g.setFont (juce::Font (8.5f));
    g.drawText ("WORK IN PROGRESS", juce::Rectangle<float> (x + 6, 5, 140, 32), juce::Justification::centredLeft);

    // Only the Sampler tab's rectangle is kept for clicks; the Synth tab is drawn as current.
    paintTab (g, { W - 134, 12, 60, 18 }, "Synth", true);
    samplerTabBounds = { W - 74, 12, 60, 18 };
    paintTab (g, samplerTabBounds, "Sampler", false);
}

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
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (title, juce::Rectangle<float> (r.getX() + 8, r.getY() + 2, r.getWidth() - 16, 20), juce::Justification::centred);
    g.setColour (juce::Colour (colour).brighter (0.15f).withAlpha (0.3f));
    // The faint outline ends 34 px below contentHeight, so it covers the title and the content
    // rather than the whole section.
    g.drawRoundedRectangle (r.withHeight (contentHeight + 34.0f), 6.0f, 1.0f);
}

void BuiltInSynthPanel::paintKnobRow (juce::Graphics& g, float firstX, float spacing, float top,
                                      std::initializer_list<SynthParam> params)
{
    float x = firstX;
    for (auto p : params)
    {
        // x advances by spacing after each knob, so n knobs span n - 1 spacings from firstX.
        paintKnob (g, x, top, p);
        x += spacing;
    }
}

void BuiltInSynthPanel::paintKnob (juce::Graphics& g, float cx, float top, SynthParam param)
{
    // Centres beyond numSynthParams are not stored, so such knobs would be drawn but never hit.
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
    // A negative fraction hides both arcs. Fractions above 1 are clamped to the full three-quarter
    // turn, and the dot marks the end of the value arc.
    if (fraction >= 0.0f)
    {
        constexpr float start = juce::MathConstants<float>::pi * 0.75f;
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
    g.setFont (juce::Font (10.5f, juce::Font::bold));
    g.drawText (SynthKnobBinding::getValueText (*engine, param), juce::Rectangle<float> (cx - 24, cy - 7, 48, 14), juce::Justification::centred);
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (juce::Font (8.5f, juce::Font::bold));
    g.drawText (getSynthParamInfo (param).knobLabel, juce::Rectangle<float> (cx - 26, top + 51, 52, 12), juce::Justification::centred);
}

void BuiltInSynthPanel::paintFilterControls (juce::Graphics& g, juce::Rectangle<float> section, float selectorTop)
{
    // Measures the title with the same font paintSection uses, so the check box lands 6 px right
    // of the centred FILTER title. Its hit area is 4 px larger on each side.
    const float titleW = juce::Font (13.0f, juce::Font::bold).getStringWidthFloat ("FILTER");
    const juce::Rectangle<float> tick { section.getCentreX() + titleW / 2.0f + 6.0f, section.getY() + 4.5f, 13, 13 };
    filterSwitchBounds = tick.expanded (4.0f);
    const bool on = engine->isFilterEnabled();
    g.setColour (juce::Colour (on ? 0xff22c55e : 0xff2d3a4f));
    g.fillRoundedRectangle (tick, 2.5f);
    g.setColour (juce::Colour (0xff475569));
    g.drawRoundedRectangle (tick, 2.5f, 1.0f);
    if (on)
    {
        juce::Path check;
        check.startNewSubPath (tick.getX() + 2.5f, tick.getY() + 6.5f);
        check.lineTo (tick.getX() + 5.2f, tick.getY() + 10.0f);
        check.lineTo (tick.getX() + 10.5f, tick.getY() + 2.5f);
        g.setColour (juce::Colours::white);
        g.strokePath (check, juce::PathStrokeType (1.5f));
    }

    const float m = std::min (section.getWidth() - 20.0f, 110.0f);
    typeSelectorBounds = { section.getCentreX() - m / 2.0f, selectorTop, m, 18 };
    g.setColour (juce::Colour (0xff0e1828));
    g.fillRoundedRectangle (typeSelectorBounds, 3.0f);
    g.setColour (juce::Colour (0xff2a4060));
    g.drawRoundedRectangle (typeSelectorBounds, 3.0f, 1.0f);
    g.setColour (juce::Colour (0xff4a7090));
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    g.drawText (juce::String::fromUTF8 ("\xe2\x97\x80"), typeSelectorBounds.withWidth (20), juce::Justification::centred);
    g.drawText (juce::String::fromUTF8 ("\xe2\x96\xb6"), typeSelectorBounds.withTrimmedLeft (m - 20), juce::Justification::centred);
    const int type = engine->getFilterType();
    g.setColour (juce::Colour (0xffe2e8f0));
    g.setFont (juce::Font (10.0f, juce::Font::bold));
    // Types 0 to 4 name LP 12 through Notch; any other value shows a blank label.
    g.drawText ((type >= 0 && type <= 4) ? filterTypeNames[type] : "", typeSelectorBounds.reduced (20, 0), juce::Justification::centred);
}

void BuiltInSynthPanel::paintTuning (juce::Graphics& g, juce::Rectangle<float> box)
{
    g.setColour (juce::Colour (0xff0d2818));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colour (0xff2a5a38));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (juce::Font (8.0f, juce::Font::bold));
    g.drawText ("TUNING", box.withHeight (14).reduced (4, 0), juce::Justification::centredLeft);
    // This is also the drag and double-click area. It is stored only while the box is painted, so
    // pressControl and mouseDoubleClick check tuningShown first.
    tuningValueBounds = { box.getX() + 4, box.getY() + 16, box.getWidth() * 0.4f, 22 };
    g.setColour (juce::Colour (0xffe2e8f0));
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText (juce::String (engine->getTuning(), 1) + " Hz", tuningValueBounds, juce::Justification::centredLeft);
    // The presets share the right 60% of the box as three equal buttons with 4 px gaps. The third
    // is shown with one decimal, the first two with none.
    const float presetW = box.getWidth() * 0.6f / 3.0f - 4.0f;
    for (size_t i = 0; i < tuningPresetBounds.size(); ++i)
    {
        tuningPresetBounds[i] = { tuningValueBounds.getRight() + (float) i * (presetW + 4.0f), box.getY() + 18, presetW, 18 };
        g.setColour (juce::Colour (0xff1e293b));
        g.fillRoundedRectangle (tuningPresetBounds[i], 3.0f);
        g.setColour (juce::Colour (0xff94a3b8));
        g.setFont (juce::Font (9.0f));
        g.drawText (juce::String (tuningPresets[i], i == 2 ? 1 : 0), tuningPresetBounds[i], juce::Justification::centred);
    }
}

//==============================================================================
void BuiltInSynthPanel::mouseDown (const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    const auto p = e.position;
    // The Sampler tab works even without an engine. A hit on a switch or tuning control ends the
    // press before any knob drag starts.
    if (samplerTabBounds.contains (p))
    {
        if (onSwitchToSampler)
            onSwitchToSampler();
        return;
    }
    if (engine == nullptr || pressControl (p))
        return;

    tuningDrag = false;
    dragTarget = knobAt (p);
    lastDragY = dragStartY = p.y;
    // The snapshot and dragStartY let applyDrag work from the values at press time and the total
    // offset, not only the step since the last event.
    saved = SynthKnobBinding::snapshot (*engine);
}

// The header and section switches; true when the press hit one.
bool BuiltInSynthPanel::pressControl (juce::Point<float> p)
{
    if (gearBounds.contains (p))
        tuningShown = ! tuningShown;
    else if (filterSwitchBounds.contains (p))
        engine->setFilterEnabled (! engine->isFilterEnabled());
    else if (typeSelectorBounds.contains (p))
    {
        // The left half steps down and the right half steps up, wrapping: from 0, left gives 4;
        // from 4, right gives 0.
        int type = engine->getFilterType() + (p.x < typeSelectorBounds.getCentreX() ? -1 : 1);
        engine->setFilterType (type < 0 ? 4 : (type > 4 ? 0 : type));
    }
    else if (tuningShown && tuningValueBounds.contains (p))
    {
        tuningDrag = true;
        lastDragY = p.y;
        return true;
    }
    else
    {
        // The preset rectangles keep their last painted positions while the tuning box is hidden,
        // so each is tested only when tuningShown is set.
        for (size_t i = 0; i < tuningPresetBounds.size(); ++i)
            if (tuningShown && tuningPresetBounds[i].contains (p))
            {
                engine->setTuning (tuningPresets[i]);
                repaint();
                return true;
            }
        // Returning false lets mouseDown treat the press as a possible knob drag.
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
        // 0.2 Hz per pixel, with upward drags raising the tuning: dragging 50 px up from 440 Hz
        // gives 450 Hz, clamped to 400 to 480.
        engine->setTuning (std::clamp (engine->getTuning() + (lastDragY - y) * 0.2, 400.0, 480.0));
        lastDragY = y;
        repaint();
        return;
    }
    if (dragTarget < 0)
        return;
    const float d = lastDragY - y;
    lastDragY = y;
    // Passes the step since the last event, the total offset from the press, and the snapshot
    // taken at press time.
    SynthKnobBinding::applyDrag (*engine, (SynthParam) dragTarget, d, dragStartY - y, saved);
    if (onParameterMoved)
        onParameterMoved ((SynthParam) dragTarget);
    repaint();
}

void BuiltInSynthPanel::mouseUp (const juce::MouseEvent&)
{
    // Clears both drag modes, so a drag without a fresh press does nothing.
    dragTarget = -1;
    tuningDrag = false;
}

void BuiltInSynthPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (engine == nullptr)
        return;
    // A double-click on the tuning value returns it to 440 Hz, and on a knob it resets that
    // parameter. Anywhere else, nothing is repainted.
    if (tuningShown && tuningValueBounds.contains (e.position))
        engine->setTuning (440.0);
    else if (const int knob = knobAt (e.position); knob >= 0)
    {
        SynthKnobBinding::resetToDefault (*engine, (SynthParam) knob);
        if (onParameterMoved)
            onParameterMoved ((SynthParam) knob);
    }
    else
        return;
    repaint();
}

bool BuiltInSynthPanel::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;
    // Only space is forwarded to the enclosing editor; other keys return false and continue up the
    // hierarchy.
    auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>();
    return editor != nullptr && editor->keyPressed (key);
}

//==============================================================================
// A cheap fingerprint of every knob's value: a change made elsewhere (host
// automation, a loaded state) repaints the page without waiting for a note.
double BuiltInSynthPanel::snapshotValues() const noexcept
{
    // The filter switch adds 7, each type step adds 13, and each parameter value is weighted by
    // its index plus one, so a toggle or a single value change moves the sum.
    double sum = engine->getTuning() + (engine->isFilterEnabled() ? 7.0 : 0.0) + engine->getFilterType() * 13.0;
    for (int i = 0; i < numSynthParams; ++i)
        sum += SynthKnobBinding::getValue (*engine, (SynthParam) i) * (i + 1) * 1.0009;
    return sum;
}

void BuiltInSynthPanel::timerCallback()
{
    if (engine == nullptr || ! isShowing())
        return;
    const int live = SynthDisplays::findLiveVoice (*engine);
    const double values = snapshotValues();
    // A negative live index skips the voice check. Otherwise the page repaints every tick while
    // that voice is in any stage but idle, so the envelope display follows it, and also whenever
    // the fingerprint differs from the last tick.
    if ((live >= 0 && engine->getVoice (live).getStage() != EnvelopeStage::idle) || values != lastSeenValues)
        repaint();
    lastSeenValues = values;
}
