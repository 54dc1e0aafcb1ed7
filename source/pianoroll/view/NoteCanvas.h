#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/CoverageProfile.h"
#include "pianoroll/view/PixelSprite.h"

// The picture the notes are painted into before it goes onto the roll.
//
// A frame of a dense sketch holds thousands of curve pieces and point dots;
// through the framework's paths each costs an edge table and a fill, which
// made a frame many times slower than the display. Here the curves and
// bodies are filled column by column from a CoverageProfile and the dots
// are stamped from pictures drawn once, straight into the pixels of a
// software image; the few rare things (names, handles' labels, arrows) still
// go through a juce::Graphics on the same image. Only the tiles touched are
// cleared and put onto the roll, under the roll's own clip.
//
// Coordinates given to it are the roll's; shapes are built in the layer's
// pixels (`toLayer`), which differ from the roll's by the area's corner and
// the display's scale. One canvas is shared by every roll of the process
// (juce::SharedResourcePointer): painting happens on the message thread, one
// roll at a time.
class NoteCanvas
{
public:
    NoteCanvas() = default;

    // Starts a frame over `area` of the roll drawn by `target`.
    void begin (juce::Graphics& target, juce::Rectangle<int> area);
    // Puts what the frame painted onto `target`, inside its current clip.
    void end (juce::Graphics& target);

    float getScale() const noexcept { return scale; }
    // The part of the roll the layer covers, in roll pixels: painters
    // sample a note only where it can show.
    juce::Rectangle<float> getRollArea() const noexcept
    {
        return { (float) origin.x, (float) origin.y, (float) layerWidth / scale, (float) layerHeight / scale };
    }
    juce::Point<float> toLayer (juce::Point<float> p) const noexcept
    {
        return { (p.x - (float) origin.x) * scale, (p.y - (float) origin.y) * scale };
    }

    // Fills a shape built in layer pixels, moved by `offset` roll pixels.
    // `under`, when given, is an opaque shape the caller paints over this
    // one next: the pixels it will cover whole are left alone.
    void fill (const CoverageProfile& shape, juce::Colour colour, juce::Point<float> offset = {},
               const CoverageProfile* under = nullptr);
    // The same with a colour that runs from `top` at roll y `y0` to `bottom` at `y1`.
    void fill (const CoverageProfile& shape, juce::Colour top, float y0, juce::Colour bottom, float y1);
    // The shape several times, each moved down by its dy (roll pixels) in
    // its colour, in order: one pass for a bundle of thin lines.
    void fillLines (const CoverageProfile& shape, std::initializer_list<std::pair<juce::Colour, float>> lines);
    // The shape's outline, a one-pixel line along its top and bottom.
    void fillOutline (const CoverageProfile& shape, juce::Colour colour);
    // An axis-aligned rectangle in roll pixels, with soft edges where it
    // covers part of a pixel.
    void fillRectangle (juce::Rectangle<float> area, juce::Colour colour);

    // A picture kept between frames under `key`, `size` roll pixels large,
    // drawn on first use by `draw` in roll pixels from its top left corner.
    using SpriteKey = std::tuple<int, std::uint32_t, float, float>;
    template <typename Draw>
    const PixelSprite& sprite (const SpriteKey& key, juce::Point<float> size, Draw&& draw)
    {
        const auto found = sprites.find (key);
        if (found != sprites.end())
            return found->second;
        auto picture = makeSpritePicture (size);
        {
            juce::Graphics g (picture);
            g.addTransform (juce::AffineTransform::scale (scale));
            draw (g);
        }
        return keepSprite (key, picture);
    }
    // Stamps a sprite with its top left corner at roll point `topLeft`,
    // rounded to the layer's pixels.
    void stamp (const PixelSprite& sprite, juce::Point<float> topLeft);

    // A graphics context drawing into the layer in roll coordinates, for
    // what is too rare to be worth its own rasteriser; `bounds` (roll
    // pixels) must hold everything drawn with it.
    juce::Graphics& framework (juce::Rectangle<float> bounds);

    // One colour of a pass, premultiplied, moved down by dy layer pixels.
    struct Layer
    {
        std::uint32_t argb;
        float dy;
    };

    // Buffers the painters borrow for one shape at a time.
    std::vector<juce::Point<float>> points;
    std::array<CoverageProfile, 2> shapes;
    // More of them, for shapes a painter builds once and fills for several
    // notes of a frame; grown by the painter, kept for the next frames.
    std::vector<CoverageProfile> keptShapes;

private:
    static constexpr int tileSize = 32;

    template <typename RowColour>
    void fillColumns (const CoverageProfile& shape, float outline, const CoverageProfile* under, int shiftSamples,
                      const Layer* layers, int numLayers, RowColour&& colour);
    void markDirty (int x0, int y0, int x1, int y1) noexcept;
    void clearDirtyTiles();
    juce::Image makeSpritePicture (juce::Point<float> size) const;
    const PixelSprite& keepSprite (const SpriteKey& key, const juce::Image& picture);

    juce::Image layer;
    juce::Point<int> origin;
    float scale = 1.0f;
    std::uint32_t* pixels = nullptr;
    int stride = 0;   // pixels per row
    int layerWidth = 0, layerHeight = 0;
    int tilesX = 0, tilesY = 0;
    std::vector<std::uint8_t> dirty;
    std::vector<std::uint32_t> rowColours;
    // The gradient whose colours rowColours holds, for rows first .. end.
    struct GradientRows
    {
        std::uint32_t top = 0, bottom = 0;
        float from = 0.0f, span = 0.0f;
        int first = 0, end = 0;

        bool isSameGradient (const GradientRows& other) const noexcept
        {
            return top == other.top && bottom == other.bottom && from == other.from && span == other.span;
        }
    } gradientRows;
    juce::RectangleList<int> touched;
    std::unique_ptr<juce::Graphics> graphics;
    std::map<SpriteKey, PixelSprite> sprites;
    float spriteScale = 1.0f;
};
