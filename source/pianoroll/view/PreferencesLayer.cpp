/*
 * Paints the Preferences panel, while it is open, over a dark veil that covers the whole roll,
 * reading each current value from the app settings at paint time. PreferencesLayout supplies the
 * panel, close box, shortcuts button, option rows, choice buttons, slider and check rows, so these
 * are drawn where that layout places them. Headings and the footer sit at fixed offsets below its
 * y0. Only the shortcuts button has a hover look, and it is taken from the live pointer on each
 * paint.
 */
#include "pianoroll/view/PreferencesLayer.h"

#include <cmath>

#include "editor/Fonts.h"
#include "pianoroll/model/PreferencesLayout.h"
#include "pianoroll/view/RollColours.h"
#include "settings/AppSettings.h"

namespace
{
using Rect = juce::Rectangle<float>;
using J = juce::Justification;

// Text is cut short with an ellipsis when it outgrows its rectangle.
void text (juce::Graphics& g, const juce::String& s, Rect r, juce::Colour colour, const juce::Font& font, J justification = J::centredLeft)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (s, r, justification, true);
}

void heading (juce::Graphics& g, const juce::String& s, const PreferencesLayout& l, float y, float height = 18.0f)
{
    text (g, s, { l.left(), y, PreferencesLayout::contentWidth, height }, juce::Colour (0xffb0bec5u), makeBoldFont (12.0f));
}

void paintRadioOption (juce::Graphics& g, const PreferencesLayout& l, float cy, bool selected, const juce::String& caption,
                       const juce::String& description, juce::Colour accent)
{
    // The ring is centred 4 pixels in from the content's left edge at cy; the caption sits just
    // above cy and the description below it.
    const auto cx = l.left() + 4.0f;
    g.setColour (selected ? accent : juce::Colour (0xff475569u));
    g.drawEllipse (cx - 7.0f, cy - 7.0f, 14.0f, 14.0f, 2.0f);
    if (selected)
    {
        g.setColour (accent);
        g.fillEllipse (cx - 4.0f, cy - 4.0f, 8.0f, 8.0f);
    }
    text (g, caption, { l.left() + 19.0f, cy - 8.0f, 294.0f, 16.0f }, juce::Colours::white, makeBoldFont (12.0f));
    text (g, description, { l.left() + 19.0f, cy + 8.0f, 294.0f, 14.0f }, juce::Colour (0xff94a3b8u), makeRegularFont (10.5f));
}

void choiceButton (juce::Graphics& g, Rect r, const juce::String& caption, bool selected, juce::Colour accent)
{
    // A selected button gets a quarter-alpha accent fill, a thicker accent border and bold accent
    // text.
    g.setColour (selected ? accent.withAlpha (0.25f) : juce::Colour (0xff1e293bu));
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (selected ? accent : juce::Colour (0xff475569u));
    g.drawRoundedRectangle (r, 5.0f, selected ? 1.5f : 1.0f);
    text (g, caption, r, selected ? accent : juce::Colour (0xff94a3b8u), selected ? makeBoldFont (12.0f) : makeRegularFont (12.0f), J::centred);
}

// Each channel 255 - (255 - c) / 1.3: the hovered caption's lighter accent.
juce::Colour lightened (juce::Colour c)
{
    // Truncates the result: a channel of 100 becomes 255 - 155 / 1.3 = 135.8, so 135, while 255
    // stays 255.
    const auto up = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) / 1.3f); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}

void paintShortcutsButton (juce::Graphics& g, const PreferencesLayout& l, bool hovered, juce::Colour accent)
{
    // The caller passes hovered as true only while the pointer lies inside this same rectangle.
    const auto r = l.shortcutsButton();
    g.setColour (hovered ? accent.withAlpha (0.22f) : juce::Colour (0xff1e293bu));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (hovered ? accent : juce::Colour (0xff475569u));
    g.drawRoundedRectangle (r, 6.0f, 1.0f);
    text (g, juce::String::charToString ((juce::juce_wchar) 0x2328) + "  Customize Shortcuts", r,
          hovered ? lightened (accent) : juce::Colour (0xffcbd5e1u), makeBoldFont (12.0f), J::centred);
}

void paintChoices (juce::Graphics& g, const PreferencesLayout& l, const AppSettings& s, juce::Colour accent)
{
    heading (g, "Right-Click Behavior", l, l.y0 + 112.0f);
    // Any right-click mode other than 1 selects Context Menu, so exactly one of the two options is
    // marked.
    paintRadioOption (g, l, l.optionCentreY (0), s.getRightClickMode() != 1, "Context Menu",
                      "Right-click shows menu. Right-click drag through to erase.", accent);
    paintRadioOption (g, l, l.optionCentreY (1), s.getRightClickMode() == 1, "Quick Delete",
                      "Right-click deletes. Hold 0.5s for context menu. Drag to erase.", accent);

    heading (g, "UI Scale (Panels & Tooltips)", l, l.y0 + 226.0f);
    const int scales[] = { 100, 150, 200 };
    for (int i = 0; i < 3; ++i)
        choiceButton (g, l.scaleButton (i), juce::String (scales[i]) + "%", s.uiScale == scales[i], accent);

    heading (g, "Follow Wind-Up (beats)", l, l.y0 + 286.0f);
    for (int i = 0; i < 5; ++i)
        choiceButton (g, l.windUpButton (i), i == 0 ? juce::String ("Off") : juce::String (i),
                      std::abs (s.getFollowOffset() - (double) i) < 0.01, accent);
}

