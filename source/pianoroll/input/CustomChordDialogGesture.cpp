#include "pianoroll/input/CustomChordDialogGesture.h"

#include "pianoroll/RollTypes.h"
#include "pianoroll/input/RollChordServices.h"
#include "pianoroll/view/CustomChordDialogLayout.h"
#include "settings/CustomChordFile.h"

namespace
{
// Appends the dialog's chord, writes the file and makes the chord current.
// A failed write keeps the chord for this session (the roll has shown why).
// A chord the file has no room for is refused and the dialog stays open:
// kept only for the session, it would vanish at the next start.
void saveDialogChord (RollEditContext& context)
{
    auto& chords = context.model.chords;
    auto& dialog = chords.dialog;
    if (! dialog.canSave())
        return;

    CustomChordDef chord;
    chord.name = dialog.name;
    chord.intervals = dialog.intervals;
    chord.family = "Custom";
    chord.allowInversions = dialog.allowInversions;
    chords.customChords.push_back (chord);
    if (! CustomChordFile::fits (chords.customChords))
    {
        chords.customChords.pop_back();
        context.chordServices->reportChordListFull();
        return;
    }

    context.chordServices->saveCustomChords();
    chords.rebuildCustomShapes();

    // The merge may have brought in other instances' chords: find ours.
    int index = (int) chords.customChords.size() - 1;
    for (int i = 0; i < (int) chords.customChords.size(); ++i)
        if (chords.customChords[(size_t) i].sameChord (chord))
            index = i;
    chords.selectCustomChord (index);
    dialog.open = false;
}
} // namespace

RollPress CustomChordDialogGesture::press (RollEditContext& context, const RollPointer& pointer) const
{
    auto& dialog = context.model.chords.dialog;
    if (context.chordServices == nullptr || ! dialog.open || ! pointer.leftButton
        || context.model.tools.currentTool != stampTool)
        return RollPress::passedOn;

    const auto layout = CustomChordDialogLayout::compute (dialog, context.geometry.getWidth(),
                                                          context.geometry.getHeight());
    const auto p = pointer.position;
    if (! layout.bounds.contains (p))
    {
        dialog.open = false;
        return RollPress::takenAndRepaint;
    }
    if (p.y < layout.bounds.getY() + 28.0f)
    {
        dialog.titleDragging = true;
        dialog.lastDragPosition = p;
        return RollPress::taken;
    }
    if (layout.nameField.contains (p))
    {
        context.chordServices->promptChordName();
        return RollPress::taken;
    }
    if (const auto key = layout.keyAt (p); key >= 0)
    {
        dialog.toggleInterval (key);
        return RollPress::takenAndRepaint;
    }
    if (layout.checkBox.contains (p))
    {
        dialog.allowInversions = ! dialog.allowInversions;
        return RollPress::takenAndRepaint;
    }
    if (layout.cancelButton.contains (p))
    {
        dialog.open = false;
        return RollPress::takenAndRepaint;
    }
    if (layout.saveButton.contains (p))
    {
        saveDialogChord (context);
        return RollPress::takenAndRepaint;
    }
    return RollPress::taken;
}

bool CustomChordDialogGesture::isArmed (const RollModel& model) const
{
    return model.chords.dialog.titleDragging;
}

void CustomChordDialogGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& dialog = context.model.chords.dialog;
    dialog.dragOffset += pointer.position - dialog.lastDragPosition;
    dialog.lastDragPosition = pointer.position;
}

void CustomChordDialogGesture::disarm (RollModel& model) const
{
    model.chords.dialog.titleDragging = false;
}
