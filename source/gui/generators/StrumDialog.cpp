/*
 * Lays out and paints the strum settings: a curve editor, shape presets, direction and end-mode
 * pills, an amount slider with a quick-value row, and Apply and Cancel. The pills and the quick
 * row are painted by hand, placed by resized and hit-tested in clickPaintedControl; the curve,
 * slider and buttons are child components. Setting changes store their values in public fields and
 * call preview(), which only forwards to onPreview. The opener reads direction, endMode, amount,
 * seed and getCurve() itself. Presses in the top strip move the dialog instead.
 */
#include "gui/generators/StrumDialog.h"

#include <cmath>

#include "editor/Fonts.h"

namespace
{
constexpr int dragLimit = 40;
const char* const hint = "Click: add  |  Right: del  |  Mid: bezier  |  Shift: snap";
const std::array<juce::String, 6> quickAmountLabels { "1/32", "1/16", "1/8", "1/4", "1/2", "1" };

PitchPoint point (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

// -1 is no delay, 0 the full amount: even, slow then fast, fast then slow.
std::vector<PitchPoint> strumShape (int index)
{
    switch (index)
    {
        case 1: return { point (0.0, -1.0), point (0.5, -0.75), point (0.8, -0.35), point (1.0, 0.0) };
        case 2: return { point (0.0, -1.0), point (0.2, -0.35), point (0.5, -0.1), point (1.0, 0.0) };
        default: return { point (0.0, -1.0), point (1.0, 0.0) };
    }
}

// Icon k is drawn on shape button k, so its index order must follow strumShape's.
std::vector<juce::Point<float>> strumIcon (int index)
{
    switch (index)
    {
        case 1: return { { 0.0f, -1.0f }, { 0.25f, -0.9f }, { 0.5f, -0.7f }, { 0.75f, -0.3f }, { 1.0f, 0.0f } };
        case 2: return { { 0.0f, -1.0f }, { 0.25f, -0.3f }, { 0.5f, -0.1f }, { 0.75f, -0.02f }, { 1.0f, 0.0f } };
        default: return { { 0.0f, -1.0f }, { 1.0f, 0.0f } };
    }
}
} // namespace

StrumDialog::StrumDialog()
{
    strumCurve.minValue = -1.0;
    strumCurve.maxValue = 1.0;
    strumCurve.tiedEnds = false;
    strumCurve.snapStepsX = 8;
    strumCurve.snapStepsY = 4;
    // The canvas starts on shape 0, matching the button marked as selected below.
    strumCurve.setPoints (strumShape (0));
    strumCurve.onChange = [this] { preview(); };

    for (int k = 0; k < shapeCount; ++k)
    {
        shapeButtons[(size_t) k].setPoints (strumIcon (k));
        shapeButtons[(size_t) k].onClick = [this, k] { selectShape (k); };
        addAndMakeVisible (shapeButtons[(size_t) k]);
    }
    shapeButtons[0].selected = true;

    amountSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    amountSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    amountSlider.setLookAndFeel (&sliderLook);
    amountSlider.onValueChange = [this]
    {
        amount = amountSlider.getValue();
        // This marks the amount as set by the slider, which stops paint from highlighting a
        // quick-row cell for it.
        amountFromSlider = true;
        updateAmountLabel();
        preview();
    };
    amountReadout.setFont (makeRegularFont (15.0f));
    amountReadout.setJustificationType (juce::Justification::centredRight);
    amountReadout.setColour (juce::Label::textColourId, juce::Colour (0xff4ade80));

    applyButton.icon = 1;
    cancelButton.colour = juce::Colour (0xffef4444);
    cancelButton.icon = 2;
    applyButton.onClick = [this] { if (onApply) onApply(); };
    cancelButton.onClick = [this] { if (onCancel) onCancel(); };
    for (juce::Component* c : std::initializer_list<juce::Component*> { &strumCurve, &amountSlider, &amountReadout, &applyButton, &cancelButton })
        addAndMakeVisible (c);

    // The starting value arrives as a change notice after the dialog opens:
    // that run makes the first preview.
    amountSlider.setRange (1.0 / 32.0, 2.0, 1.0 / 32.0);
    // The slider moves in steps of 1/32 beat up to 2 beats, so every quick amount is a slider
    // step. The readout is set at once because the value's notice arrives later.
    amountSlider.setValue (0.125, juce::sendNotificationAsync);
    updateAmountLabel();
    setSize (480, 400);
}

StrumDialog::~StrumDialog()
{
    // The slider is declared before sliderLook, so sliderLook is destroyed first. Detaching it
    // here keeps the slider from reaching a destroyed look-and-feel.
    amountSlider.setLookAndFeel (nullptr);
}

void StrumDialog::preview()
{
    if (onPreview)
        onPreview();
}

void StrumDialog::updateAmountLabel()
{
    amountReadout.setText (formatBeatDuration (amount, tempo), juce::dontSendNotification);
    // Repainting lets the quick row's highlight follow the new amount.
    repaint();
}

void StrumDialog::selectShape (int index)
{
    strumCurve.setPoints (strumShape (index));
    // Only the chosen button stays marked, and each one repaints to show its state.
    for (int k = 0; k < shapeCount; ++k)
    {
        shapeButtons[(size_t) k].selected = k == index;
        shapeButtons[(size_t) k].repaint();
    }
}

//==============================================================================
void StrumDialog::resized()
{
    const int w = getWidth();
    upPill = { 102.0f, 59.0f, 55.0f, 30.0f };
    downPill = { 162.0f, 59.0f, 55.0f, 30.0f };
    randomPill = { 222.0f, 59.0f, 65.0f, 30.0f };
    for (int k = 0; k < shapeCount; ++k)
        shapeButtons[(size_t) k].setBounds (w - 110 + 34 * k, 58, 30, 32);
    strumCurve.setBounds (12, 94, w - 24, 110);
    amountSlider.setBounds (107, 218, w - 190, 32);
    amountReadout.setBounds (w - 77, 218, 65, 32);
    quickAmountRow.area = { 12.0f, 262.0f, (float) w - 24.0f, 28.0f };
    maintainPill = { 150.0f, 309.0f, 70.0f, 26.0f };
    extendPill = { 226.0f, 309.0f, 60.0f, 26.0f };
    applyButton.setBounds (w - 236, 346, 110, 36);
    cancelButton.setBounds (w - 116, 346, 110, 36);
}

void StrumDialog::paint (juce::Graphics& g)
{
    const int w = getWidth();
    drawDialogPanel (g, w, getHeight(), true, "Strum Generator", hint, juce::Colour (0xff4ade80));
    for (float y : { 210.0f, 254.0f, 298.0f })
        drawSeparator (g, w, y);

    g.setFont (makeRegularFont (15.0f));
    g.setColour (juce::Colours::white);
    g.drawText ("Direction", juce::Rectangle<float> (12.0f, 58.0f, 80.0f, 32.0f), juce::Justification::centredLeft);
    g.drawText ("Amount", juce::Rectangle<float> (12.0f, 218.0f, 95.0f, 32.0f), juce::Justification::centredLeft);
    drawSelectionPill (g, upPill, direction == 0, "Up");
    drawSelectionPill (g, downPill, direction == 1, "Down");
    drawSelectionPill (g, randomPill, direction == 2, "Random");

    // A value reached by the slider is not the cell's: only a click on the
    // cell marks it.
    int selectedCell = -1;
    // The tolerance of 0.001 beats absorbs rounding: a click on 1/4 leaves amount at 0.25 and
    // selects cell 3.
    if (! amountFromSlider)
        for (int i = 0; i < 6; ++i)
            if (std::abs (amount - quickAmounts[(size_t) i]) < 0.001)
                selectedCell = i;
    quickAmountRow.paint (g, quickAmountLabels, selectedCell);

    g.setFont (makeRegularFont (15.0f));
    g.setColour (juce::Colour (0xff94a3b8));
    g.drawText ("End Mode", juce::Rectangle<float> (12.0f, 306.0f, 130.0f, 32.0f), juce::Justification::centredLeft);
    drawAccentPill (g, maintainPill, endMode == 0, "Maintain", juce::Colour (0xff22c55e));
    drawAccentPill (g, extendPill, endMode == 1, "Extend", juce::Colour (0xff22c55e));
}

//==============================================================================
void StrumDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto mouse = e.getPosition();
    // The top 40 pixels act as a title bar: a press there starts moving the dialog and never
    // reaches the painted controls.
    if (mouse.y < dragLimit)
    {
        dragger.startDraggingComponent (this, e);
        dragging = true;
        return;
    }
    if (clickPaintedControl (mouse))
        repaint();
}

