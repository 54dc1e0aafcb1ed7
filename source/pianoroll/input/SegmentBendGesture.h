#pragma once

#include "pianoroll/input/RollGesture.h"

// Bending a pitch segment into a curve: both control points of the
// segment's cubic follow the pointer. A second press on the same segment
// soon and near (middle button, or Alt with the Point tool) straightens it
// instead.
class SegmentBendGesture : public RollGesture
{
public:
    static constexpr std::int64_t doublePressMs = 400;
    static constexpr float doublePressDistance = 20.0f;

    // Straightens the segment when this press repeats the one in `memory`
    // (and straightening is allowed), otherwise arms the bend.
    static void bendOrStraighten (RollEditContext& context, const RollPointer& pointer, PointRef segment,
                                  RollDrags::DoublePress& memory, bool mayStraighten);

    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
