#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

// The roll's pictures and mouse cursors, decoded once from the embedded
// images when the roll is built. An image that cannot be decoded stays null
// (drawing it draws nothing; a cursor made from it is the empty cursor).
struct RollImages
{
    static constexpr int numToolButtons = 7;   // Pencil .. Perform; Camera has none

    // Per tool: the face shown while the tool is current, and the idle one.
    std::array<juce::Image, numToolButtons> toolActive, toolIdle;
    juce::Image pencilCursorImage, pointCursorImage, dashedCircle, knife;
    juce::Image camera;
    juce::Image pointDot, selectedPointDot, loopFlag, chevron;
    juce::Image brushFilled, brushNib, stampOutline;

    // The tools' own cursors (Perform's is the Brush's picture), then those
    // of the hover and the drags.
    juce::MouseCursor pencilCursor, pointCursor, selectCursor, cutCursor, brushCursor, stampCursor, performCursor;
    juce::MouseCursor eraseCursor, dragCursor, moveCursor, resizeCursor;

    // Decodes every image and builds every cursor; the camera picture takes
    // the theme's header colour at the time.
    void load (juce::Colour headerColour);
};

// The image the embedded bytes hold, or a null image.
juce::Image loadEmbeddedImage (const void* data, int size);

// The picture scaled to 24 x 24 as a cursor whose hotspot is given in that size.
juce::MouseCursor makeToolCursor (const void* data, int size, int hotspotX, int hotspotY);

// One of the header row's eight pictures by its resource name ("DAWGREEN_png"
// etc.), from the framework's image cache; null when unknown.
juce::Image getHeaderImage (const char* resourceName);
