#pragma once

#include <functional>
#include <vector>

#include "engine/PitchPoint.h"

// What the pitch drags need of an open pitch LFO dialog: the note it edits,
// the curve points it oscillates around with the indices of its two anchors,
// and the calls that hand it a changed base. The dialog implements it; while
// none is open the roll holds none.
class LfoDialogAnchors
{
public:
    virtual ~LfoDialogAnchors() = default;

    virtual int getEditedNoteId() const = 0;
    virtual std::vector<PitchPoint>& getBasePoints() = 0;
    virtual int getStartIndex() const = 0;
    virtual int getEndIndex() const = 0;

    // The base points as they now are (its copy for a later cancel).
    virtual void setBaseCopy (const std::vector<PitchPoint>& points) = 0;
    virtual void setBaseCurve (std::function<double (double)> curve) = 0;
    virtual void setSegment (double startT, double startV, double endT, double endV) = 0;
};
