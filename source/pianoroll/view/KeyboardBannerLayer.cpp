/*
 * Paints the amber reminder centred near the foot of the note area while the computer keyboard
 * plays notes, and stores its rectangle in the painted controls. The rectangle is cleared first,
 * so it stays empty whenever the banner is skipped: the keyboard is off, or the help, DESIGN,
 * quick-start or Preferences panel is open.
 */
#include "pianoroll/view/KeyboardBannerLayer.h"

#include "editor/Fonts.h"
#include "pianoroll/view/RollPaintedControls.h"

void paintKeyboardBannerLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls)
{
    controls.keyboardBannerBounds = {};
    const auto& panels = context.model.panels;
    if (! context.model.keyboardMidi.enabled || panels.helpOpen || panels.designPanelOpen || panels.quickStartOpen
        || panels.preferencesOpen)
        return;

    const auto area = context.getNoteArea();
    // The banner is 320 by 26 px, with its bottom 32 px above the note area's bottom.
    const juce::Rectangle<float> banner (area.getX() + (area.getWidth() - 320.0f) * 0.5f, area.getBottom() - 58.0f, 320.0f, 26.0f);
    g.setColour (juce::Colour (0xe00f172au));
    g.fillRoundedRectangle (banner, 6.0f);
    const juce::Colour amber (0xfffbbf24u);
    g.setColour (amber.withAlpha (0.3f));
    g.drawRoundedRectangle (banner, 6.0f, 1.0f);
    g.setFont (makeBoldFont (11.0f));
    g.setColour (amber);
    g.drawText (juce::String::fromUTF8 ("\xe2\x9a\xa0  Some Shortcuts disabled \xe2\x80\x94 Computer Keyboard active  \xe2\x9a\xa0"),
                banner, juce::Justification::centred, false);
    controls.keyboardBannerBounds = banner;
}
