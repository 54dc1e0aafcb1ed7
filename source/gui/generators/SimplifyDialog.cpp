/*
 * Builds a fixed-layout dialog of three labels, a whole-number slider and two buttons. Each slider
 * change and button click becomes a call of the matching callback, when one is set. The owner
 * narrows the slider with setMaxPoints and fills the summary text with setSummary; the dialog
 * itself never looks at curves.
 */
#include "gui/generators/SimplifyDialog.h"

#include <algorithm>

#include "editor/Fonts.h"

namespace
{
void styleLabel (juce::Label& label, const juce::String& text, float height, juce::Colour colour,
                 juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (makeRegularFont (height));
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
}
} // namespace

SimplifyDialog::SimplifyDialog()
{
    styleLabel (titleLabel, "Simplify Pitch Points", 14.0f, juce::Colours::white, juce::Justification::centred);
    styleLabel (pointsLabel, "Points", 12.0f, juce::Colours::white, juce::Justification::centredLeft);
    styleLabel (summaryLabel, {}, 10.0f, juce::Colour (0xff94a3b8u), juce::Justification::centred);

    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setLookAndFeel (&sliderLook);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 35, 20);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff1e293bu));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000u));
    slider.setRange (2.0, 64.0, 1.0);
    // The notice is posted asynchronously, so an onPointsChanged set right after construction
    // still receives the starting value 8.
    slider.setValue (8.0, juce::sendNotificationAsync);
    slider.onValueChange = [this]
    {
        if (onPointsChanged)
            onPointsChanged ((int) slider.getValue());
    };

    applyButton.colour = juce::Colour (0xff22c55eu);
    applyButton.icon = 1;
    applyButton.onClick = [this]
    {
        if (onApply)
            onApply();
    };
    cancelButton.colour = juce::Colour (0xffef4444u);
    cancelButton.icon = 2;
    cancelButton.onClick = [this]
    {
        if (onCancel)
            onCancel();
    };

    for (auto* child : std::initializer_list<juce::Component*> { &titleLabel, &pointsLabel, &summaryLabel, &slider,
                                                                 &applyButton, &cancelButton })
        addAndMakeVisible (child);
}

void SimplifyDialog::setMaxPoints (int n)
{
    // The upper bound is n capped at 64 but never below 2: n 20 gives 2..20, n 100 gives 2..64,
    // and n 1 gives the single value 2.
    const auto m = std::min (n, 64);
    slider.setRange (2.0, (double) std::max (2, m), 1.0);
    // The current value is pulled down to the new maximum, and the async notice lets the owner
    // preview again when that changes it.
    slider.setValue ((double) std::min (m, (int) slider.getValue()), juce::sendNotificationAsync);
}

void SimplifyDialog::setSummary (int notes, int points)
{
    // Only a single note gets the singular wording; (3, 40) reads "40 points across 3 notes".
    const auto text = notes == 1 ? juce::String (points) + " points on 1 note"
                                 : juce::String (points) + " points across " + juce::String (notes) + " notes";
    summaryLabel.setText (text, juce::dontSendNotification);
}

void SimplifyDialog::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.setColour (juce::Colour (0xff0f172au));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 8.0f);
    g.setColour (juce::Colour (0xff334155u));
    // The outline is inset by half a pixel so the 1-pixel stroke lands on whole pixels, and
    // std::max keeps the size from going negative on a tiny component.
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), 8.0f, 1.0f);
    g.setColour (juce::Colour (0x808b5cf6u));
    g.fillRect (8.0f, 38.0f, w - 16.0f, 1.0f);
}

void SimplifyDialog::resized()
{
    const auto w = getWidth();
    titleLabel.setBounds (10, 10, w - 20, 24);
    summaryLabel.setBounds (10, 40, w - 20, 16);
    pointsLabel.setBounds (10, 62, 50, 22);
    slider.setBounds (60, 62, w - 70, 22);
    // Both buttons hang from the right edge with an 8-pixel gap between them: Cancel ends 4 pixels
    // from the edge and Apply ends 97 pixels from it.
    applyButton.setBounds (w - 182, 92, 85, 28);
    cancelButton.setBounds (w - 89, 92, 85, 28);
}
