/*
 * A floating dialog that shapes a pitch ramp for one note. The user picks one of five starting
 * shapes or edits the shape on a canvas, sets a depth in semitones and a time in beats, and places
 * the ramp at the note's start or end. Every change goes through previewShape, which builds points
 * against referenceLength and referenceBase and passes them to onPreview; Apply and Cancel only
 * forward to onApply and onCancel. Several controls are painted rather than components: resized
 * stores their rectangles, paint draws them and clickPaintedControl hit-tests them. Presses in the
 * strip above dragLimit move the dialog.
 */
#include "gui/generators/RampDialog.h"

#include <cmath>
#include <cstdlib>
#include <tuple>

#include "editor/Fonts.h"
#include "generators/RampPlacement.h"

namespace
{
// Height in pixels of the top strip that drags the dialog instead of reaching the controls.
constexpr int dragLimit = 40;
const char* const hint = "Click: add  |  Right: del  |  Mid: bezier  |  Shift: snap";
// Index-matched to RampDialog::quickTimes; paint walks six cells of both.
const std::array<juce::String, 6> quickTimeLabels { "1/16", "1/8", "1/4", "1/2", "1", "2" };

PitchPoint point (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

// The five starting shapes; -1 is half the depth below the note's pitch.
std::vector<PitchPoint> rampShape (int index)
{
    // Every shape ends at 0 (the note's pitch) at t = 1. Case 1 starts above it at 1, the others
    // start at −1. Case 2 differs from the default only in its bezier handles. An index outside 1
    // to 4 falls to the straight rise.
    switch (index)
    {
        case 1: return { point (0.0, 1.0), point (1.0, 0.0) };
        case 2:
        {
            auto from = point (0.0, -1.0), to = point (1.0, 0.0);
            from.hox = 0.3;
            to.hix = -0.3;
            return { from, to };
        }
        case 3: return { point (0.0, -1.0), point (0.5, -0.75), point (0.8, -0.35), point (1.0, 0.0) };
        case 4: return { point (0.0, -1.0), point (0.2, -0.35), point (0.5, -0.1), point (1.0, 0.0) };
        default: return { point (0.0, -1.0), point (1.0, 0.0) };
    }
}

// Sampled outlines for the shape buttons, indexed like rampShape; the bezier case is drawn as five
// points along its curve.
std::vector<juce::Point<float>> rampIcon (int index)
{
    switch (index)
    {
        case 1: return { { 0.0f, 1.0f }, { 1.0f, 0.0f } };
        case 2: return { { 0.0f, -1.0f }, { 0.25f, -0.95f }, { 0.5f, -0.5f }, { 0.75f, -0.05f }, { 1.0f, 0.0f } };
        case 3: return { { 0.0f, -1.0f }, { 0.25f, -0.9f }, { 0.5f, -0.7f }, { 0.75f, -0.3f }, { 1.0f, 0.0f } };
        case 4: return { { 0.0f, -1.0f }, { 0.25f, -0.3f }, { 0.5f, -0.1f }, { 0.75f, -0.02f }, { 1.0f, 0.0f } };
        default: return { { 0.0f, -1.0f }, { 1.0f, 0.0f } };
    }
}

// The quick time nearest to `beats`; the smaller one on a tie.
double nearestQuickTime (double beats)
{
    // The comparison is strict, so a later candidate at the same distance never replaces the
    // earlier one.
    double best = RampDialog::quickTimes.front();
    for (double candidate : RampDialog::quickTimes)
        if (std::abs (candidate - beats) < std::abs (best - beats))
            best = candidate;
    return best;
}

// The whole text as a decimal number, or nothing.
bool parseDecimal (const juce::String& text, double& value)
{
    // Trimming first lets padded text through; strtod would skip leading spaces but stop before
    // trailing ones.
    const auto trimmed = text.trim().toStdString();
    if (trimmed.empty())
        return false;
    char* end = nullptr;
    value = std::strtod (trimmed.c_str(), &end);
    // The end pointer must reach the string's end, so "7st" or "7 8" fail. isfinite rejects "inf",
    // "nan" and an overflowed value, all of which strtod can return.
    return end == trimmed.c_str() + trimmed.size() && std::isfinite (value);
}

void setUpSlider (juce::Slider& slider, juce::LookAndFeel& look)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setLookAndFeel (&look);
}

void setUpReadout (juce::Label& label)
{
    label.setFont (makeRegularFont (15.0f));
    label.setJustificationType (juce::Justification::centredRight);
    label.setColour (juce::Label::textColourId, juce::Colour (0xff4ade80));
    label.setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xff4ade80));
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff1e293b));
}
} // namespace

