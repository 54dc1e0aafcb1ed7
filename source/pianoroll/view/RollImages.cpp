/*
 * Decodes the roll's embedded PNG resources into images and mouse cursors, and draws the camera
 * picture and the move cursor in code. Every cursor made from a picture goes through cursorFrom,
 * which rescales it to 24 by 24 and takes the hotspot in that size; a picture that fails to decode
 * yields the default empty cursor. RollImages::load fills all fields in one pass, while
 * getHeaderImage serves the header strip's pictures by resource name at paint time.
 */
#include "pianoroll/view/RollImages.h"

#include <cmath>

#include <BinaryData.h>

namespace
{
constexpr int cursorSize = 24;

juce::Image scaledForCursor (const juce::Image& image)
{
    // High-quality resampling, because cursors of any source size are shrunk or grown to 24 by 24.
    return image.isValid() ? image.rescaled (cursorSize, cursorSize, juce::Graphics::highResamplingQuality) : image;
}

juce::MouseCursor cursorFrom (const juce::Image& image, int hotspotX, int hotspotY)
{
    if (! image.isValid())
        return {};
    return juce::MouseCursor (juce::ScaledImage (scaledForCursor (image), 1.0), { hotspotX, hotspotY });
}

juce::Image drawCamera (juce::Colour headerColour)
{
    // Drawn on a clear 32 by 32 canvas and not rescaled; the lens is filled with the header colour
    // passed in.
    juce::Image image (juce::Image::ARGB, 32, 32, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (3.0f, 9.0f, 22.0f, 15.0f, 3.0f);
    g.setColour (headerColour);
    g.fillEllipse (9.0f, 11.5f, 11.0f, 11.0f);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.drawEllipse (9.0f, 11.5f, 11.0f, 11.0f, 1.5f);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (11.0f, 6.0f, 8.0f, 5.0f, 2.0f);
    return image;
}

juce::MouseCursor drawMoveCursor()
{
    juce::Image image (juce::Image::ARGB, cursorSize, cursorSize, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    // Each row is a line from (x1, y1) to (x2, y2): first the two crossing strokes, then two short
    // strokes forming the head at each of the four ends.
    const float lines[][4] = { { 12, 4, 12, 20 }, { 4, 12, 20, 12 }, { 12, 4, 9, 7 }, { 12, 4, 15, 7 },
                               { 12, 20, 9, 17 }, { 12, 20, 15, 17 }, { 4, 12, 7, 9 }, { 4, 12, 7, 15 },
                               { 20, 12, 17, 9 }, { 20, 12, 17, 15 } };
    for (const auto& l : lines)
        g.drawLine (l[0], l[1], l[2], l[3], 1.5f);
    // The hotspot is the centre, where the strokes cross.
    return juce::MouseCursor (juce::ScaledImage (image, 1.0), { 12, 12 });
}

juce::MouseCursor makeHandCursor()
{
    const auto hand = loadEmbeddedImage (BinaryData::cursor_hand_png, BinaryData::cursor_hand_pngSize);
    if (! hand.isValid())
        return {};
    // The finger tip sits at (24, 6) of the picture.
    const auto hx = (int) std::lround (576.0 / hand.getWidth());
    const auto hy = (int) std::lround (144.0 / hand.getHeight());
    return cursorFrom (hand, hx, hy);
}
} // namespace

juce::Image loadEmbeddedImage (const void* data, int size)
{
    // Null data or a non-positive size returns a null image without calling the decoder.
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

juce::MouseCursor makeToolCursor (const void* data, int size, int hotspotX, int hotspotY)
{
    return cursorFrom (loadEmbeddedImage (data, size), hotspotX, hotspotY);
}

juce::Image getHeaderImage (const char* resourceName)
{
    int size = 0;
    // An unknown name leaves data null and returns a null image; a known one is decoded once, and
    // later paints get it back from the cache.
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    if (data == nullptr)
        return {};
    return juce::ImageCache::getFromMemory (data, size);
}

void RollImages::load (juce::Colour headerColour)
{
    using namespace BinaryData;
    const auto image = [] (const char* data, int size) { return loadEmbeddedImage (data, size); };

    pencilCursorImage = image (cursor_pencil_png, cursor_pencil_pngSize);
    pointCursorImage = image (cursor_point_png, cursor_point_pngSize);
    dashedCircle = image (dashed_circle_png, dashed_circle_pngSize);
    knife = image (cursor_cut_png, cursor_cut_pngSize);

    // Listed in the tool buttons' order, Pencil to Perform, so index i fills both toolIdle[i] and
    // toolActive[i].
    const std::array<std::pair<const char*, int>, numToolButtons> idle {
        { { tool_pencil_off_png, tool_pencil_off_pngSize }, { tool_point_off_png, tool_point_off_pngSize },
          { tool_select_off_png, tool_select_off_pngSize }, { tool_cut_off_png, tool_cut_off_pngSize },
          { tool_brush_off_png, tool_brush_off_pngSize }, { tool_stamp_off_png, tool_stamp_off_pngSize },
          { tool_perform_off_png, tool_perform_off_pngSize } }
    };
    const std::array<std::pair<const char*, int>, numToolButtons> active {
        { { tool_pencil_on_png, tool_pencil_on_pngSize }, { tool_point_on_png, tool_point_on_pngSize },
          { tool_select_on_png, tool_select_on_pngSize }, { tool_cut_on_png, tool_cut_on_pngSize },
          { tool_brush_on_png, tool_brush_on_pngSize }, { tool_stamp_on_png, tool_stamp_on_pngSize },
          { tool_perform_on_png, tool_perform_on_pngSize } }
    };
    for (size_t i = 0; i < (size_t) numToolButtons; ++i)
    {
        toolIdle[i] = image (idle[i].first, idle[i].second);
        toolActive[i] = image (active[i].first, active[i].second);
    }

    camera = drawCamera (headerColour);

    pointDot = image (point_dot_png, point_dot_pngSize);
    selectedPointDot = image (point_dot_selected_png, point_dot_selected_pngSize);
    loopFlag = image (loop_flag_png, loop_flag_pngSize);
    chevron = image (chevron_right_png, chevron_right_pngSize);

    // Hotspots are given in 24-pixel cursor coordinates, after rescaling.
    pencilCursor = cursorFrom (pencilCursorImage, 3, 3);
    pointCursor = cursorFrom (pointCursorImage, 4, 4);
    selectCursor = makeToolCursor (cursor_select_png, cursor_select_pngSize, 3, 0);
    cutCursor = cursorFrom (knife, 2, 4);
    eraseCursor = makeToolCursor (cursor_crossout_png, cursor_crossout_pngSize, 9, 2);
    dragCursor = makeHandCursor();
    moveCursor = drawMoveCursor();

    brushFilled = image (brush_filled_png, brush_filled_pngSize);
    brushNib = image (cursor_brush_png, cursor_brush_pngSize);
    brushCursor = cursorFrom (brushNib, 10, 8);
    resizeCursor = makeToolCursor (cursor_resize_png, cursor_resize_pngSize, 12, 12);

    stampOutline = image (stamp_outline_png, stamp_outline_pngSize);
    stampCursor = makeToolCursor (cursor_list_png, cursor_list_pngSize, 3, 0);
    performCursor = brushCursor;
}
