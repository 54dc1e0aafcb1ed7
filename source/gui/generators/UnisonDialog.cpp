/*
 * Builds the unison dialog from three controls: a voices slider (2 to 9), a detune slider in
 * semitones or cents, and a 0 to 1 depth curve. Every change ends in buildUnisonNotes. It passes
 * the stored note, the voice count, the detune in semitones and the curve's points to
 * makeUnisonVoices, then sends the result to onPreview. paint draws the shared panel, then a strip
 * of dots placed by computeUnisonOffsets for the same count and detune. Presses in the top strip
 * move the whole dialog.
 */
#include "gui/generators/UnisonDialog.h"

#include <cmath>
#include <cstdlib>

#include "editor/Fonts.h"
#include "generators/GeneratorCurves.h"
#include "generators/UnisonVoices.h"
#include "gui/generators/DialogFrame.h"

namespace
{
// Presses with y below this many pixels start moving the dialog; lower ones are left to the
// controls.
constexpr int dragLimit = 44;
// Amber marks the detune side and the outer end of the dot colour blend; inactiveUnit fills
// whichever unit button is off.
const juce::Colour amber (0xfff59e0b), inactiveUnit (0xff334155);

void styleLabel (juce::Label& label, float size, juce::Colour colour, juce::Justification justification)
{
    label.setFont (makeRegularFont (size));
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
}
} // namespace

UnisonDialog::UnisonDialog (juce::Colour accentColour) : accent (accentColour)
{
    for (auto* slider : { &voicesSlider, &detuneSlider })
    {
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // Both sliders point at sliderLook; the destructor detaches them again.
        slider->setLookAndFeel (&sliderLook);
    }
    // The starting values arrive as asynchronous change notices: the first
    // voices reach the opener once it has wired its callbacks.
    voicesSlider.setRange (2.0, 9.0, 1.0);
    voicesSlider.setValue (3.0, juce::sendNotificationAsync);
    detuneSlider.setRange (0.0, 12.0, 0.01);
    detuneSlider.setValue (2.0, juce::sendNotificationAsync);

    styleLabel (voicesCaption, 15.0f, juce::Colours::white, juce::Justification::centredLeft);
    styleLabel (detuneCaption, 15.0f, juce::Colours::white, juce::Justification::centredLeft);
    styleLabel (voicesReadout, 13.0f, juce::Colour (0xff4ade80), juce::Justification::centredRight);
    styleLabel (detuneReadout, 13.0f, amber, juce::Justification::centredRight);
    styleLabel (depthCaption, 13.0f, amber, juce::Justification::centredLeft);
    // A single or double click opens the voice readout for typing; the typed text is handled by
    // onTextChange in wireControls.
    voicesReadout.setEditable (true, true);
    voicesReadout.setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xff4ade80));
    voicesReadout.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff1e293b));

    depthCurve.minValue = 0.0;
    depthCurve.maxValue = 1.0;
    depthCurve.curveColour = amber;
    depthCurve.setPoints (makeFlatEnvelope());

    for (auto* b : { &semitonesButton, &centsButton })
    {
        b->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        b->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    }
    applyButton.colour = juce::Colour (0xff22c55e);
    applyButton.icon = 1;
    cancelButton.colour = juce::Colour (0xffef4444);
    cancelButton.icon = 2;

    for (juce::Component* c : std::initializer_list<juce::Component*> { &voicesCaption, &voicesSlider, &voicesReadout,
                                                                         &detuneCaption, &detuneSlider, &detuneReadout,
                                                                         &semitonesButton, &centsButton, &depthCaption,
                                                                         &depthCurve, &applyButton, &cancelButton })
        addAndMakeVisible (c);
    // Callbacks are wired before setDetuneUnit, whose buildUnisonNotes call finds onPreview still
    // empty and only repaints. setSize comes first, so resized has already placed the preview
    // strip.
    wireControls();
    setSize (480, 350);
    setDetuneUnit (false);
}

