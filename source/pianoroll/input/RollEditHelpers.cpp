/*
 * Helpers shared by the note area's presses and drags, mostly small functions over the edit
 * context. Notes are looked up in the roll's copy, which refreshNotes renews through the services
 * after a store edit. Snapping and scale lock read the model's grid and scale settings, the edge
 * and tail tests build on NoteGeometry, and modifier tests go through the key bindings. The two
 * bend-range clamps ask the services for the range and use 48 when there are none.
 */
#include "pianoroll/input/RollEditHelpers.h"

#include <algorithm>
#include <cmath>

#include "pianoroll/model/GridSnap.h"
#include "pianoroll/model/NoteGeometry.h"
#include "pianoroll/model/RollTimeline.h"
#include "pianoroll/model/ScaleTable.h"
#include "settings/KeyBindings.h"

const NoteData* findRollNote (const std::vector<NoteData>& notes, int id) noexcept
{
    // Linear search; the pointer stays valid only while the vector is unchanged.
    for (const auto& note : notes)
        if (note.id == id)
            return &note;
    return nullptr;
}

void refreshNotes (RollEditContext& context)
{
    // Without services or a bound refresh nothing happens, and the copy keeps its old contents.
    if (context.services != nullptr && context.services->refresh)
        context.services->refresh();
}

double snapBeat (const RollEditContext& context, double beat) noexcept
{
    // The grid follows the zoom (pixels per beat) and the triplet toggle.
    return snapBeatToGrid (beat, context.geometry.getPixelsPerBeat(), context.model.tools.tripletGrid);
}

int snapPitch (const RollEditContext& context, int pitch) noexcept
{
    return snapPitchToScale (pitch, context.model.scaleHighlight);
}

bool isScaleLocked (const RollModel& model) noexcept
{
    return model.scaleHighlight.on && model.scaleHighlight.lockToScale;
}

double scaleSnapOffset (const RollEditContext& context, double offset, int noteNumber, bool ctrl) noexcept
{
    if (! isScaleLocked (context.model) || ctrl)
        return offset;
    // Offset -2.6 on note 64 rounds to -3, snaps pitch 61, and returns the snapped pitch minus 64.
    return (double) (snapPitch (context, (int) std::round (offset) + noteNumber) - noteNumber);
}

namespace
{
ModifierState modifiersOf (const RollPointer& pointer)
{
    ModifierState mods;
    mods.ctrl = pointer.ctrl;
    mods.alt = pointer.alt;
    mods.shift = pointer.shift;
    return mods;
}
} // namespace

bool isHighlightSelectDown (const RollPointer& pointer)
{
    return getKeyBindings().isModifierDown (ModifierAction::highlightSelect, modifiersOf (pointer));
}

bool isAddPitchPointsDown (const RollPointer& pointer)
{
    return getKeyBindings().isModifierDown (ModifierAction::addPitchPoints, modifiersOf (pointer));
}

float edgeZoneOf (float widthInPixels) noexcept
{
    // A 20 px note gives 3 px, a 30 px note 4.5 px, a 100 px note 6 px.
    return juce::jlimit (3.0f, 6.0f, 0.15f * widthInPixels);
}

juce::Rectangle<float> endMarkerOf (const NoteData& note, const RollGeometry& geometry) noexcept
{
    const NoteGeometry shape (note, geometry);
    // At most 20 px, and 2 px shorter than the row so it stays inside it.
    const auto side = std::min (20.0f, shape.rowHeight - 2.0f);
    // A note without points puts its marker at offset 0.
    const auto endValue = note.pitchPoints.empty() ? 0.0 : note.pitchPoints.back().v;
    return juce::Rectangle<float> (side, side).withCentre ({ shape.x1() + 6.0f, shape.pointY (endValue) });
}

bool isOnCurveTail (const NoteData& note, const RollGeometry& geometry, float x) noexcept
{
    if (note.pitchPoints.empty())
        return false;
    double lastT = 0.0;
    // The largest t among the points, whatever their order.
    for (const auto& point : note.pitchPoints)
        lastT = std::max (lastT, point.t);
    const NoteGeometry shape (note, geometry);
    // With the last point at t = 0.6 the tail begins past 0.62 of the width; a last point at 0.95
    // or later, or a zero width, leaves no tail.
    return shape.width > 0.0f && lastT < 0.95 && (x - shape.x0) / shape.width > lastT + 0.02;
}

bool isOnPlainEndEdge (const NoteData& note, const RollGeometry& geometry, float x, float y) noexcept
{
    const NoteGeometry shape (note, geometry);
    // The zone reaches 2 px past the note's end and spans its whole row.
    return x >= shape.x1() - edgeZoneOf (shape.width) && x <= shape.x1() + 2.0f && y >= shape.rowTop
           && y < shape.rowTop + shape.rowHeight;
}

void autoScrollKeepingPress (RollEditContext& context, const RollPointer& pointer, juce::Point<float>& press,
                             bool horizontally)
{
    auto& view = context.model.view;
    const auto oldX = view.scrollX;
    const auto oldY = view.scrollY;
    autoScrollAtEdges (view, pointer.position.x, pointer.position.y, context.geometry.getWidth(),
                       context.geometry.getHeight(), context.model.lane.getLaneTotalHeight());
    if (horizontally)
        press.x -= (view.scrollX - oldX) * context.geometry.getPixelsPerBeat();
    // Vertical scrolling is always compensated; horizontal only when asked.
    press.y -= (view.scrollY - oldY) * context.geometry.getRowHeight();
}

double limitClickedOffset (const RollEditContext& context, double offset) noexcept
{
    // NaN or infinity becomes 0, not a clamped edge.
    if (! std::isfinite (offset))
        return 0.0;
    const auto range = (double) (context.services != nullptr ? context.services->getBendRange() : 48);
    return juce::jlimit (-range, range, offset);
}

double clampToBendRange (RollEditContext& context, double offset, bool alsoWarnWhen)
{
    const auto range = (double) (context.services != nullptr ? context.services->getBendRange() : 48);
    const auto clamped = juce::jlimit (-range, range, offset);
    // With range 24, offset 30 returns 24 and warns "+/-24st"; an in-range value clears any
    // earlier message unless alsoWarnWhen is set.
    if (clamped != offset || alsoWarnWhen)
        context.model.status.statusMessage = "Max pitch bend range reached (+/-" + juce::String ((int) range) + "st)";
    else
        context.model.status.statusMessage = {};
    return clamped;
}
