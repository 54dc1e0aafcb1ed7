/*
 * Turns the audio scanner's analysis rows into a heat map behind the notes, and readScanView
 * copies the scanner's settings into a RollScanView for one frame. Painting finds the first
 * relevant row by binary search on the rows' beats. It walks forward until a row starts past the
 * view's right edge, shading each visible pitch, clipped to the note area. Threshold and
 * brightness decide both which cells are skipped and how hot the drawn ones look.
 */
#include "pianoroll/view/SpectrogramLayer.h"

#include <algorithm>
#include <cmath>

#include "editor/Fonts.h"
#include "files/AudioScanner.h"

namespace
{
// A piecewise-linear ramp over three spans of h in 0 .. 1, each span ending where the next begins.
// h 0 gives (0, 0, 0.6), h 0.33 gives (0, 0.5, 1), h 0.66 gives (0.8, 1, 0.5), and h 1 gives
// white.
juce::Colour heatColour (float h, float alpha)
{
    float r, g, b;
    if (h < 0.33f)
    {
        const float s = h / 0.33f;
        r = 0.0f, g = 0.5f * s, b = 0.6f + 0.4f * s;
    }
    else if (h < 0.66f)
    {
        const float s = (h - 0.33f) / 0.33f;
        r = 0.8f * s, g = 0.5f + 0.5f * s, b = 1.0f - 0.5f * s;
    }
    else
    {
        const float s = (h - 0.66f) / 0.34f;
        r = 0.8f + 0.2f * s, g = 1.0f, b = 0.5f + 0.5f * s;
    }
    return juce::Colour::fromFloatRGBA (r, g, b, alpha);
}

// The first row that can reach into the view: rows are in beat order.
size_t firstVisibleRow (const std::vector<ScanRow>& rows, double leftBeat)
{
    // upper_bound finds the first row strictly after leftBeat. The row before it starts at or left
    // of the view and may still reach into it, so that row is returned. Rows at beats 0, 1 and 2
    // with leftBeat 1.5 give row 1; a leftBeat before every row gives 0.
    const auto after = std::upper_bound (rows.begin(), rows.end(), leftBeat,
                                         [] (double beat, const ScanRow& row) { return beat < row.beat; });
    return after == rows.begin() ? 0 : (size_t) (after - rows.begin()) - 1;
}

void paintPitchRow (juce::Graphics& g, const ScanRow& row, int pitch, float x, float width, float y, float halfRow,
                    float threshold, const RollScanView& scan)
{
    const float v = row.level[(size_t) pitch];
    // The cell is skipped when its own level v, or v² × brightness clamped to 1, falls under the
    // threshold.
    if (v < threshold || std::clamp (v * v * scan.brightness, 0.0f, 1.0f) < threshold)
        return;

    // Pitches at either end use their own level in place of the missing neighbour.
    const float above = pitch < 127 ? row.level[(size_t) pitch + 1] : v;
    const float below = pitch > 0 ? row.level[(size_t) pitch - 1] : v;
    // k 0 fills the half row at y and blends 10% toward the pitch above; k 1 fills the other half
    // and blends toward the pitch below. For example, v 0.8 with above 0.4 gives c 0.76 and e
    // 0.5776.
    for (int k = 0; k < 2; ++k)
    {
        const float c = 0.9f * v + 0.1f * (k == 0 ? above : below);
        const float e = c * c;
        if (e < threshold)
            continue;
        const float h = std::clamp (e * scan.brightness, 0.0f, 1.0f);
        // Both the ramp position and the alpha grow with h, so faint cells are also more
        // transparent.
        g.setColour (heatColour (h, scan.opacity * h));
        g.fillRect (x, y + (float) k * halfRow, width, halfRow);
    }
}
} // namespace

RollScanView readScanView (AudioScanner& scanner)
{
    RollScanView view;
    view.rows = scanner.shareRows();
    view.opacity = scanner.opacity.load();
    view.thresholdDb = scanner.thresholdDb.load();
    view.brightness = scanner.brightness.load();
    view.audioEnabled = scanner.audioEnabled.load();
    view.gain = scanner.gain.load();
    view.busy = scanner.isBusy();
    view.progress = scanner.getProgress();
    view.lentFileWaitedFor = scanner.getLentFileWaitedFor();
    return view;
}

void paintSpectrogramLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& scan = context.live.scan;
    if (scan.rows == nullptr || scan.rows->empty())
        return;

    const auto& rows = *scan.rows;
    const auto& geometry = context.geometry;
    const auto area = context.getNoteArea();
    // The same -60 .. 0 dB to 0 .. 1 mapping the SCAN panel's slider shows, so -30 dB gives 0.5.
    const float threshold = std::clamp ((scan.thresholdDb + 60.0f) / 60.0f, 0.0f, 1.0f);
    const float halfRow = geometry.getRowHeight() * 0.5f;
    // One pitch of margin beyond each edge covers partly visible rows, and the clamp keeps both
    // ends in 0 .. 127. The swap orders them whichever way y maps to pitch.
    int lo = std::clamp (geometry.yToPitch (area.getBottom()) - 1, 0, 127);
    int hi = std::clamp (geometry.yToPitch (area.getY()) + 1, 0, 127);
    if (lo > hi)
        std::swap (lo, hi);

    // The saved state restores the clip when the function returns, so the reduced clip does not
    // leak into later layers.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (area.toNearestInt());
    const double leftBeat = context.model.view.xToBeat (area.getX(), geometry.getWidth());
    for (size_t i = firstVisibleRow (rows, leftBeat); i < rows.size(); ++i)
    {
        const float x = geometry.beatToX (rows[i].beat);
        if (x > area.getRight())
            break;
        // A column reaches to the next row's beat and is at least 1.5 pixels wide. The last row
        // has no successor, so it takes half a row height, but no less than 2 pixels.
        const float width = i + 1 < rows.size() ? std::max (1.5f, geometry.beatToX (rows[i + 1].beat) - x)
                                                : std::max (2.0f, halfRow);
        // A column ending left of the view is skipped; the row returned by the search can be one
        // of these.
        if (area.getX() > x + width)
            continue;
        for (int pitch = lo; pitch <= hi; ++pitch)
            paintPitchRow (g, rows[i], pitch, x, width, geometry.pitchToY (pitch), halfRow, threshold, scan);
    }
}