RampDialog::RampDialog()
{
    // A fresh seed for each dialog; the New Seed control replaces it and previews again.
    seed = juce::Random::getSystemRandom().nextInt();
    shapeCanvas.minValue = -1.0;
    shapeCanvas.maxValue = 1.0;
    // Untied ends are needed because the first and last values differ in every shape (−1 or 1 at
    // the start, 0 at the end).
    shapeCanvas.tiedEnds = false;
    shapeCanvas.snapStepsX = 8;
    // Only a first value: onDepthChanged resets the vertical snap rows from the depth.
    shapeCanvas.snapStepsY = 4;
    shapeCanvas.setPoints (rampShape (0));

    setUpSlider (depthSlider, sliderLook);
    setUpSlider (timeSlider, sliderLook);
    setUpReadout (depthReadout);
    setUpReadout (timeReadout);
    // Only the depth read-out takes typing; onDepthTyped checks what is typed.
    depthReadout.setEditable (true, true);

    for (int k = 0; k < shapeCount; ++k)
    {
        shapeButtons[(size_t) k].setPoints (rampIcon (k));
        shapeButtons[(size_t) k].onClick = [this, k] { selectShape (k); };
        addAndMakeVisible (shapeButtons[(size_t) k]);
    }
    // Button 0 matches the rampShape (0) already put on the canvas.
    shapeButtons[0].selected = true;
    applyButton.icon = 1;
    cancelButton.colour = juce::Colour (0xffef4444);
    cancelButton.icon = 2;
    for (juce::Component* c : std::initializer_list<juce::Component*> { &shapeCanvas, &depthSlider, &timeSlider, &depthReadout,
                                                                         &timeReadout, &applyButton, &cancelButton })
        addAndMakeVisible (c);

    wireControls();
    // The starting values arrive as change notices after the dialog opens,
    // so the handlers settle the read-outs and send the first preview then.
    depthSlider.setRange (1.0, 48.0, 0.5);
    depthSlider.setValue (7.0, juce::sendNotificationAsync);
    timeSlider.setRange (1.0 / 16.0, 4.0, 1.0 / 16.0);
    timeSlider.setValue (1.0, juce::sendNotificationAsync);
    // The read-outs are set directly so they show values before the async notifications arrive.
    depthReadout.setText ("7.0", juce::dontSendNotification);
    updateTimeLabel();
    setSize (480, 475);
}

RampDialog::~RampDialog()
{
    // Both sliders point at sliderLook, a member destroyed after this body runs, so the pointer is
    // cleared first.
    depthSlider.setLookAndFeel (nullptr);
    timeSlider.setLookAndFeel (nullptr);
}

void RampDialog::wireControls()
{
    shapeCanvas.onChange = [this] { previewShape(); };
    depthSlider.onValueChange = [this] { onDepthChanged(); };
    depthReadout.onTextChange = [this] { onDepthTyped(); };
    timeSlider.onValueChange = [this]
    {
        // time is in beats; in snap mode it is set by the quick-time cells instead of the slider.
        time = timeSlider.getValue();
        updateTimeLabel();
        previewShape();
    };
    applyButton.onClick = [this] { if (onApply) onApply(); };
    cancelButton.onClick = [this] { if (onCancel) onCancel(); };
}

void RampDialog::onDepthChanged()
{
    // Snap rows are twice the rounded depth, kept within 2 to 24. Depth 7 gives 14 rows over a
    // canvas that spans the whole depth, so each row is half a semitone. Depth 1 gives 2 rows, and
    // any depth above 12 gives 24.
    const int n = (int) std::round (getDepth());
    shapeCanvas.snapStepsY = n < 2 ? 2 : n > 12 ? 24 : 2 * n;
    shapeCanvas.repaint();
    depthReadout.setText (juce::String (getDepth(), 1), juce::dontSendNotification);
    previewShape();
}

void RampDialog::onDepthTyped()
{
    double typed = 0.0;
    // Sending synchronously runs onDepthChanged at once, so the snap rows and preview follow the
    // typed value. Text that is unparsable or outside 1 to 48 leaves the slider unchanged.
    if (parseDecimal (depthReadout.getText(), typed) && typed >= 1.0 && typed <= 48.0)
        depthSlider.setValue (typed, juce::sendNotificationSync);
    // What stays in the read-out is always the depth in force.
    depthReadout.setText (juce::String (getDepth(), 1), juce::dontSendNotification);
}

