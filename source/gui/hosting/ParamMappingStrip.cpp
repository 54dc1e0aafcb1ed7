/*
 * Builds the mapping bar's controls, keeps their visibility and layout in step with the named
 * sound source, and drives learning. The constructor gives each button a BevelLF in one of several
 * palettes; setSynthInfo shows or hides the controls together and lays them out again;
 * refreshParameterNames rewrites the 128 selector items from the processor's slots. Learn takes
 * two clicks: learnClicked starts the host's learn and a timer that only advances glowPhase and
 * repaints, and the second click's finishLearn binds the learnt parameter to the selected or first
 * free slot.
 */
#include "gui/hosting/ParamMappingStrip.h"

#include "editor/Fonts.h"
#include "editor/ThemeManager.h"
#include "gui/hosting/ParamMappingTarget.h"
#include "hosting/MappableParameter.h"
#include "hosting/PluginHost.h"

namespace
{
// The strip's base colour, which every blended colour mixes toward.
const juce::Colour stripSlate (0xff1a2235);

ButtonPalette slatePalette()
{
    return { juce::Colour (0xff455264), juce::Colour (0xff1a2235), juce::Colour (0xff0f172a), juce::Colour (0xff334155),
             juce::Colour (0xff475569), juce::Colour (0xffe2e8f0), juce::Colour (0xffe2e8f0) };
}

// A base colour at an opacity, mixed toward the strip's slate.
juce::Colour blended (juce::uint32 rgb, int alpha, float proportion)
{
    // The alpha goes into the top byte: 0xf59e0b at alpha 76 becomes 0x4cf59e0b, then a proportion
    // of 0.45 moves it 45% of the way to the slate.
    return juce::Colour ((juce::uint32) (alpha << 24) | rgb).interpolatedWith (stripSlate, proportion);
}

ButtonPalette amberPalette()
{
    return { blended (0xf59e0b, 76, 0.45f), blended (0xf59e0b, 38, 0.55f), juce::Colour (0xff945f06),
             juce::Colour (0x66f59e0b), juce::Colour (0xa6f59e0b), juce::Colour (0xffe2e8f0), juce::Colour (0xffe2e8f0) };
}

ButtonPalette greyPalette()
{
    return { blended (0x64748b, 64, 0.5f), blended (0x64748b, 31, 0.6f), juce::Colour (0xff3c4654),
             juce::Colour (0x5964748b), juce::Colour (0x8c64748b), juce::Colour (0xffcbd5e1), juce::Colour (0xffcbd5e1) };
}

int badgeIndex (int badgeType)
{
    // Out-of-range types such as -1 or 7 fall to index 3, the grey look.
    return badgeType >= 0 && badgeType <= 2 ? badgeType : 3;
}
} // namespace

const char* const ParamMappingStrip::generalGuideText =
    "No specific MPE guide available for this synth.\n\nGeneral tips:\n- Enable MPE mode in the synth's settings\n"
    "- Set MPE pitch bend range to 48 semitones\n- Ensure your DAW passes MPE data to the plugin";

//==============================================================================
void ParamMappingStrip::BevelLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                        bool highlighted, bool down)
{
    // Inset half a pixel so the 1-pixel outline drawn on its edge stays inside the button.
    const auto area = button.getLocalBounds().toFloat().reduced (0.5f);
    if (area.isEmpty())
        return;
    const float corner = 4.0f;
    // The lip: the bottom edge shows one pixel below the face.
    g.setColour (colours.lip);
    g.fillRoundedRectangle (area, corner);
    // Raised, the face stops one pixel short of the bottom and the lip shows; pressed, the
    // full-height face moves down one pixel and covers it.
    const auto face = area.withTrimmedBottom (down ? 0.0f : 1.0f).translated (0.0f, down ? 1.0f : 0.0f);
    g.setGradientFill (juce::ColourGradient (colours.fillTop, face.getX(), face.getY(), colours.fillBottom, face.getX(),
                                            face.getBottom(), false));
    g.fillRoundedRectangle (face, corner);
    g.setColour (highlighted ? colours.outlineHighlighted : colours.outline);
    g.drawRoundedRectangle (area, corner, 1.0f);
}