UnisonDialog::~UnisonDialog()
{
    // The body runs before any member is destroyed, so the sliders stop referring to sliderLook
    // before it goes away.
    voicesSlider.setLookAndFeel (nullptr);
    detuneSlider.setLookAndFeel (nullptr);
}

void UnisonDialog::wireControls()
{
    voicesSlider.onValueChange = [this]
    {
        voicesReadout.setText (juce::String ((int) voicesSlider.getValue()), juce::dontSendNotification);
        buildUnisonNotes();
    };
    // Read as the C library reads a whole number: leading blanks, a sign,
    // the digits up to the first other character; anything else is 0.
    voicesReadout.onTextChange = [this]
    {
        const int typed = std::atoi (voicesReadout.getText().toRawUTF8());
        // Counts outside 2 to 9 leave the slider alone, and so does the 0 returned for text with
        // no leading digits; a valid count moves the slider with a synchronous notice.
        if (typed >= 2 && typed <= 9)
            voicesSlider.setValue (typed, juce::sendNotificationSync);
    };
    detuneSlider.onValueChange = [this]
    {
        updateDetuneLabel();
        buildUnisonNotes();
    };
    semitonesButton.onClick = [this] { setDetuneUnit (false); };
    centsButton.onClick = [this] { setDetuneUnit (true); };
    depthCurve.onChange = [this] { buildUnisonNotes(); };
    applyButton.onClick = [this] { if (onApply) onApply(); };
    cancelButton.onClick = [this] { if (onCancel) onCancel(); };
}

double UnisonDialog::getDetuneSemitones() const noexcept
{
    // The slider holds cents or semitones depending on centsUnit, but callers always get
    // semitones: 150 cents returns 1.5.
    return centsUnit ? detuneSlider.getValue() / 100.0 : detuneSlider.getValue();
}

void UnisonDialog::buildUnisonNotes()
{
    // Voices are made afresh from the stored note each time, never from an earlier result, so
    // repeated changes do not stack.
    auto voices = makeUnisonVoices (note, (int) voicesSlider.getValue(), getDetuneSemitones(), depthCurve.getPoints());
    // An empty set is sent too: the roll then shows no voice at all.
    if (onPreview)
        onPreview (std::move (voices));
    repaint();
}

void UnisonDialog::setDetuneUnit (bool cents)
{
    centsUnit = cents;
    centsButton.setColour (juce::TextButton::buttonColourId, cents ? accent : inactiveUnit);
    semitonesButton.setColour (juce::TextButton::buttonColourId, cents ? inactiveUnit : accent);
    // A value that reads as the other unit is converted; any other stays,
    // clamped to the new range.
    const double v = detuneSlider.getValue();
    // The value is read before setRange, which would clamp it to the new range. For example 2.00
    // st becomes 200 c, and 200 c becomes 2.00 st on the way back.
    if (cents)
    {
        detuneSlider.setRange (0.0, 1200.0, 1.0);
        if (v <= 12.0)
            detuneSlider.setValue (v * 100.0, juce::dontSendNotification);
    }
    else
    {
        detuneSlider.setRange (0.0, 12.0, 0.01);
        if (v > 12.0)
            detuneSlider.setValue (v / 100.0, juce::dontSendNotification);
    }
    // The value was changed without a notice, so the readout, the spread and the preview voices
    // are refreshed here by hand.
    updateDetuneLabel();
    repaint();
    buildUnisonNotes();
}

void UnisonDialog::updateDetuneLabel()
{
    const double v = detuneSlider.getValue();
    // Cents show as a rounded whole number and semitones with two decimals, e.g. "200 c" or "2.00
    // st".
    detuneReadout.setText (centsUnit ? juce::String (juce::roundToInt (v)) + " c" : juce::String (v, 2) + " st",
                           juce::dontSendNotification);
}