std::vector<PitchPoint> RampDialog::buildRampPoints (double noteLength, double base) const
{
    // A ramp longer than the note is cut to the note's length. For example, 2 beats on a 1.5 beat
    // note gives d = 1.5 and f = 1.
    const double d = std::min (time, noteLength);
    const auto& shape = shapeCanvas.getPoints();
    // The negated tests also reject NaN lengths. A ramp or note shorter than 0.001, or an empty
    // shape, previews nothing.
    if (! (d >= 0.001) || ! (noteLength >= 0.001) || shape.empty())
        return {};
    const double f = d / noteLength;
    const double half = getDepth() * 0.5;
    // f is the part of the note the ramp covers. At the end the start offset is 1 − f, so with f =
    // 0.25 it starts at 0.75 and reaches the note's end. The same half depth scales both sides.
    return makeRampPoints (shape, f, atEnd ? 1.0 - f : 0.0, half, half, base);
}

void RampDialog::previewShape()
{
    if (onPreview)
        onPreview (buildRampPoints (referenceLength, referenceBase));
}

void RampDialog::updateTimeLabel()
{
    timeReadout.setText (formatBeatDuration (time, tempo), juce::dontSendNotification);
    // Repainting is needed because paint lights the quick-time cell that matches time.
    repaint();
}

void RampDialog::selectShape (int index)
{
    shapeCanvas.setPoints (rampShape (index));
    for (int k = 0; k < shapeCount; ++k)
    {
        shapeButtons[(size_t) k].selected = k == index;
        shapeButtons[(size_t) k].repaint();
    }
}

//==============================================================================
void RampDialog::resized()
{
    const int w = getWidth();
    // These rectangles are shared by paint and clickPaintedControl, so they must be set here
    // before either is used.
    startPill = { 12.0f, 59.0f, 55.0f, 30.0f };
    endPill = { 72.0f, 59.0f, 48.0f, 30.0f };
    // The five buttons share the width left after a 130 px start and gaps. At width 480, (480 −
    // 158) / 5 = 64, and the last button ends at 466.
    const int s = (w - 158) / 5;
    for (int k = 0; k < shapeCount; ++k)
        shapeButtons[(size_t) k].setBounds (130 + k * (s + 4), 58, s, 32);
    shapeCanvas.setBounds (12, 94, w - 24, 110);
    depthSlider.setBounds (107, 218, w - 190, 32);
    depthReadout.setBounds (w - 77, 218, 65, 32);
    timeReadout.setBounds (w - 92, 262, 80, 32);
    freeSnapToggle = { 67.0f, 265.0f, 50.0f, 26.0f };
    // The slider and the quick-time row take turns at y 298. The hidden one gets empty bounds.
    timeSlider.setVisible (freeTime);
    if (freeTime)
    {
        timeSlider.setBounds (12, 298, w - 24, 32);
        quickTimeRow.area = {};
    }
    else
    {
        timeSlider.setBounds ({});
        quickTimeRow.area = { 12.0f, 298.0f, (float) w - 24.0f, 28.0f };
    }
    extendOn = { 150.0f, 345.0f, 44.0f, 26.0f };
    extendOff = { 200.0f, 345.0f, 44.0f, 26.0f };
    randomOn = { 150.0f, 380.0f, 44.0f, 26.0f };
    randomOff = { 200.0f, 380.0f, 44.0f, 26.0f };
    newSeedButton = { 258.0f, 380.0f, 75.0f, 26.0f };
    applyButton.setBounds (w - 236, 417, 110, 36);
    cancelButton.setBounds (w - 116, 417, 110, 36);
}

