#pragma once

#include "pianoroll/RollEditContext.h"
#include "pianoroll/input/RollPointer.h"
#include "pianoroll/model/RollSnapGuide.h"
#include "pianoroll/model/ToolButtonHints.h"
#include "pianoroll/view/RollPaintedControls.h"

class KeyBindings;

// What the pointer rests on while no button is held: the cursor to show,
// the status line's texts (a control's hint, or the note area's context),
// the roll's tooltip and what the painters show of the hover (the Point
// tool's end marker, the Pencil's end arrow, the snap guide). It changes
// nothing itself, so a move over thousands of notes costs only the hit
// tests near the pointer.
struct RollHoverResult
{
    enum class Cursor
    {
        tool,           // the current tool's own cursor
        pointingHand,
        normal,
        move,
        resize,
        crosshair,
        upDown,                               // the expression lane's height grip
        draggingHand                          // something to pick up and drag
    };
    Cursor cursor = Cursor::tool;
    juce::String hint;                        // header controls and tool buttons
    juce::String status;                      // the note area's context
    juce::String tooltip;
    int endMarkerNoteId = -1;                 // Point tool: the note whose end marker is under the pointer
    bool endArrowHovered = false;             // Pencil: the focus note's end arrow
    RollSnapGuide snapGuide;                  // hidden unless the Point or Cut tool shows it
    bool panelOwnsPointer = false;            // an open panel lies under the pointer
};

class RollHover
{
public:
    RollHover (const RollPaintedControls& controls, const KeyBindings& bindings, ToolButtonHintState hintState);

    RollHoverResult at (const RollEditContext& context, const RollPointer& pointer) const;

private:
    bool overHeader (const RollEditContext& context, juce::Point<float> at, RollHoverResult& result) const;
    juce::String headerHintAt (const RollModel& model, juce::Point<float> at) const;
    void inNoteArea (const RollEditContext& context, const RollPointer& pointer, RollHoverResult& result) const;
    void overPencil (const RollEditContext& context, juce::Point<float> at, RollHoverResult& result) const;
    void overPoint (const RollEditContext& context, const RollPointer& pointer, RollHoverResult& result) const;
    void overCut (const RollEditContext& context, const RollPointer& pointer, RollHoverResult& result) const;
    bool overLane (const RollEditContext& context, juce::Point<float> at, RollHoverResult& result) const;

    const RollPaintedControls& controls;
    const KeyBindings& bindings;
    ToolButtonHintState hintState;
};