void ParamMappingStrip::BevelLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    g.setColour (highlighted ? colours.textHighlighted : colours.text);
    // 60% of a 20-pixel button is 12; from about 22 pixels up the size stays at 13.
    g.setFont (makeBoldFont (juce::jmin (13.0f, (float) button.getHeight() * 0.6f)));
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
ParamMappingStrip::ParamMappingStrip()
    : plainLookAndFeel (slatePalette()),
      learnIdleLookAndFeel (slatePalette()),
      learnActiveLookAndFeel (makeGreenButtonGradient()),
      badgeLookAndFeels { BevelLF (makeGreenButtonGradient()), BevelLF (amberPalette()), BevelLF (makeRedButtonGradient()),
                          BevelLF (greyPalette()) },
      newSynthLookAndFeel (makeRedButtonGradient())
{
    const auto& theme = getThemeManager();
    parameterBox.setTextWhenNothingSelected ("Select Parameter");
    // Item ids run 1..128 because a combo box treats id 0 as nothing selected, so slot n is id n +
    // 1 throughout.
    for (int id = 1; id <= numSlots; ++id)
        parameterBox.addItem ("Param " + juce::String (id), id);
    parameterBox.setSelectedId (1, juce::dontSendNotification);
    parameterBox.onChange = [this] { refreshParameterNames(); };
    parameterBox.setScrollWheelEnabled (true);
    parameterBox.setLookAndFeel (&popupLookAndFeel);
    parameterBox.setColour (juce::ComboBox::backgroundColourId, theme.getSurfaceColour());
    parameterBox.setColour (juce::ComboBox::textColourId, theme.getTextColour());
    parameterBox.setColour (juce::ComboBox::outlineColourId, theme.getBorderColour());
    parameterBox.setColour (juce::ComboBox::arrowColourId, theme.getSecondaryTextColour());
    addAndMakeVisible (parameterBox);

    // Toggling on click lets learnClicked read the new state to tell a start from a finish.
    learnButton.setClickingTogglesState (true);
    learnButton.onClick = [this] { learnClicked(); };
    learnButton.setLookAndFeel (&learnIdleLookAndFeel);
    addAndMakeVisible (learnButton);

    clearButton.onClick = [this] { clearClicked(); };
    clearButton.setLookAndFeel (&plainLookAndFeel);
    addAndMakeVisible (clearButton);

    helpButton.onClick = [this]
    {
        if (onShowAutomationHelp)
            onShowAutomationHelp();
    };
    helpButton.setLookAndFeel (&plainLookAndFeel);
    addAndMakeVisible (helpButton);

    guideButton.onClick = [this] { guideClicked(); };
    guideButton.setLookAndFeel (&badgeLookAndFeels[0]);
    // Added hidden, like the New Synth button; setSynthInfo shows it once a source is named.
    addChildComponent (guideButton);

    newSynthButton.onClick = [this]
    {
        if (onNewSynth)
            onNewSynth();
    };
    newSynthButton.setLookAndFeel (&newSynthLookAndFeel);
    addChildComponent (newSynthButton);
}

ParamMappingStrip::~ParamMappingStrip()
{
    // The timer is stopped and each child is detached from the member look-and-feels it was given.
    stopTimer();
    for (juce::Component* c : { (juce::Component*) &parameterBox, (juce::Component*) &learnButton,
                                (juce::Component*) &clearButton, (juce::Component*) &helpButton,
                                (juce::Component*) &guideButton, (juce::Component*) &newSynthButton })
        c->setLookAndFeel (nullptr);
}