void RampDialog::paint (juce::Graphics& g)
{
    const int w = getWidth();
    drawDialogPanel (g, w, getHeight(), true, "Ramp Generator", hint, juce::Colour (0xff4ade80));
    drawSelectionPill (g, startPill, ! atEnd, "Start");
    drawSelectionPill (g, endPill, atEnd, "End");
    for (float y : { 210.0f, 254.0f, 334.0f })
        drawSeparator (g, w, y);

    g.setFont (makeRegularFont (15.0f));
    g.setColour (juce::Colours::white);
    g.drawText ("Depth (st)", juce::Rectangle<float> (12.0f, 218.0f, 95.0f, 32.0f), juce::Justification::centredLeft);
    g.drawText ("Time", juce::Rectangle<float> (12.0f, 262.0f, 55.0f, 32.0f), juce::Justification::centredLeft);

    // A time within 0.001 of a quick time lights that cell. A free time between them lights none
    // (−1).
    int selectedCell = -1;
    for (int i = 0; i < 6; ++i)
        if (std::abs (time - quickTimes[(size_t) i]) < 0.001)
            selectedCell = i;
    quickTimeRow.paint (g, quickTimeLabels, selectedCell);

    g.setColour (juce::Colour (freeTime ? 0x40fbbf24u : 0xff1e293bu));
    g.fillRoundedRectangle (freeSnapToggle, 3.0f);
    g.setColour (juce::Colour (freeTime ? 0xfffbbf24u : 0xff475569u));
    g.drawRoundedRectangle (freeSnapToggle, 3.0f, 0.8f);
    g.setFont (makeBoldFont (11.0f));
    g.setColour (juce::Colour (freeTime ? 0xfffbbf24u : 0xff94a3b8u));
    g.drawText (freeTime ? "FREE" : "SNAP", freeSnapToggle, juce::Justification::centred);

    g.setFont (makeRegularFont (15.0f));
    g.setColour (juce::Colour (0xff94a3b8));
    g.drawText ("Extend MIDI", juce::Rectangle<float> (12.0f, 342.0f, 130.0f, 32.0f), juce::Justification::centredLeft);
    g.drawText ("Rand. Depth", juce::Rectangle<float> (12.0f, 377.0f, 130.0f, 32.0f), juce::Justification::centredLeft);
    drawAccentPill (g, extendOn, extendMidi, "On", juce::Colour (0xff22c55e));
    drawAccentPill (g, extendOff, ! extendMidi, "Off", juce::Colour (0xff94a3b8));
    drawAccentPill (g, randomOn, randomDepth, "On", juce::Colour (0xffa78bfa));
    drawAccentPill (g, randomOff, ! randomDepth, "Off", juce::Colour (0xff94a3b8));

    // New Seed is drawn only while random depth is on; clickPaintedControl ignores it otherwise.
    if (randomDepth)
    {
        g.setColour (juce::Colour (0x26a78bfa));
        g.fillRoundedRectangle (newSeedButton, 4.0f);
        g.setColour (juce::Colour (0xffa78bfa));
        g.drawRoundedRectangle (newSeedButton, 4.0f, 1.0f);
        g.setFont (makeBoldFont (12.0f));
        g.drawText ("New Seed", newSeedButton, juce::Justification::centred);
    }
}

//==============================================================================
void RampDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto mouse = e.getPosition();
    if (mouse.y < dragLimit)
    {
        dragger.startDraggingComponent (this, e);
        dragging = true;
        return;
    }
    // Painted controls have no components of their own, so a change to one needs a repaint of the
    // dialog.
    if (clickPaintedControl (mouse))
        repaint();
}

bool RampDialog::clickPaintedControl (juce::Point<int> mouse)
{
    // Quick-time cells respond only in snap mode, when their row is shown.
    if (! freeTime)
        if (const int cell = quickTimeRow.hitTest (mouse); cell >= 0)
        {
            time = quickTimes[(size_t) cell];
            updateTimeLabel();
            previewShape();
            return true;
        }
    if (paintedControlContains (freeSnapToggle, mouse))
    {
        toggleFreeTime();
        return true;
    }
    // Each tuple pairs an area with the flag it sets and the value to set, so each On/Off pair
    // writes one flag.
    for (auto [area, flag, value] : { std::tuple (extendOn, &extendMidi, true), std::tuple (extendOff, &extendMidi, false),
                                      std::tuple (randomOn, &randomDepth, true), std::tuple (randomOff, &randomDepth, false) })
        if (paintedControlContains (area, mouse))
        {
            *flag = value;
            previewShape();
            return true;
        }
    if (randomDepth && paintedControlContains (newSeedButton, mouse))
    {
        seed = juce::Random::getSystemRandom().nextInt();
        previewShape();
        return true;
    }
    if (paintedControlContains (startPill, mouse) || paintedControlContains (endPill, mouse))
    {
        // True only for the End pill; placeAt ignores a click on the side already chosen.
        placeAt (paintedControlContains (endPill, mouse));
        return true;
    }
    return false;
}

void RampDialog::toggleFreeTime()
{
    freeTime = ! freeTime;
    if (freeTime)
        timeSlider.setValue (time, juce::dontSendNotification);
    else
        time = nearestQuickTime (time);
    updateTimeLabel();
    previewShape();
    // Laying out again swaps the slider and the quick-time row.
    resized();
}

void RampDialog::placeAt (bool end)
{
    // Returning early on the current side matters: a second mirrorCurve would flip the shape back.
    if (end == atEnd)
        return;
    atEnd = end;
    // The shape is drawn along the note's time: at the end it runs backwards.
    shapeCanvas.mirrorCurve();
    previewShape();
}

void RampDialog::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

// Ends a title-strip drag; presses on controls never set dragging.
void RampDialog::mouseUp (const juce::MouseEvent&) { dragging = false; }
