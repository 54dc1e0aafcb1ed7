#pragma once

#include <juce_graphics/juce_graphics.h>

#include "engine/NoteData.h"
#include "pianoroll/model/RollGeometry.h"
#include "pianoroll/model/RollLane.h"

// Where everything of the expression lane lies at one size of the roll: its
// header with the tabs and buttons, the time strip, the content, the value
// and velocity mappings, and where a note's lane points and handles sit. The
// lane's painter and its hit tests both place things through this one class,
// so that what is drawn is what a press finds.
//
// The lane block is the bottom laneTotalHeight pixels: a 34-pixel header,
// then (open, on the curve tabs) an 18-pixel time strip, then the content,
// laneHeight pixels down to the roll's bottom.
class LaneGeometry
{
public:
    static constexpr float headerHeight = 34.0f;
    static constexpr float timeStripHeight = 18.0f;
    static constexpr float left = 40.0f;            // content and time strip start right of the key strip
    static constexpr float toggleRight = 104.0f;    // the title and arrow that open and close the lane
    static constexpr float gripReach = 5.0f;

    // A note's span on screen: its left edge and width in pixels.
    struct NoteSpan
    {
        float x0 = 0.0f;
        float width = 0.0f;
        float x1() const noexcept { return x0 + width; }
    };

    LaneGeometry (const RollLane& lane, const RollGeometry& geometry) noexcept;

    const RollLane& getLane() const noexcept { return lane; }
    const RollGeometry& getRoll() const noexcept { return roll; }
    float getWidth() const noexcept { return (float) roll.getWidth(); }

    // The header's top edge, which is the note area's bottom.
    float getTop() const noexcept { return top; }
    bool isInBlock (float y) const noexcept { return y >= top; }
    bool isInHeader (float y) const noexcept { return top <= y && y < top + headerHeight; }
    // Within 5 px of the header's top edge while the lane is open.
    bool isOnGrip (float y) const noexcept;

    // Tab i (0 .. 3) on screen: Velocity, Pan, Slide, Pressure.
    static constexpr int numTabs = 4;
    static ExpressionTab laneOfTab (int i) noexcept;
    static const char* labelOfTab (int i) noexcept;
    juce::Rectangle<float> getTabBounds (int i) const noexcept;
    // The tab a press selects: a little shorter than the drawn box.
    int tabAt (float x, float y) const noexcept;

    // Strike (k 0) and Release (k 1) on the Velocity tab; Snap on the curve tabs.
    juce::Rectangle<float> getSubTabBounds (int k) const noexcept;
    juce::Rectangle<float> getSnapBounds() const noexcept;
    int subTabAt (float x, float y) const noexcept;
    bool isOnSnap (float x, float y) const noexcept;

    juce::Rectangle<float> getRulerBounds() const noexcept;
    juce::Rectangle<float> getContentBounds() const noexcept;

    // Curve values: value 0 sits 1/11 of the height above the bottom, so the
    // strip below it can be pressed; a y there reads 0.
    static double laneValueFromY (float y, juce::Rectangle<float> r) noexcept;
    static float laneYFromValue (double v, juce::Rectangle<float> r) noexcept;
    static float velocityToY (int v, juce::Rectangle<float> r) noexcept;
    static int velocityFromY (float y, juce::Rectangle<float> r) noexcept;

    // The grid and snap step of curve values for a content this high.
    static double valueStep (float contentHeight) noexcept;

    NoteSpan spanOf (const NoteData& note) const noexcept;
    // A lane point of the note and the ends of its handles, in pixels.
    juce::Point<float> pointPosition (const NoteSpan& span, const PitchPoint& p) const noexcept;
    juce::Point<float> inHandleEnd (const NoteSpan& span, const PitchPoint& p) const noexcept;
    juce::Point<float> outHandleEnd (const NoteSpan& span, const PitchPoint& p) const noexcept;

    // The stem of a velocity at x.
    float stemX (double beat) const noexcept { return roll.beatToX (beat); }

private:
    const RollLane& lane;
    RollGeometry roll;
    float top;
};

// The note's value on a lane at t (0..1 of the note), expression LFOs included.
double laneValueAt (const NoteData& note, Lane lane, double t) noexcept;
