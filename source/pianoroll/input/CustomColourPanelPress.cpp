/*
 * Routes presses on the Custom Colors panel through three hit-test groups in turn: the picker, the
 * note look and the saved designs. Each uses a layout rebuilt from the panel state, the roll's
 * size and the panel's note. The picker sets the panel's colours; the note-look group writes line
 * widths and point colours to the targets through the store; the designs group names, saves,
 * loads, deletes or applies designs. A press on the square, the hue bar or the thickness strip
 * records a drag kind in the state: isArmed reads it, drag re-runs the matching setter and disarm
 * clears it.
 */
#include "pianoroll/input/CustomColourPanelPress.h"

#include <algorithm>

#include "engine/NoteStore.h"
#include "pianoroll/commands/CustomColourDesign.h"
#include "pianoroll/model/CustomColourLayout.h"
#include "pianoroll/model/DesignSwatches.h"

namespace
{
using Drag = CustomColourState::Drag;

// Finds the note the panel was opened for among the roll's notes by id; returns null when no note
// has that id.
const NoteData* panelNote (const RollEditContext& context)
{
    const auto id = context.model.panels.customColours.noteId;
    const auto it = std::find_if (context.notes.begin(), context.notes.end(), [id] (const NoteData& n) { return n.id == id; });
    return it != context.notes.end() ? &*it : nullptr;
}

// Rebuilt for each press and drag, so a hit test always uses the layout for the current gradient
// mode, naming state, point-colour state and saved-design count.
CustomColourLayout layoutOf (const RollEditContext& context)
{
    const auto& state = context.model.panels.customColours;
    const auto* note = panelNote (context);
    CustomColourLayoutInput input;
    input.rollWidth = context.geometry.getWidth();
    input.rollHeight = context.geometry.getHeight();
    input.gradient = state.gradient;
    input.naming = state.naming;
    input.notePointColour = note != nullptr && note->hasPointColour;
    input.savedDesignCount = (int) context.model.design.savedDesigns.size();
    return layoutCustomColours (input);
}

void refresh (RollEditContext& context)
{
    if (context.services != nullptr && context.services->refresh)
        context.services->refresh();
}

// Maps x across the content width to a line width from 0.15 to 2.0: the left edge gives 0.15,
// halfway gives 0.15 + 0.925 = 1.075, and past the right edge it is clamped to 2.0.
float widthAt (const CustomColourLayout& layout, float x)
{
    return 0.15f + 1.85f * std::clamp ((x - layout.left) / CustomColourLayout::contentWidth, 0.0f, 1.0f);
}

// Line width and point colour edits on the panel's note and the selection.
template <typename Edit>
void editTargets (RollEditContext& context, NoteStore::UndoStep step, Edit&& edit)
{
    {
        // One transaction covers every target, so with UndoStep::push a press is a single undo
        // step however many notes are selected; the refresh runs only after the transaction is
        // destroyed.
        NoteStore::Transaction transaction (context.store, step);
        for (const auto id : customColourTargets (context.model))
            edit (transaction, id);
    }
    refresh (context);
}

void setSquare (CustomColourState& state, const CustomColourLayout& layout, juce::Point<float> at)
{
    // Saturation runs left to right and brightness bottom to top across the square, both clamped
    // to 0..1, so a drag past an edge holds the extreme value; the square's top-left corner gives
    // saturation 0 and brightness 1.
    state.saturation = std::clamp ((at.x - layout.square.getX()) / CustomColourLayout::squareSize, 0.0f, 1.0f);
    state.brightness = std::clamp (1.0f - (at.y - layout.square.getY()) / CustomColourLayout::squareSize, 0.0f, 1.0f);
    setDesignColourFromHsv (state);
}

void setHue (CustomColourState& state, const CustomColourLayout& layout, float y)
{
    // Hue is measured from the square's top over the square's size, not over the bar's own
    // rectangle, so the bar's full range is the square's vertical span.
    state.hue = std::clamp ((y - layout.square.getY()) / CustomColourLayout::squareSize, 0.0f, 1.0f);
    setDesignColourFromHsv (state);
}

void close (CustomColourState& state)
{
    state.open = false;
    state.noteId = -1;
}

bool pressPicker (RollEditContext& context, const CustomColourLayout& layout, juce::Point<float> at)
{
    auto& state = context.model.panels.customColours;
    if (layout.square.contains (at))
    {
        setSquare (state, layout, at);
        state.drag = Drag::square;
        return true;
    }
    if (layout.hueBar.contains (at))
    {
        setHue (state, layout, at.y);
        state.drag = Drag::hue;
        return true;
    }
    if (layout.solid.contains (at) || layout.gradient.contains (at))
    {
        // One test covers both mode buttons; which of the two was hit picks the mode.
        state.gradient = layout.gradient.contains (at);
        return true;
    }
    if (layout.topBottomShown && (layout.topButton.contains (at) || layout.bottomButton.contains (at)))
    {
        // Chooses which end of the gradient the picker edits, then loads that colour into the
        // picker.
        state.editBottom = layout.bottomButton.contains (at);
        takePickerFromEditedColour (state);
        return true;
    }
    // Layout preset k stands for designSwatches::presets[k]; a preset sets both colours at once.
    for (size_t k = 0; k < layout.presets.size(); ++k)
    {
        if (layout.presets[k].contains (at))
        {
            state.colourA = designSwatches::presets[k].colourA;
            state.colourB = designSwatches::presets[k].colourB;
            takePickerFromEditedColour (state);
            return true;
        }
    }
    return false;
}

bool pressNoteLook (RollEditContext& context, const CustomColourLayout& layout, juce::Point<float> at)
{
    using Step = NoteStore::UndoStep;
    using T = NoteStore::Transaction;
    auto& state = context.model.panels.customColours;
    if (layout.thicknessStrip.contains (at))
    {
        // The press itself sets the width and pushes the undo step; drag moves later reuse it with
        // no step of their own.
        const auto width = widthAt (layout, at.x);
        editTargets (context, Step::push, [width] (T& t, int id) { t.setLineWidth (id, width); });
        state.drag = Drag::thickness;
        return true;
    }
    if (layout.thicknessToggle.contains (at))
    {
        const auto* note = panelNote (context);
        // Toggles the width: with no panel note, or a note whose width is negative, every target
        // gets the design's width factor; otherwise every target gets -1.
        const auto width = note == nullptr || note->lineW < 0.0f ? context.model.design.noteWidthFactor : -1.0f;
        editTargets (context, Step::push, [width] (T& t, int id) { t.setLineWidth (id, width); });
        return true;
    }
    if (layout.pointAuto.contains (at))
    {
        editTargets (context, Step::push, [] (T& t, int id) { t.clearPointColour (id); });
        return true;
    }
    if (layout.pointCustom.contains (at))
    {
        editTargets (context, Step::push, [] (T& t, int id) { t.setPointColour (id, designSwatches::defaultPointColour); });
        return true;
    }
    // Point swatches are tested only while shown; swatch k applies designSwatches::playhead[k].
    for (size_t k = 0; layout.pointSwatchesShown && k < layout.pointSwatches.size(); ++k)
    {
        if (layout.pointSwatches[k].contains (at))
        {
            const auto colour = designSwatches::playhead[k];
            editTargets (context, Step::push, [colour] (T& t, int id) { t.setPointColour (id, colour); });
            return true;
        }
    }
    return false;
}

bool pressDesigns (RollEditContext& context, const CustomColourLayout& layout, juce::Point<float> at)
{
    auto& state = context.model.panels.customColours;
    auto& designs = context.model.design.savedDesigns;
    if (layout.saveButton.contains (at))
    {
        // Save toggles naming, and either way the name starts empty.
        state.naming = ! state.naming;
        state.nameText = {};
        return true;
    }
    // OK is tested only while naming.
    if (state.naming && layout.okButton.contains (at))
    {
        saveCustomDesign (context.model);
        return true;
    }
    // Walks only the indices where both a layout row and a saved design exist; the delete box is
    // tested before its row, so a press on it deletes rather than loads.
    for (size_t i = 0; i < layout.designRows.size() && i < designs.size(); ++i)
    {
        if (layout.deleteBoxes[i].contains (at))
        {
            // Returns at once, so the loop never reads the shortened list.
            designs.erase (designs.begin() + (std::ptrdiff_t) i);
            return true;
        }
        if (layout.designRows[i].contains (at))
        {
            state.colourA = designs[i].colA;
            state.colourB = designs[i].colB;
            state.gradient = designs[i].grad;
            takePickerFromEditedColour (state);
            return true;
        }
    }
    if (layout.cancelButton.contains (at))
    {
        close (state);
        return true;
    }
    if (layout.applyButton.contains (at))
    {
        applyCustomColours (context.model, context.store);
        refresh (context);
        return true;
    }
    return false;
}
} // namespace

