#pragma once

// Zoom and scroll of the piano roll, and the transforms between beats and
// pitch rows on one side and component pixels on the other.
//
// The roll lays out nothing: every position follows, when it is needed, from
// the component's current size and these values. The transforms are
// recomputed on every call (a few float operations), never cached, and keep
// one fixed order of float and double steps so that hit tests and drawing
// agree to the pixel.
//
// Fixed strips: the key strip is x 0 .. 40, the header y 0 .. 70; 128 pitch
// rows run from pitch 127 at the top to 0 at the bottom. The row height is
// measured against the whole height below the header, even where the
// expression lane covers the lowest rows.
struct RollView
{
    static constexpr float keyStripWidth = 40.0f;
    static constexpr float headerHeight = 70.0f;
    static constexpr int numRows = 128;

    // What the wheel and the pinch keep the zoom within.
    static constexpr float minZoomX = 1.0f;
    static constexpr float maxZoomX = 64.0f;
    static constexpr float minZoomY = 0.5f;
    static constexpr float maxZoomY = 8.0f;

    // Persisted: RollModel starts them at their declared defaults (zoom 2 and
    // 5.12, scroll 0 and 55, which shows pitch 72 on top).
    float zoomX {};           // visible span: contentBeats / zoomX beats
    float zoomY {};           // visible span: 128 / zoomY rows
    float scrollX {};         // first visible beat
    float scrollY {};         // first visible row index (127 - pitch)
    int contentBeats = 64;    // timeline length, recomputed while painting
    int maxContentBeats = 64; // longest timeline so far; keeps it from shrinking

    // Everything below needs zoomX > 0 and zoomY > 0; width and height are
    // the component's size in pixels.
    float getVisibleBeats() const noexcept;
    float getVisibleRows() const noexcept;
    float getPixelsPerBeat (int width) const noexcept;
    float getRowHeight (int height) const noexcept;

    float beatToX (double beat, int width) const noexcept;
    double xToBeat (float x, int width) const noexcept;
    // Top edge of the pitch's row; fractional pitches place curves between rows.
    float pitchToY (double pitch, int height) const noexcept;
    // The row under y, clamped to 0 .. 127; a y less than a row above the
    // note area still gives the top row.
    int yToPitch (float y, int height) const noexcept;

    // Semitones for a vertical distance in pixels, up positive, and back.
    double pitchDeltaFromDy (float dy, int height) const noexcept;
    float dyFromPitchDelta (double semitones, int height) const noexcept;

    // The furthest the view may scroll: the last visible span ends at the
    // timeline's end and the bottom row. Never below 0, so a zoom under 1
    // pins the scroll at 0.
    float getMaxScrollX() const noexcept;
    float getMaxScrollY() const noexcept;
    // Brings both scroll values back within 0 .. their maximum.
    void clampScroll() noexcept;
};
