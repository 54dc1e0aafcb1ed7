/*
 * Computes every rectangle of the dialog from the roll size and the drag offset, using fixed
 * sizes. It places a 340 by 360 panel, and the name field, checkbox, Cancel and Save buttons, and
 * a 25-key, two-octave keyboard are offsets from the panel's corner.
 */
#include "pianoroll/view/CustomChordDialogLayout.h"

CustomChordDialogLayout CustomChordDialogLayout::compute (const CustomChordDialogState& dialog, int width, int height)
{
    // Centre, add the drag, then clamp; with a width of 1000 and no drag, x = 500 − 170 = 330, and
    // a drag of −400 gives −70, which becomes 0.
    auto x = (float) width / 2.0f - 170.0f + dialog.dragOffset.x;
    x = x < 0.0f ? 0.0f : std::min (x, (float) width - 340.0f);
    auto y = (float) height / 2.0f - 180.0f + dialog.dragOffset.y;
    y = y < 0.0f ? 0.0f : std::min (y, (float) height - 360.0f);

    CustomChordDialogLayout layout;
    layout.bounds = { x, y, 340.0f, 360.0f };
    layout.nameField = { x + 20.0f, y + 60.0f, 300.0f, 26.0f };
    layout.checkBox = { x + 20.0f, y + 204.0f, 140.0f, 14.0f };
    layout.cancelButton = { x + 128.0f, y + 228.0f, 90.0f, 28.0f };
    layout.saveButton = { x + 230.0f, y + 228.0f, 90.0f, 28.0f };

    // Each black key's left edge is the keyboard start plus 20 times its place in white-key
    // widths, plus 4; for place 0.7 that is x + 38, between the first white key (x + 20 to x + 39)
    // and the second.
    static const int blackIntervals[] = { 1, 3, 6, 8, 10, 13, 15, 18, 20, 22 };
    static const float blackPlaces[] = { 0.7f, 1.7f, 3.7f, 4.7f, 5.7f, 7.7f, 8.7f, 10.7f, 11.7f, 12.7f };
    for (int i = 0; i < 10; ++i)
        layout.keys.push_back ({ { x + 20.0f + 20.0f * blackPlaces[i] + 4.0f, y + 112.0f, 12.0f, 38.0f },
                                 blackIntervals[i], true });

    static const int whiteIntervals[] = { 0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24 };
    for (int i = 0; i < 15; ++i)
        layout.keys.push_back ({ { x + 20.0f + 20.0f * (float) i, y + 112.0f, 19.0f, 60.0f },
                                 whiteIntervals[i], false });
    return layout;
}

// Returns the first key that contains p; the black keys come first, so where a black key overlaps
// a white one the black key's interval wins.
int CustomChordDialogLayout::keyAt (juce::Point<float> p) const
{
    for (const auto& key : keys)
        if (key.bounds.contains (p))
            return key.interval;
    return -1;
}
