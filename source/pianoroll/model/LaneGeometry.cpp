/*
 * Computes the expression lane's pixel layout from the lane's state and the roll's size. The
 * constructor fixes `top` as the roll height less the lane's total height, and every bound and hit
 * test is an offset from it, so all of them move together when the lane's height changes. Value
 * conversions are static and take the content rectangle as an argument.
 */
#include "pianoroll/model/LaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
// Tabs start right of the toggle, every 84 px with 80 px boxes and 4 px gaps: tab 2 spans x 272 ..
// 352.
constexpr float tabX = 104.0f;
constexpr float tabStep = 84.0f;
constexpr float tabWidth = 80.0f;
constexpr float subTabX = 448.0f;
constexpr float subTabStep = 56.0f;
constexpr float subTabWidth = 52.0f;
constexpr float buttonTop = 7.0f;           // the tab row: top + 7 .. top + 27
constexpr float buttonHeight = 20.0f;
} // namespace

// Only a reference to the lane is held, so the RollLane must outlive this object. Example: roll
// 600 high, lane total 200, so top is 400.
LaneGeometry::LaneGeometry (const RollLane& rollLane, const RollGeometry& geometry) noexcept
    : lane (rollLane), roll (geometry), top ((float) (geometry.getHeight() - rollLane.getLaneTotalHeight()))
{
}

bool LaneGeometry::isOnGrip (float y) const noexcept
{
    // A collapsed lane never reports a grip; otherwise, with top 400, y from 395 to 405 exclusive
    // is on it.
    return lane.expanded && std::abs (y - top) < gripReach;
}

ExpressionTab LaneGeometry::laneOfTab (int i) noexcept
{
    static constexpr ExpressionTab lanes[numTabs] { ExpressionTab::velocity(), Lane::pan, Lane::slide, Lane::pressure };
    return lanes[std::clamp (i, 0, numTabs - 1)];
}

const char* LaneGeometry::labelOfTab (int i) noexcept
{
    static constexpr const char* labels[numTabs] { "Velocity", "Pan (X)", "Slide (Y)", "Pressure (Z)" };
    return labels[std::clamp (i, 0, numTabs - 1)];
}

juce::Rectangle<float> LaneGeometry::getTabBounds (int i) const noexcept
{
    // The drawn box spans top+6 .. top+28, while tabAt accepts only top+7 .. top+27, so its
    // outermost pixel rows select nothing.
    return { tabX + tabStep * (float) i, top + 6.0f, tabWidth, 22.0f };
}

int LaneGeometry::tabAt (float x, float y) const noexcept
{
    if (! (top + buttonTop <= y && y < top + buttonTop + buttonHeight))
        return -1;
    for (int i = 0; i < numTabs; ++i)
    {
        const auto x0 = tabX + tabStep * (float) i;
        if (x0 <= x && x < x0 + tabWidth)
            return i;
    }
    return -1;
}

juce::Rectangle<float> LaneGeometry::getSubTabBounds (int k) const noexcept
{
    return { subTabX + subTabStep * (float) k, top + buttonTop, subTabWidth, buttonHeight };
}

juce::Rectangle<float> LaneGeometry::getSnapBounds() const noexcept
{
    return { getWidth() - 52.0f, top + buttonTop, 44.0f, buttonHeight };
}

int LaneGeometry::subTabAt (float x, float y) const noexcept
{
    for (int k = 0; k < 2; ++k)
        if (getSubTabBounds (k).contains (x, y))
            return k;
    return -1;
}

bool LaneGeometry::isOnSnap (float x, float y) const noexcept
{
    return getSnapBounds().contains (x, y);
}

juce::Rectangle<float> LaneGeometry::getRulerBounds() const noexcept
{
    return { left, top + headerHeight, getWidth() - left, timeStripHeight };
}

juce::Rectangle<float> LaneGeometry::getContentBounds() const noexcept
{
    // The time strip exists only on curve tabs, so Velocity content starts right under the header.
    const auto y = top + headerHeight + (lane.isCurveTab() ? timeStripHeight : 0.0f);
    return { left, y, getWidth() - left, (float) lane.laneHeight };
}

double LaneGeometry::laneValueFromY (float y, juce::Rectangle<float> r) noexcept
{
    const auto bottom = (double) r.getY() + (double) r.getHeight();
    // The 1.1 scale and -0.1 shift put value 0 one eleventh above the bottom: in a 110 px content,
    // 10 px up reads 10/110*1.1-0.1 = 0, and the bottom clamps from -0.1 to 0.
    return std::clamp ((bottom - (double) y) / (double) r.getHeight() * 1.1 - 0.1, 0.0, 1.0);
}

float LaneGeometry::laneYFromValue (double v, juce::Rectangle<float> r) noexcept
{
    const auto fraction = (float) std::clamp ((v + 0.1) / 1.1, 0.0, 1.0);
    return r.getY() + r.getHeight() - fraction * r.getHeight();
}

float LaneGeometry::velocityToY (int v, juce::Rectangle<float> r) noexcept
{
    return r.getY() + r.getHeight() - (float) (v - 1) / 126.0f * r.getHeight();
}

int LaneGeometry::velocityFromY (float y, juce::Rectangle<float> r) noexcept
{
    // Example: in a 126 px content, 63 px above the bottom gives 63+1 = 64; presses outside clamp
    // to 1 or 127.
    const auto v = std::round ((r.getY() + r.getHeight() - y) / r.getHeight() * 126.0f + 1.0f);
    return std::clamp ((int) v, 1, 127);
}

double LaneGeometry::valueStep (float contentHeight) noexcept
{
    // Taller content snaps finer: 300 px or more gives 20 steps, 180 .. 299 gives 10, anything
    // lower gives 4.
    if (contentHeight >= 300.0f)
        return 0.05;
    if (contentHeight >= 180.0f)
        return 0.1;
    return 0.25;
}

LaneGeometry::NoteSpan LaneGeometry::spanOf (const NoteData& note) const noexcept
{
    const auto x0 = roll.beatToX (note.startBeat);
    return { x0, roll.beatToX (note.startBeat + note.lengthBeats) - x0 };
}

juce::Point<float> LaneGeometry::pointPosition (const NoteSpan& span, const PitchPoint& p) const noexcept
{
    return { span.x0 + (float) p.t * span.width, laneYFromValue (p.v, getContentBounds()) };
}

juce::Point<float> LaneGeometry::inHandleEnd (const NoteSpan& span, const PitchPoint& p) const noexcept
{
    const auto at = pointPosition (span, p);
    // Handle offsets are fractions of the note's width and the lane's height; y is subtracted
    // because screen y grows downward, so a positive hiy points up.
    return { at.x + (float) p.hix * span.width, at.y - (float) p.hiy * (float) lane.laneHeight };
}

juce::Point<float> LaneGeometry::outHandleEnd (const NoteSpan& span, const PitchPoint& p) const noexcept
{
    const auto at = pointPosition (span, p);
    return { at.x + (float) p.hox * span.width, at.y - (float) p.hoy * (float) lane.laneHeight };
}

double laneValueAt (const NoteData& note, Lane lane, double t) noexcept
{
    // t maps 0..1 onto the note's beats: t 0.5 of a note starting at beat 4 and lasting 2 reads
    // beat 5.
    return note.laneValueAt (lane, note.startBeat + t * note.lengthBeats);
}
