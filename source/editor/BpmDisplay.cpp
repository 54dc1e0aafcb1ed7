/*
 * Runs the header's tempo field. Clicks, double clicks, the wheel and a typed prompt change the
 * link state and the custom tempo, and report passes each change on to onTempoChange. The width is
 * split into a minus zone, a centre and a plus zone at the plusZoneLeft edge, which both the mouse
 * handlers and the painting use. A one-shot timer keeps a stepped zone drawn as pressed for a
 * moment.
 */
#include "editor/BpmDisplay.h"

#include <cmath>

#include "editor/Fonts.h"
#include "editor/HeaderPainting.h"
#include "editor/ThemeManager.h"

namespace
{
const juce::Colour pressedFill (0x5922C55E);
const juce::Colour green (0xFF22C55E);
const juce::Colour amber (0xFFF59E0B);
} // namespace

BpmDisplay::BpmDisplay()
{
    setTooltip (juce::CharPointer_UTF8 ("Tempo \xe2\x80\x94 click center to link/unlink DAW BPM"));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

float BpmDisplay::plusZoneLeft() const
{
    // The plus zone is the last stepZoneWidth pixels, measured on the half-pixel grid the frame is
    // drawn on: a width of 100 gives 99 + 0.5 - 22 = 77.5.
    return (float) juce::jmax (0, getWidth() - 1) + 0.5f - (float) stepZoneWidth;
}

BpmDisplay::Zone BpmDisplay::zoneForClick (int x) const
{
    // With a width of 100, x from 0 to 22 is minus, 78 and up is plus, and 23 to 77 is the centre;
    // mouseDoubleClick tests the same bounds.
    if ((float) x < 22.5f)
        return Zone::minus;
    if ((float) x > plusZoneLeft())
        return Zone::plus;
    return Zone::centre;
}

void BpmDisplay::unlinkAtHostTempo()
{
    // The custom tempo starts where the host's was.
    if (linked)
    {
        customTempo = hostTempo;
        linked = false;
    }
}

void BpmDisplay::stepBy (double delta)
{
    // Unlinking first makes a step taken in linked mode start from the host's tempo: linked at
    // 128, a plus click gives a custom 129. At 999 a plus step stays at 999 and is still reported.
    unlinkAtHostTempo();
    customTempo = juce::jlimit (minTempo, maxTempo, customTempo + delta);
    report (customTempo);
}

void BpmDisplay::report (double bpm)
{
    if (onTempoChange)
        onTempoChange (bpm);
}

void BpmDisplay::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        showTempoPrompt();
        return;
    }

    const auto zone = zoneForClick (e.x);
    if (zone == Zone::centre)
    {
        // From linked, a centre click keeps the shown number, since the host tempo becomes the
        // custom one, but still reports it so listeners see the switch; relinking reports the
        // host's tempo.
        if (linked)
        {
            unlinkAtHostTempo();
            report (customTempo);
        }
        else
        {
            linked = true;
            report (hostTempo);
        }
    }
    else
    {
        const bool minus = zone == Zone::minus;
        stepBy (minus ? -1.0 : 1.0);
        // The zone stays drawn as pressed for 120 ms, until timerCallback clears it.
        pressedZone = minus ? -1 : 1;
        startTimer (120);
    }
    repaint();
}

void BpmDisplay::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Only the centre opens the prompt; double clicks on a step zone are left to the steps that
    // mouseDown has already made.
    if ((float) e.x >= 22.5f && (float) e.x <= plusZoneLeft())
        showTempoPrompt();
}

void BpmDisplay::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // The wheel's fractional delta scales the step, so a deltaY of 0.2 moves the tempo by one BPM;
    // stepBy also unlinks and clamps the result.
    stepBy (5.0 * (double) wheel.deltaY);
    repaint();
}

void BpmDisplay::timerCallback()
{
    pressedZone = 0;
    stopTimer();
    repaint();
}

bool BpmDisplay::applyPromptText (const juce::String& text)
{
    // getDoubleValue gives 0 for text that is not a number, and 0 fails the range check; the
    // negated test also rejects NaN, for which both comparisons are false.
    const double value = text.getDoubleValue();
    if (! (value >= minTempo && value <= maxTempo))
        return false;

    customTempo = value;
    linked = false;
    report (customTempo);
    repaint();
    return true;
}

juce::String BpmDisplay::getTempoText() const
{
    // std::llround, not juce::roundToInt, which rounds halves to even (88.5 to 88).
    return juce::String ((long long) std::llround (getEffectiveTempo()));
}

void BpmDisplay::showTempoPrompt()
{
    auto* prompt = new juce::AlertWindow ("Set BPM", "Enter tempo (20 - 999):",
                                          juce::MessageBoxIconType::NoIcon, nullptr);
    prompt->addTextEditor ("bpm", juce::String (getEffectiveTempo(), 1), "BPM:");
    prompt->addButton ("OK", 1);
    prompt->addButton ("Cancel", 0);

    // The display may be gone when the answer comes; the window is deleted by
    // the modal manager after the callback (deleteWhenDismissed).
    juce::Component::SafePointer<BpmDisplay> display (this);
    juce::Component::SafePointer<juce::AlertWindow> window (prompt);
    prompt->enterModalState (true, juce::ModalCallbackFunction::create ([display, window] (int result)
    {
        // 1 is the return value of the OK button added above; Cancel's 0 changes nothing.
        if (result == 1 && display != nullptr && window != nullptr)
            display->applyPromptText (window->getTextEditorContents ("bpm"));
    }), true);
}

