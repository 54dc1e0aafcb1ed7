/*
 * Builds the arpeggio panel: two rotary knobs pick a step length from a seven-entry rate table and
 * a gate percentage, and two rows of buttons pick the note type and the pattern. Every control
 * change goes through regenerate, which reads all the controls, refreshes the readouts and passes
 * the recomputed arpeggio to onPreview. setNoteType and setPattern also recolour their rows so
 * that the current choice stands out. The panel moves only when it is dragged by its top strip.
 */
#include "gui/generators/ArpDialog.h"

#include "editor/Fonts.h"
#include "generators/Arpeggiator.h"

namespace
{
// Height of the title band: a press above it starts a drag of the whole panel, and a press below
// it reaches the controls.
constexpr int titleStrip = 34;
const juce::Colour buttonColour (0xff334155), chosenColour (0xff22c55e);

// One step of the rate knob: its label and its step length in beats, where 4.0 beats is the "1
// Bar" step.
struct Rate
{
    const char* text;
    double beats;
};

// Indexed by the rate knob's whole-number value, 0 to 6. Index 3 is "1/8", half a beat, which is
// where the knob starts.
constexpr Rate rates[ArpDialog::numRates] {
    { "1 Bar", 4.0 }, { "1/2", 2.0 }, { "1/4", 1.0 }, { "1/8", 0.5 }, { "1/16", 0.25 }, { "1/32", 0.125 }, { "1/64", 0.0625 }
};

void styleLabel (juce::Label& label, juce::Colour colour)
{
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, colour);
}
} // namespace

double ArpDialog::rateBeats (int index) noexcept { return rates[juce::jlimit (0, numRates - 1, index)].beats; }
const char* ArpDialog::rateText (int index) noexcept { return rates[juce::jlimit (0, numRates - 1, index)].text; }

ArpDialog::ArpDialog()
{
    for (auto* knob : { &rateKnob, &gateKnob })
    {
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        addAndMakeVisible (knob);
    }
    // The starting values arrive as asynchronous change notices: the first
    // arpeggio reaches the opener once it has wired its callbacks.
    rateKnob.setRange (0.0, 6.0, 1.0);
    rateKnob.setValue (3.0, juce::sendNotificationAsync);
    gateKnob.setRange (5.0, 100.0, 1.0);
    gateKnob.setValue (80.0, juce::sendNotificationAsync);
    // Both knobs feed the same recompute, so every preview reflects both values together.
    rateKnob.onValueChange = [this] { regenerate(); };
    gateKnob.onValueChange = [this] { regenerate(); };

    for (auto* label : { &rateCaption, &gateCaption })
        styleLabel (*label, juce::Colours::white);
    for (auto* label : { &rateReadout, &gateReadout })
        styleLabel (*label, juce::Colour (0xff94a3b8));
    for (auto* label : { &typeCaption, &patternCaption })
        label->setColour (juce::Label::textColourId, juce::Colours::white);
    for (auto* label : { &rateCaption, &gateCaption, &rateReadout, &gateReadout, &typeCaption, &patternCaption })
        addAndMakeVisible (label);

    // A button's index is the value it passes on: types 0 to 2 and patterns 0 to 3 follow the
    // numbering that setNoteType and setPattern take.
    const char* typeNames[] = { "Note", "Dot", "Trip" };
    for (int i = 0; i < 3; ++i)
    {
        typeButtons[i].setButtonText (typeNames[i]);
        typeButtons[i].onClick = [this, i] { setNoteType (i); };
    }
    const char* patternNames[] = { "Up", "Down", "U/D", "Rand" };
    for (int i = 0; i < 4; ++i)
    {
        patternButtons[i].setButtonText (patternNames[i]);
        patternButtons[i].onClick = [this, i] { setPattern (i); };
    }
    applyButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff22c55e));
    cancelButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffdc2626));
    applyButton.onClick = [this] { if (onApply) onApply(); };
    cancelButton.onClick = [this] { if (onCancel) onCancel(); };
    for (auto& b : typeButtons)
        addAndMakeVisible (b);
    for (auto& b : patternButtons)
        addAndMakeVisible (b);
    for (auto* b : { &applyButton, &cancelButton })
        addAndMakeVisible (b);
    for (auto* b : { &typeButtons[0], &typeButtons[1], &typeButtons[2], &patternButtons[0], &patternButtons[1],
                     &patternButtons[2], &patternButtons[3], &applyButton, &cancelButton })
    {
        b->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        b->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    }
    // Paints the starting choices, note type 0 and pattern 0, before the first paint.
    recolourButtons();
    setSize (420, 340);
}

