/*
 * Routes Stamp-tool presses inside the Chords panel to chord settings, the custom chord dialog or
 * a move of the panel. The panel's bounds and hit targets come from chordServices, so without
 * those services every press is passed on. A press on the title strip sets chords.panelDragging,
 * which arms the gesture. Each drag adds the pointer's movement since the last event to
 * panelDragOffset, and disarm clears the flag.
 */
#include "pianoroll/input/ChordPaletteGesture.h"

#include "generators/ChordShape.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/input/RollChordServices.h"
#include "pianoroll/view/ChordPanelControls.h"

namespace
{
// Each target maps to one change: flags flip, rate stores the value as rateIndex, and rhythm and
// pattern store the value directly.
RollPress act (RollChords& chords, const ChordPanelTarget& target)
{
    auto& s = chords.settings;
    switch (target.action)
    {
        case ChordPanelAction::family:      chords.selectFamily (target.value); break;
        case ChordPanelAction::chord:       chords.selectChord (target.value); break;
        case ChordPanelAction::create:      chords.dialog.openEmpty(); break;
        case ChordPanelAction::inversion:   chords.selectInversion (target.value); break;
        case ChordPanelAction::arp:         s.arp = ! s.arp; break;
        case ChordPanelAction::bass:        s.bass = ! s.bass; break;
        case ChordPanelAction::includeBass: s.includeBassInArp = ! s.includeBassInArp; break;
        case ChordPanelAction::rate:        s.rateIndex = target.value; break;
        case ChordPanelAction::rhythm:      s.rhythm = target.value; break;
        case ChordPanelAction::pattern:     s.pattern = target.value; break;
        case ChordPanelAction::gate:        chords.stepGate(); break;
    }
    return RollPress::takenAndRepaint;
}

bool currentIsCustomChord (const RollChords& chords)
{
    // A custom chord is current only when the custom family is chosen and the chord index falls
    // inside the custom list.
    return chords.settings.familyIndex == customFamily && chords.settings.chordIndex >= 0
           && chords.settings.chordIndex < (int) chords.customChords.size();
}
} // namespace

RollPress ChordPaletteGesture::press (RollEditContext& context, const RollPointer& pointer) const
{
    if (context.chordServices == nullptr || context.model.tools.currentTool != stampTool)
        return RollPress::passedOn;
    const auto& panel = context.chordServices->getChordPanel();
    const auto p = pointer.position;
    // Outside the panel the press is left to the note area and other gestures.
    if (! panel.panelBounds.contains (p))
        return RollPress::passedOn;

    auto& chords = context.model.chords;
    if (pointer.rightButton)
    {
        // Any other right press, this panel's too, is the note area's.
        if (! currentIsCustomChord (chords))
            return RollPress::passedOn;
        context.chordServices->showCustomChordMenu();
        // Returns taken without a repaint.
        return RollPress::taken;
    }
    // Other buttons are passed on.
    if (! pointer.leftButton)
        return RollPress::passedOn;

    if (panel.createButtonBounds.contains (p))
    {
        chords.dialog.openEmpty();
        return RollPress::takenAndRepaint;
    }
    // The top 28 px of the panel is the title strip; the create button is tested first, so it wins
    // where the two overlap.
    if (p.y < panel.panelBounds.getY() + 28.0f)
    {
        chords.panelDragging = true;
        // Drags measure movement from this point.
        chords.panelLastDragPosition = p;
        return RollPress::taken;
    }
    if (const auto* target = panel.targetAt (p))
        return act (chords, *target);
    // Left presses on the panel that hit no target are used up.
    return RollPress::taken;
}

bool ChordPaletteGesture::isArmed (const RollModel& model) const
{
    return model.chords.panelDragging;
}

void ChordPaletteGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    // The offset is not clamped: the painter keeps the panel inside the roll.
    auto& chords = context.model.chords;
    // Example: moving from (100, 40) to (106, 38) adds (6, -2) to the offset.
    chords.panelDragOffset += pointer.position - chords.panelLastDragPosition;
    chords.panelLastDragPosition = pointer.position;
}

void ChordPaletteGesture::disarm (RollModel& model) const
{
    model.chords.panelDragging = false;
}