bool StrumDialog::clickPaintedControl (juce::Point<int> mouse)
{
    if (paintedControlContains (upPill, mouse) || paintedControlContains (downPill, mouse))
    {
        // Both pills share one branch: if the press is on Up the direction is 0, and anything else
        // in this branch is Down.
        direction = paintedControlContains (upPill, mouse) ? 0 : 1;
        preview();
        return true;
    }
    if (paintedControlContains (randomPill, mouse))
    {
        // Every press is a new order, also when Random was chosen already.
        direction = 2;
        seed = juce::Random::getSystemRandom().nextInt();
        preview();
        return true;
    }
    if (const int cell = quickAmountRow.hitTest (mouse); cell >= 0)
    {
        amount = quickAmounts[(size_t) cell];
        // The value is set silently so onValueChange does not run and mark it as coming from the
        // slider.
        amountSlider.setValue (amount, juce::dontSendNotification);
        amountFromSlider = false;
        updateAmountLabel();
        preview();
        return true;
    }
    if (paintedControlContains (maintainPill, mouse) || paintedControlContains (extendPill, mouse))
    {
        endMode = paintedControlContains (maintainPill, mouse) ? 0 : 1;
        preview();
        return true;
    }
    // A miss leaves everything unchanged and skips the repaint in mouseDown.
    return false;
}

void StrumDialog::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

// Releasing the mouse ends any drag, so the next drag needs a new press in the top strip.
void StrumDialog::mouseUp (const juce::MouseEvent&) { dragging = false; }
