/*
 * Paints the Camera Settings panel while the panels model marks it open. It draws a veil over the
 * whole roll, a rounded panel, a title, a close glyph, the Right-Click Follow checkbox and two
 * sliders. Every position comes from CameraPanelLayout::of for the roll's current width and
 * height. The values are read from the app settings on every paint, and this code only draws; it
 * changes no setting.
 */
#include "pianoroll/view/CameraSettingsLayer.h"

#include "editor/Fonts.h"
#include "editor/ThemeManager.h"
#include "pianoroll/model/CameraPanelLayout.h"
#include "settings/AppSettings.h"

namespace
{
// Draws one line of text in the given font and colour, without an ellipsis when it overflows the
// box.
void text (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> r, const juce::Font& font, juce::Colour colour,
           juce::Justification justification = juce::Justification::centredLeft)
{
    g.setFont (font);
    g.setColour (colour);
    g.drawText (s, r, justification, false);
}

void paintCameraSlider (juce::Graphics& g, float left, float y, float v, const char* low, const char* high, juce::Colour accent)
{
    constexpr auto w = CameraPanelLayout::trackWidth;
    g.setColour (juce::Colour (0xff1e293bu));
    g.fillRoundedRectangle (left, y + 5.0f, w, 6.0f, 3.0f);
    g.setColour (accent.withAlpha (153.0f / 255.0f));
    g.fillRoundedRectangle (left, y + 5.0f, w * v, 6.0f, 3.0f);
    g.setColour (accent);
    g.fillEllipse (left + w * v - 8.0f, y, 16.0f, 16.0f);
    g.setColour (juce::Colours::white);
    g.fillEllipse (left + w * v - 3.0f, y + 5.0f, 6.0f, 6.0f);
    const auto label = juce::Colour (0xff94a3b8u);
    // The low label's box narrows from 50 to 30 pixels only for "Off".
    const auto lowWidth = juce::String (low) == "Off" ? 30.0f : 50.0f;
    text (g, low, { left, y + 18.0f, lowWidth, 12.0f }, makeRegularFont (9.0f), label);
    text (g, high, { left + w - 50.0f, y + 18.0f, 50.0f, 12.0f }, makeRegularFont (9.0f), label, juce::Justification::centredRight);
    // The percentage is right-aligned in a box from left + 224 to left + 304, 18 pixels above the
    // slider's y.
    text (g, juce::String ((int) (v * 100.0f)) + "%", { left + 224.0f, y - 18.0f, 80.0f, 14.0f }, makeBoldFont (10.0f),
          juce::Colours::white, juce::Justification::centredRight);
}
} // namespace

void paintCameraSettingsLayer (juce::Graphics& g, const RollPaintContext& context)
{
    // A closed panel draws nothing, not even the veil.
    if (! context.model.panels.cameraSettingsOpen)
        return;
    const auto& settings = getAppSettings();
    const auto l = CameraPanelLayout::of (context.geometry.getWidth(), context.geometry.getHeight());
    const auto accent = context.theme.getAccentColour();
    const auto d = l.left;
    constexpr auto w = CameraPanelLayout::trackWidth;

    // fillAll veils everything in the clip before the panel is drawn on top.
    g.fillAll (juce::Colour (0xcc0a0f1au));
    g.setColour (juce::Colour (0xf0141c2eu));
    g.fillRoundedRectangle (l.panel, 12.0f);
    g.setColour (juce::Colour (0x30ffffffu));
    g.drawRoundedRectangle (l.panel, 12.0f, 1.0f);

    text (g, juce::String::fromUTF8 ("\xf0\x9f\x8e\xa5  Camera Settings"), { d, l.panel.getY() + 22.0f, w, 24.0f },
          makeBoldFont (18.0f), juce::Colours::white);
    text (g, juce::String::fromUTF8 ("\xe2\x9c\x95"), l.close, makeBoldFont (18.0f), juce::Colour (0xff64748bu),
          juce::Justification::centred);

    // The checkbox is filled with the accent and ticked when follow is on, and plain grey when it
    // is off.
    const auto follow = settings.getCameraRightClickFollow();
    const juce::Rectangle<float> box (d, l.followY, 13.0f, 13.0f);
    g.setColour (follow ? accent : juce::Colour (0xff334155u));
    g.fillRoundedRectangle (box, 2.5f);
    g.setColour (juce::Colour (0x25ffffffu));
    g.drawRoundedRectangle (box, 2.5f, 0.6f);
    if (follow)
        text (g, juce::String::fromUTF8 ("\xe2\x9c\x93"), box, makeBoldFont (9.0f), juce::Colours::white, juce::Justification::centred);
    // The caption and its description start 21 pixels right of the box's left edge, to clear the
    // 13-pixel box.
    text (g, "Right-Click Follow", { d + 21.0f, l.followY - 1.0f, 283.0f, 16.0f }, makeBoldFont (12.0f), juce::Colours::white);
    text (g, "Show \"Follow Note\" in right-click context menu.", { d + 21.0f, l.followY + 18.0f, 283.0f, 14.0f },
          makeRegularFont (10.0f), juce::Colour (0xff94a3b8u));

    const auto caption = juce::Colour (0xffb0bec5u);
    text (g, "Follow Smoothness", { d, l.smoothingLabelY, w, 18.0f }, makeBoldFont (12.0f), caption);
    // The slider values go in unclamped, so the getters' ranges decide where the knobs land.
    paintCameraSlider (g, d, l.smoothingY, settings.getCameraFollowSmoothing(), "Instant", "Smooth", accent);
    text (g, "Camera Shake", { d, l.shakeLabelY, w, 18.0f }, makeBoldFont (12.0f), caption);
    paintCameraSlider (g, d, l.shakeY, settings.getCameraShakeAmount(), "Off", "Heavy", accent);
    text (g, "Settings are saved across all sessions.", { d, l.noteY, w, 14.0f }, makeRegularFont (10.0f), juce::Colour (0xff64748bu));
}