void paintTrackpadSlider (juce::Graphics& g, const PreferencesLayout& l, float speed, juce::Colour accent)
{
    heading (g, "Trackpad Scroll Speed", l, l.y0 + 346.0f);
    const auto A = l.left(), P = l.sliderTop(), w = PreferencesLayout::contentWidth;
    // Speeds 1 to 5 map to 0..1 along the track and are clamped outside that range: 3 gives 0.5,
    // 0.5 gives 0, and 7 gives 1.
    const auto f = juce::jlimit (0.0f, 1.0f, (speed - 1.0f) / 4.0f);
    g.setColour (juce::Colour (0xff1e293bu));
    g.fillRoundedRectangle (A, P + 5.0f, w, 6.0f, 3.0f);
    g.setColour (accent.withAlpha (0.6f));
    g.fillRoundedRectangle (A, P + 5.0f, w * f, 6.0f, 3.0f);
    g.setColour (accent);
    // The 16-pixel knob is centred on the end of the fill, so at 0 and at 1 it overhangs the track
    // by half its width.
    g.fillEllipse (A + w * f - 8.0f, P, 16.0f, 16.0f);
    g.setColour (juce::Colours::white);
    g.fillEllipse (A + w * f - 3.0f, P + 5.0f, 6.0f, 6.0f);
    text (g, "Slow", { A, P + 18.0f, 40.0f, 12.0f }, juce::Colour (0xff94a3b8u), makeRegularFont (9.0f));
    text (g, "Fast", { A + w - 40.0f, P + 18.0f, 40.0f, 12.0f }, juce::Colour (0xff94a3b8u), makeRegularFont (9.0f), J::centredRight);
    // The current speed, with one decimal, is right-aligned above the track's right end.
    text (g, juce::String (speed, 1) + "x", { A + 244.0f, P - 18.0f, 80.0f, 14.0f }, juce::Colours::white, makeBoldFont (10.0f), J::centredRight);
}

void paintCheckRow (juce::Graphics& g, const PreferencesLayout& l, int row, bool on, const juce::String& caption,
                    const juce::String& description, juce::Colour accent)
{
    const auto A = l.left(), y = l.checkRowY (row);
    const Rect tick (A, y, 13.0f, 13.0f);
    // An on row fills its 13-pixel box with the accent and adds a tick; an off row keeps a dark
    // box.
    g.setColour (on ? accent : juce::Colour (0xff334155u));
    g.fillRoundedRectangle (tick, 2.5f);
    g.setColour (juce::Colour (0x25ffffffu));
    g.drawRoundedRectangle (tick, 2.5f, 0.6f);
    if (on)
        text (g, juce::String::charToString ((juce::juce_wchar) 0x2713), tick, juce::Colours::white, makeBoldFont (9.0f), J::centred);
    text (g, caption, { A + 21.0f, y - 1.0f, 303.0f, 16.0f }, juce::Colours::white, makeBoldFont (12.0f));
    text (g, description, { A + 21.0f, y + 18.0f, 303.0f, 14.0f }, juce::Colour (0xff94a3b8u), makeRegularFont (10.0f));
}
} // namespace

void paintPreferencesLayer (juce::Graphics& g, const RollPaintContext& context)
{
    // When the panel is closed nothing is drawn and no layout is built.
    if (! context.model.panels.preferencesOpen)
        return;
    const auto& s = getAppSettings();
    // The layout is rebuilt on each paint from the roll's size, so the panel follows resizes.
    const PreferencesLayout l (context.geometry.getWidth(), context.geometry.getHeight());
    const auto accent = RollColours (context.theme).accent;

    g.setColour (juce::Colour (0xcc0a0f1au));
    g.fillRect (0, 0, context.geometry.getWidth(), context.geometry.getHeight());
    g.setColour (juce::Colour (0xf0141c2eu));
    g.fillRoundedRectangle (l.panel(), 12.0f);
    g.setColour (juce::Colour (0x30ffffffu));
    g.drawRoundedRectangle (l.panel(), 12.0f, 1.0f);

    text (g, "Preferences", { l.left(), l.y0 + 22.0f, PreferencesLayout::contentWidth, 24.0f }, juce::Colours::white, makeBoldFont (18.0f));
    text (g, juce::String::charToString ((juce::juce_wchar) 0x2715), l.closeBox(), juce::Colour (0xff64748bu), makeBoldFont (18.0f), J::centred);
    const auto pointer = context.live.pointer.toFloat();
    // Hover is decided here from the pointer, not from any stored hover state.
    paintShortcutsButton (g, l, l.shortcutsButton().contains (pointer), accent);
    g.setColour (juce::Colour (0x18ffffffu));
    // A thin divider below the title and the shortcuts button, above the first heading at y0 +
    // 112.
    g.fillRect (Rect (l.left(), l.y0 + 102.0f, PreferencesLayout::contentWidth, 1.0f));

    paintChoices (g, l, s, accent);
    paintTrackpadSlider (g, l, s.trackpadScrollSpeed, accent);
    paintCheckRow (g, l, 0, s.getAutoExpandTimeline(), "Auto-Expand Timeline",
                   "Automatically resize timeline when notes are placed or deleted.", accent);
    paintCheckRow (g, l, 1, s.getHideGhostsDuringPlayback(), "Hide Ghosts During Playback",
                   "Hide ghosted notes from view while transport is playing.", accent);
    text (g, "Settings are saved across all sessions.", { l.left(), l.y0 + 488.0f, PreferencesLayout::contentWidth, 14.0f },
          juce::Colour (0xff64748bu), makeRegularFont (10.0f));
}