void ArpDialog::regenerate()
{
    // The knob's value is a double, so it is cast and clamped to make sure it always indexes the
    // rate table.
    const int rate = juce::jlimit (0, numRates - 1, (int) rateKnob.getValue());
    rateReadout.setText (rateText (rate), juce::dontSendNotification);
    gateReadout.setText (juce::String ((int) gateKnob.getValue()) + "%", juce::dontSendNotification);
    // The gate percent becomes a fraction (80 gives 0.8). The whole arpeggio is recomputed from
    // the stored notes each time, never from the previous preview.
    auto result = arpeggiateNotes (notes, rateBeats (rate), noteType, gateKnob.getValue() / 100.0, pattern, seed);
    if (onPreview)
        onPreview (std::move (result));
}

void ArpDialog::setNoteType (int type)
{
    noteType = type;
    recolourButtons();
    repaint();
    regenerate();
}

void ArpDialog::setPattern (int newPattern)
{
    // Every click on Rand is a new random order, also when Rand is chosen.
    if (newPattern == arpRandom)
        seed = (std::uint32_t) juce::Random::getSystemRandom().nextInt();
    pattern = newPattern;
    recolourButtons();
    repaint();
    regenerate();
}

// Only the button whose index equals the current choice gets the chosen colour. Every other button
// is reset, so a former choice loses its highlight.
void ArpDialog::recolourButtons()
{
    for (int i = 0; i < 3; ++i)
        typeButtons[i].setColour (juce::TextButton::buttonColourId, i == noteType ? chosenColour : buttonColour);
    for (int i = 0; i < 4; ++i)
        patternButtons[i].setColour (juce::TextButton::buttonColourId, i == pattern ? chosenColour : buttonColour);
}

void ArpDialog::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xe00f172a));
    g.fillRoundedRectangle (bounds, 8.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 8.0f, 1.0f);
    g.setColour (juce::Colours::white);
    g.setFont (makeBoldFont (16.0f));
    g.drawText ("Arpeggiate", juce::Rectangle<int> (14, 8, getWidth() - 28, 24), juce::Justification::centredLeft);
}

void ArpDialog::resized()
{
    // The knobs are centred on the quarter-width and three-quarter-width points. At the 420-pixel
    // width, b is 105, so the rate knob spans 67 to 143 and the gate knob spans 277 to 353.
    const int w = getWidth(), b = w / 4;
    rateKnob.setBounds (b - 38, 38, 76, 76);
    gateKnob.setBounds (b + w / 2 - 38, 38, 76, 76);
    rateCaption.setBounds (b - 48, 116, 96, 18);
    rateReadout.setBounds (b - 48, 132, 96, 16);
    gateCaption.setBounds (b + w / 2 - 48, 116, 96, 18);
    gateReadout.setBounds (b + w / 2 - 48, 132, 96, 16);
    typeCaption.setBounds (14, 154, 60, 30);
    // Three buttons share the width left after the 74-pixel caption column, two 6-pixel gaps and a
    // right margin. At 420 wide each button is 106 pixels and the last one ends at 404.
    const int e = (w - 100) / 3;
    for (int i = 0; i < 3; ++i)
        typeButtons[i].setBounds (74 + i * (e + 6), 154, e, 30);
    patternCaption.setBounds (14, 192, 60, 30);
    // Four pattern buttons with three gaps: (420 - 106) / 4 rounds down to 78, which places them
    // at 74, 158, 242 and 326.
    const int d = (w - 106) / 4;
    for (int i = 0; i < 4; ++i)
        patternButtons[i].setBounds (74 + i * (d + 6), 192, d, 30);
    applyButton.setBounds (w - 222, 238, 100, 32);
    cancelButton.setBounds (w - 114, 238, 100, 32);
}

void ArpDialog::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (e.y < titleStrip ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

// Only a press in the title band arms dragging. A press lower down leaves the flag false, so a
// drag over the knobs never moves the panel.
void ArpDialog::mouseDown (const juce::MouseEvent& e)
{
    if (e.y >= titleStrip)
        return;
    dragging = true;
    dragger.startDraggingComponent (this, e);
}

void ArpDialog::mouseDrag (const juce::MouseEvent& e)
{
    // No constrainer is passed, so the panel can be dragged anywhere, including partly outside its
    // parent.
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

// Ends any drag; this runs on every release, whether or not a drag was armed.
void ArpDialog::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}