void ParamMappingStrip::setProcessor (ParamMappingTarget* newProcessor)
{
    // Only clearing the processor ends a listen in progress; swapping in another processor keeps
    // listening.
    if (newProcessor == nullptr && listening)
    {
        stopTimer();
        listening = false;
    }
    processor = newProcessor;
    if (processor != nullptr)
        refreshParameterNames();
}

void ParamMappingStrip::setSynthInfo (const juce::String& name, const juce::String& guide, int badgeType)
{
    synthName = name;
    guideText = guide;
    guideButton.setLookAndFeel (&badgeLookAndFeels[(size_t) badgeIndex (badgeType)]);
    // An empty name hides all six controls, and resized then gives the guide and New Synth buttons
    // empty bounds.
    const bool visible = name.isNotEmpty();
    for (juce::Component* c : { (juce::Component*) &guideButton, (juce::Component*) &newSynthButton,
                                (juce::Component*) &parameterBox, (juce::Component*) &learnButton,
                                (juce::Component*) &clearButton, (juce::Component*) &helpButton })
        c->setVisible (visible);
    resized();
    repaint();
}

void ParamMappingStrip::refreshParameterNames()
{
    if (processor == nullptr)
        return;
    // Noted before the texts change: the selector counts its item as
    // selected only while the shown text still matches the item's.
    const auto selected = parameterBox.getSelectedId();
    for (int id = 1; id <= numSlots; ++id)
    {
        // A slot the processor returns null for keeps its previous text.
        if (auto* parameter = processor->getMappableParameter (id - 1))
        {
            // An unmapped slot, or a mapped one with no name, reads "Param n", as at construction.
            const auto mappedName = parameter->isMapped() ? parameter->getMappedName() : juce::String();
            parameterBox.changeItemText (id, mappedName.isNotEmpty() ? mappedName : "Param " + juce::String (id));
        }
    }
    // The selector shows its text as of the last selection: select again.
    parameterBox.setSelectedId (0, juce::dontSendNotification);
    parameterBox.setSelectedId (selected, juce::dontSendNotification);
}

//==============================================================================
void ParamMappingStrip::learnClicked()
{
    if (processor == nullptr)
        return;
    // The toggle has already flipped: on means this click starts listening, off means it ends it.
    if (learnButton.getToggleState())
    {
        processor->getPluginHost().beginParameterLearn();
        listening = true;
        learnButton.setButtonText ("Listening...");
        learnButton.setLookAndFeel (&learnActiveLookAndFeel);
        // Restarting at phase 0 makes each pulse begin at the same brightness.
        glowPhase = 0.0f;
        startTimer (pulseIntervalMs);
        return;
    }
    finishLearn();
}

void ParamMappingStrip::finishLearn()
{
    stopTimer();
    listening = false;
    juce::String name;
    // The host returns the learnt parameter's index and fills in its name; a negative index means
    // nothing was learnt, and then only the button is reset.
    const int index = processor->getPluginHost().finishParameterLearn (name);
    if (index >= 0)
    {
        // Id 0, nothing selected, gives -1, which falls back to the first free slot.
        auto slot = parameterBox.getSelectedId() - 1;
        if (slot < 0)
            slot = firstFreeSlot();
        processor->setParameterMapping (slot, index, name);
        refreshParameterNames();
        // Reselected after the refresh so the just-bound slot shows with its new name.
        parameterBox.setSelectedId (slot + 1, juce::dontSendNotification);
    }
    learnButton.setButtonText ("Learn");
    learnButton.setLookAndFeel (&learnIdleLookAndFeel);
    repaint();
}

// With no slot chosen, Learn takes the lowest free one, or slot 0 when all are taken.
int ParamMappingStrip::firstFreeSlot() const
{
    // A slot the processor returns null for is passed over like a taken one.
    for (int slot = 0; slot < numSlots; ++slot)
        if (auto* parameter = processor->getMappableParameter (slot); parameter != nullptr && ! parameter->isMapped())
            return slot;
    return 0;
}

