/*
 * Shows the export's result and starts the drag of the rendered file out of the dialog. Mouse
 * moves keep `hovering` in step with the drag zone, and paint reads it to colour the zone. A press
 * inside the zone, dragged more than four pixels, starts one external drag per press through
 * startExternalDrag. mouseUp clears that drag again.
 */
#include "gui/files/AudioExportResultComp.h"

#include "editor/Fonts.h"

namespace
{
// The green marks success in the header badge and the zone's hovered look.
const juce::Colour green (0xff22c55e);
} // namespace

AudioExportResultComp::AudioExportResultComp (const juce::String& path, const juce::String& duration,
                                              const juce::String& size)
    : filePath (path), durationText (duration), sizeText (size)
{
    setSize (panelWidth, panelHeight);
    startExternalDrag = [] (const juce::StringArray& files) {
        // canMoveFiles is false, so the drop target gets a copy and the render stays in its
        // folder.
        juce::DragAndDropContainer::performExternalDragDropOfFiles (files, false);
    };
}

AudioExportResultComp::~AudioExportResultComp() = default;

void AudioExportResultComp::mouseMove (const juce::MouseEvent& e)
{
    // The panel repaints only when the hover state changes.
    const bool inside = getDragZone().contains (e.getPosition());
    if (inside != hovering)
    {
        hovering = inside;
        repaint();
    }
}

void AudioExportResultComp::mouseEnter (const juce::MouseEvent& e)
{
    // Entering is tested like a move, so entering straight into the zone lights it at once.
    mouseMove (e);
}

void AudioExportResultComp::mouseExit (const juce::MouseEvent&)
{
    if (hovering)
    {
        hovering = false;
        repaint();
    }
}

void AudioExportResultComp::mouseDrag (const juce::MouseEvent& e)
{
    // The press must start in the zone and the rounded distance must pass 4: a drag of 4.4 px
    // rounds to 4 and waits, while 4.6 rounds to 5 and starts.
    if (dragStarted || ! getDragZone().contains (e.getMouseDownPosition())
        || juce::roundToInt (e.getDistanceFromDragStart()) <= 4)
        return;

    // The flag is set even when the file is gone, so a missing file is not retried on every move
    // until release.
    dragStarted = true;
    if (juce::File (filePath).existsAsFile() && startExternalDrag)
        startExternalDrag (juce::StringArray (filePath));
}

void AudioExportResultComp::mouseUp (const juce::MouseEvent&)
{
    // Clearing the flag on release allows the next press to drag again.
    dragStarted = false;
}

void AudioExportResultComp::paint (juce::Graphics& g)
{
    paintHeader (g);
    paintDragZone (g);
}

void AudioExportResultComp::paintHeader (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    g.setColour (juce::Colour (0xff111827));
    // The header band is 32 px tall, with a one-pixel divider drawn at its foot.
    g.fillRect (0.0f, 0.0f, w, 32.0f);

    g.setColour (green.withAlpha ((juce::uint8) 0x26));
    g.fillEllipse (10.0f, 6.0f, 20.0f, 20.0f);
    g.setColour (green);
    g.setFont (makeBoldFont (11.0f));
    g.drawText ("OK", juce::Rectangle<float> (10.0f, 6.0f, 20.0f, 20.0f), juce::Justification::centred);

    g.setColour (juce::Colour (0xffe2e8f0));
    g.setFont (makeBoldFont (12.0f));
    g.drawText ("Audio Rendered", juce::Rectangle<float> (36.0f, 4.0f, w - 40.0f, 14.0f),
                juce::Justification::centredLeft);

    g.setColour (juce::Colour (0xff64748b));
    g.setFont (makeRegularFont (10.5f));
    // Only duration and size come from the render; the format part is fixed text.
    g.drawText (durationText + "  |  " + sizeText + "  |  24-bit 44.1kHz WAV",
                juce::Rectangle<float> (36.0f, 18.0f, w - 40.0f, 12.0f), juce::Justification::centredLeft);

    g.setColour (juce::Colour (0xff1e293b));
    g.fillRect (0.0f, 32.0f, w, 1.0f);
}

void AudioExportResultComp::paintDragZone (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    if (hovering)
    {
        g.setColour (green.withAlpha (0.08f));
        // While hovered, a faint glow two pixels wider on each side sits behind the box.
        g.fillRoundedRectangle (12.0f, 38.0f, w - 24.0f, 92.0f, 8.0f);
    }
    g.setColour (juce::Colour (hovering ? 0xff0c2018 : 0xff0d1520));
    g.fillRoundedRectangle (14.0f, 40.0f, w - 28.0f, 88.0f, 7.0f);
    g.setColour (hovering ? green : juce::Colour (0xff2d4a6a));
    // The border is inset half a pixel so its stroke lies on whole pixels.
    g.drawRoundedRectangle (14.5f, 40.5f, w - 29.0f, 87.0f, 7.0f, hovering ? 1.5f : 1.0f);

    const float cx = w / 2.0f;
    g.setColour (hovering ? green : juce::Colour (0xff38bdf8));
    juce::Path arrow;
    // The stem starts at 67, one pixel inside the triangle's base at 68, so the two join without a
    // gap.
    arrow.addTriangle (cx, 56.0f, cx - 10.0f, 68.0f, cx + 10.0f, 68.0f);
    g.fillPath (arrow);
    g.fillRect (cx - 3.0f, 67.0f, 6.0f, 8.0f);

    g.setColour (hovering ? green : juce::Colour (0xffe2e8f0));
    g.setFont (makeBoldFont (13.0f));
    g.drawText ("Drag to DAW", juce::Rectangle<float> (0.0f, 78.0f, w, 18.0f), juce::Justification::centred);

    g.setColour (juce::Colour (0xff475569));
    g.setFont (makeRegularFont (10.0f));
    g.drawText ("Drop into your DAW's arrangement or sample browser",
                juce::Rectangle<float> (22.0f, 100.0f, w - 44.0f, 14.0f), juce::Justification::centred);

    g.setColour (juce::Colour (0xff334155));
    g.setFont (makeRegularFont (9.5f));
    g.drawText ("or Save As a file using the button below", juce::Rectangle<float> (0.0f, 136.0f, w, 14.0f),
                juce::Justification::centred);
}