RollPress CustomColourPanelPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    auto& state = context.model.panels.customColours;
    if (! state.open)
        return RollPress::passedOn;
    const auto layout = layoutOf (context);
    const auto at = pointer.position;
    // Groups stop at the first control hit, and every hit repaints.
    if (pressPicker (context, layout, at) || pressNoteLook (context, layout, at) || pressDesigns (context, layout, at))
        return RollPress::takenAndRepaint;
    // A press inside the panel that hits no control is still taken, so it never reaches the roll
    // below.
    if (layout.panel.toFloat().contains (at))
        return RollPress::taken;
    // A press outside closes the panel without writing the design colours, and is taken so it does
    // not also edit the roll.
    close (state);
    return RollPress::takenAndRepaint;
}

bool CustomColourPanelPress::isArmed (const RollModel& model) const
{
    return model.panels.customColours.drag != Drag::none;
}

void CustomColourPanelPress::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& state = context.model.panels.customColours;
    const auto layout = layoutOf (context);
    // Each drag kind re-runs its press's setter at the new pointer, against a freshly built
    // layout.
    switch (state.drag)
    {
        case Drag::square: setSquare (state, layout, pointer.position); break;
        case Drag::hue:    setHue (state, layout, pointer.position.y); break;
        case Drag::thickness:
        {
            const auto width = widthAt (layout, pointer.position.x);
            editTargets (context, NoteStore::UndoStep::none,
                         [width] (NoteStore::Transaction& t, int id) { t.setLineWidth (id, width); });
            break;
        }
        case Drag::none: break;
    }
}

void CustomColourPanelPress::disarm (RollModel& model) const
{
    // Clears any drag kind, so further moves leave the panel alone until a press arms one again.
    model.panels.customColours.drag = Drag::none;
}
