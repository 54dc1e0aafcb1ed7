/*
 * Tints and outlines the note area while the model's drop hint flag is set, with a centred "Drop
 * MIDI File Here". Each call paints from the context alone and keeps no state.
 */
#include "pianoroll/view/DropHintLayer.h"

#include "editor/Fonts.h"

void paintDropHintLayer (juce::Graphics& g, const RollPaintContext& context)
{
    if (! context.model.panels.dropHintVisible)
        return;
    const auto area = context.getNoteArea();
    const juce::Colour cyan (0xff00e5ffu);
    g.setColour (cyan.withAlpha (0.15f));
    g.fillRect (area);
    g.setColour (cyan.withAlpha (0.8f));
    g.drawRect (area, 2.0f);
    g.setFont (makeRegularFont (16.0f));
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.drawText ("Drop MIDI File Here", area, juce::Justification::centred, false);
}