void ParamMappingStrip::clearClicked()
{
    if (processor == nullptr)
        return;
    // The selected id minus one is the slot; with nothing selected this passes -1.
    processor->clearParameterMapping (parameterBox.getSelectedId() - 1);
    refreshParameterNames();
}

void ParamMappingStrip::guideClicked()
{
    // An empty guide is replaced by the general tips text.
    if (onShowGuide)
        onShowGuide (synthName, guideText.isNotEmpty() ? guideText : juce::String (generalGuideText));
}

void ParamMappingStrip::timerCallback()
{
    // 0.12 radians per 33 ms tick: about 52 ticks, roughly 1.7 seconds, per full pulse.
    glowPhase += 0.12f;
    if (glowPhase > juce::MathConstants<float>::twoPi)
        glowPhase -= juce::MathConstants<float>::twoPi;
    repaint();
}

//==============================================================================
int ParamMappingStrip::nameWidth() const
{
    // 10 pixels of slack on the drawn width; resized puts the guide button 10 beyond it.
    return (int) (makeBoldFont (15.0f).getStringWidthFloat (synthName) + 10.0f);
}

void ParamMappingStrip::resized()
{
    const int w = getWidth();
    // Six pixels of margin at each side, four above and below.
    const int avail = juce::jmax (w - 12, 0);
    const int row = juce::jmax (getHeight() - 8, 0);
    int rest = avail;
    if (synthName.isNotEmpty())
    {
        const int newW = juce::jmin (avail, 72);
        // Right-aligned with a 6-pixel margin when at least 72 pixels are free, otherwise squeezed
        // in at the left.
        newSynthButton.setBounds (avail >= 72 ? w - 78 : 6, 4, newW, row);
        rest = avail - newW - juce::jmin (avail - newW, 4);
    }
    else
    {
        newSynthButton.setBounds ({});
    }
    const int comboW = juce::jmin (rest / 3, 180);
    // For w = 800 with a name: avail 788, rest 788 - 72 - 4 = 712, comboW min(237, 180) = 180, o =
    // (712 - 180 - 140) / 2 = 196; help sits at 232, the selector at 260, Learn at 444 and × at
    // 528, a group comboW + 140 wide.
    const int o = (rest - comboW - 140) / 2;
    helpButton.setBounds (o + 36, 4, 24, row);
    parameterBox.setBounds (o + 64, 4, comboW, row);
    learnButton.setBounds (o + comboW + 68, 4, 80, row);
    clearButton.setBounds (o + comboW + 152, 4, 24, row);
    if (synthName.isNotEmpty())
        guideButton.setBounds (nameWidth() + 10, 4, 24, row);
    else
        guideButton.setBounds ({});
}

void ParamMappingStrip::paint (juce::Graphics& g)
{
    const auto& theme = getThemeManager();
    g.fillAll (theme.getPanelColour());
    if (getWidth() > 0)
    {
        g.setColour (theme.getBorderColour());
        g.fillRect (0, 0, getWidth(), 1);
    }
    if (synthName.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.setFont (makeBoldFont (15.0f));
        g.drawText (synthName, juce::Rectangle<int> (6, 4, nameWidth(), juce::jmax (getHeight() - 8, 0)),
                    juce::Justification::centredLeft, true);
    }
    if (listening)
    {
        // The inner ring's alpha swings between 0.05 and 0.55; the outer ring gets 40% of it.
        const float a = std::sin (glowPhase) * 0.25f + 0.3f;
        const auto learn = learnButton.getBounds().toFloat();
        g.setColour (juce::Colour (0x22c55e).withAlpha (juce::jlimit (0.0f, 1.0f, a)));
        g.drawRoundedRectangle (learn.expanded (3.0f), 6.0f, 2.5f);
        g.setColour (juce::Colour (0x22c55e).withAlpha (juce::jlimit (0.0f, 1.0f, a * 0.4f)));
        g.drawRoundedRectangle (learn.expanded (6.0f), 8.0f, 1.5f);
    }
}