void UnisonDialog::resized()
{
    // The layout is fixed: sliders start at x 92 and stop 76 px from the right edge, leaving room
    // for the 60 px readouts. At width 480 they span 92 to 404.
    const int w = getWidth();
    voicesCaption.setBounds (12, 56, 80, 32);
    voicesSlider.setBounds (92, 56, w - 168, 32);
    voicesReadout.setBounds (w - 72, 56, 60, 32);
    detuneCaption.setBounds (12, 90, 80, 32);
    detuneSlider.setBounds (92, 90, w - 168, 32);
    detuneReadout.setBounds (w - 72, 90, 60, 32);
    semitonesButton.setBounds (92, 124, 80, 22);
    centsButton.setBounds (176, 124, 80, 22);
    depthCaption.setBounds (12, 156, w - 24, 16);
    depthCurve.setBounds (12, 174, w - 24, 70);
    previewY = 250;
    previewHeight = 44;
    applyButton.setBounds (w - 258, 298, 120, 36);
    cancelButton.setBounds (w - 132, 298, 120, 36);
}

void UnisonDialog::paint (juce::Graphics& g)
{
    drawDialogPanel (g, getWidth(), getHeight(), false, "Detuned Unison",
                     "Click: add  |  Right: del  |  Shift: snap", amber);
    paintVoiceSpread (g);
}

void UnisonDialog::paintVoiceSpread (juce::Graphics& g)
{
    const int w = getWidth();
    const float y = (float) previewY, height = (float) previewHeight;
    g.setColour (juce::Colour (0xff1e293b));
    g.fillRoundedRectangle (12.0f, y, (float) (w - 24), height, 4.0f);
    const float cx = (float) (w - 24) * 0.5f + 12.0f;
    if (height > 8.0f)
    {
        g.setColour (juce::Colour (0x44ffffff));
        g.fillRect ((float) (int) cx, y + 4.0f, 1.0f, height - 8.0f);
    }
    const double d = getDetuneSemitones();
    const auto offsets = computeUnisonOffsets ((int) voicesSlider.getValue(), d);
    if (offsets.empty())
        return;
    // Offsets are divided by the larger of 1 and 1.2 times the detune. With 2 st the scale is 2.4,
    // so an offset of +2 gives j of about 0.83. At width 480 that places the dot about 152 px
    // right of the centre at 240.
    const double scale = std::max (1.0, 1.2 * d);
    const float mid = y + height / 2.0f;
    for (const double e : offsets)
    {
        const double j = e / scale;
        const float x = (float) (0.4 * (w - 24) * j) + cx;
        // Dots shade from the accent at the centre towards amber as j moves away from zero.
        const auto dot = accent.interpolatedWith (amber, (float) std::abs (j));
        g.setColour (dot);
        g.fillEllipse (x - 5.0f, mid - 5.0f, 10.0f, 10.0f);
        // The outline uses the dot colour with each channel scaled down to about 77 percent and
        // the alpha kept.
        const float darker = 0.7692308f;
        g.setColour (juce::Colour::fromRGBA ((juce::uint8) (dot.getRed() * darker), (juce::uint8) (dot.getGreen() * darker),
                                             (juce::uint8) (dot.getBlue() * darker), dot.getAlpha()));
        g.drawEllipse (x - 5.0f, mid - 5.0f, 10.0f, 10.0f, 1.0f);
        // Zero and positive offsets get a plus; negative ones carry their own minus from the
        // number.
        const juce::String sign = e >= 0.0 ? "+" : "";
        const auto text = centsUnit ? sign + juce::String (juce::roundToInt (e * 100.0)) + "c"
                                    : sign + juce::String (e, 2) + "st";
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xd9));
        g.setFont (makeBoldFont (11.0f));
        g.drawText (text, juce::Rectangle<int> ((int) (x - 28.0f), (int) (mid + 7.0f), 56, 14), juce::Justification::centred);
    }
}

void UnisonDialog::mouseDown (const juce::MouseEvent& e)
{
    // Only presses above dragLimit start a move; otherwise dragging stays false and mouseDrag
    // ignores the drag.
    if (e.y >= dragLimit)
        return;
    dragging = true;
    dragger.startDraggingComponent (this, e);
}

void UnisonDialog::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

void UnisonDialog::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}