void BpmDisplay::paint (juce::Graphics& g)
{
    // The size is one pixel less so that strokes at the 0.5 offsets used below sit on pixel
    // centres inside the bounds.
    const auto w = (float) juce::jmax (0, getWidth() - 1);
    const auto h = (float) juce::jmax (0, getHeight() - 1);
    const bool hovered = isMouseOver (false);

    paintFrame (g, w, h, hovered);
    paintStepZones (g, w, h, hovered);
    paintTexts (g, h);
}

void BpmDisplay::paintFrame (juce::Graphics& g, float w, float h, bool hovered) const
{
    const juce::Rectangle<float> r (0.5f, 0.5f, w, h);
    const auto header = getHeaderColour();
    const auto raised = getThemeManager().getRaisedSurfaceColour();

    g.setColour (hovered ? header.brighter (0.08f) : header);
    g.fillRoundedRectangle (r, 4.0f);
    if (linked)
    {
        g.setColour (raised);
        g.drawRoundedRectangle (r, 4.0f, 1.0f);
    }
    else
    {
        g.setColour (juce::Colour (0x99F59E0B));
        g.drawRoundedRectangle (r, 4.0f, 1.5f);
    }

    // Dividers need h above 6. At a height of 24 (h 23), each one runs from 3.5 down 17 pixels to
    // 20.5, three pixels short of the bottom edge.
    if (h + 0.5f - 3.0f > 3.5f)
    {
        g.setColour (raised);
        g.fillRect (juce::Rectangle<float> (22.0f, 3.5f, 1.0f, h + 0.5f - 6.5f));
        g.fillRect (juce::Rectangle<float> ((float) (int) plusZoneLeft(), 3.5f, 1.0f, h + 0.5f - 6.5f));
    }
}

void BpmDisplay::paintStepZones (juce::Graphics& g, float, float h, bool hovered) const
{
    const float rx = plusZoneLeft();
    const float ry = juce::jmin (h / 2.0f, 4.0f);
    const float bottom = h + 0.5f;
    const int mouseX = hovered ? getMouseXYRelative().x : 0;
    const auto hoverFill = getHeaderColour().brighter (0.18f);

    // A pressed zone is filled with a path rounded only on its outer corners; otherwise the zone
    // under the mouse gets the lighter hover fill.
    if (pressedZone == -1)
    {
        juce::Path p;
        p.startNewSubPath (0.5f, 0.5f + ry);
        p.cubicTo (0.5f, 0.5f + 0.45f * ry, 2.3f, 0.5f, 4.5f, 0.5f);
        p.lineTo (22.5f, 0.5f);
        p.lineTo (22.5f, bottom);
        p.lineTo (4.5f, bottom);
        p.cubicTo (2.3f, bottom, 0.5f, bottom - 0.45f * ry, 0.5f, bottom - ry);
        p.closeSubPath();
        g.setColour (pressedFill);
        g.fillPath (p);
    }
    else if (hovered && mouseX < 22)
    {
        juce::Path p;
        p.addRoundedRectangle (0.5f, 0.5f, 22.0f, h, 4.0f, 4.0f, true, false, true, false);
        g.setColour (hoverFill);
        g.fillPath (p);
    }

    if (pressedZone == 1)
    {
        const float c = rx + 22.0f;
        juce::Path p;
        p.startNewSubPath (rx, 0.5f);
        p.lineTo (c - 4.0f, 0.5f);
        p.cubicTo (c - 1.8f, 0.5f, c, 0.5f + 0.45f * ry, c, 0.5f + ry);
        p.lineTo (c, bottom - ry);
        p.cubicTo (c, bottom - 0.45f * ry, c - 1.8f, bottom, c - 4.0f, bottom);
        p.lineTo (rx, bottom);
        p.closeSubPath();
        g.setColour (pressedFill);
        g.fillPath (p);
    }
    else if (hovered && mouseX > (int) rx)
    {
        juce::Path p;
        p.addRoundedRectangle (rx, 0.5f, 22.0f, h, 4.0f, 4.0f, false, true, false, true);
        g.setColour (hoverFill);
        g.fillPath (p);
    }

    const juce::Colour idle (0xFFD0D8E0);
    g.setFont (makeRegularFont (13.0f));
    g.setColour (pressedZone == -1 ? green : idle);
    g.drawText (juce::String::charToString ((juce::juce_wchar) 0x2212), juce::Rectangle<int> (0, 0, 22, (int) h),
                juce::Justification::centred, false);
    g.setColour (pressedZone == 1 ? green : idle);
    g.drawText ("+", juce::Rectangle<int> ((int) rx, 0, 22, (int) h), juce::Justification::centred, false);
}

void BpmDisplay::paintTexts (juce::Graphics& g, float h) const
{
    // The text band lies between the dividers: a width of 100 gives 77.5 - 24.5 = 53 pixels,
    // starting at x 23.
    const int textWidth = (int) (plusZoneLeft() - 24.5f);

    g.setFont (makeBoldFont (10.5f));
    g.setColour (linked ? juce::Colour (0xFFD0D8E0) : amber);
    // The tempo is bottom-aligned in the top 65% and the mode label is top-aligned from 55%, so
    // the two bands overlap but the texts meet in the middle.
    g.drawText (getTempoText(),
                juce::Rectangle<int> (23, -1, textWidth, (int) (0.65f * h)),
                juce::Justification::centredBottom, false);

    g.setFont (makeRegularFont (7.5f));
    g.setColour (juce::Colour (linked ? 0xB222C55E : 0xCCF59E0B));
    g.drawText (linked ? "LINK" : "CUSTOM",
                juce::Rectangle<int> (23, (int) (0.55f * h + 0.5f), textWidth, (int) (0.4f * h)),
                juce::Justification::centredTop, false);
}
