/*
 * Handles presses on the Link panel and the drag that merges another linked instance's notes into
 * this sketch. press works only while the panel is open and linkBound reports true. It lays out
 * one row per other instance, then closes the panel, toggles an instance's hidden state or starts
 * a drag holding copies of that instance's notes. drag only moves the drag position. release
 * checks the drop point and the sketch limits, adds the notes in one transaction and always
 * disarms.
 */
#include "pianoroll/input/LinkPanelPress.h"

#include "engine/NoteStore.h"
#include "engine/NoteXml.h"
#include "engine/NotesBuilder.h"
#include "engine/StateBinary.h"
#include "pianoroll/model/LinkPanelLayout.h"

namespace
{
bool isBound (const RollEditContext& context)
{
    // linkBound may be unset; it is called only when set.
    return context.services != nullptr && context.services->linkBound && context.services->linkBound();
}

// A merge must leave a sketch that can be saved and opened again: within
// the note limit, and within the note text a saved state may hold.
bool sketchCanTakeIn (NoteStore& store, const std::vector<NoteData>& incoming)
{
    // Both checks are on kept plus incoming notes: their count against maxSketchNotes and their
    // note text size against maxStateNotesBytes.
    const auto kept = store.shareNotes();
    if (kept.size() + incoming.size() > (size_t) maxSketchNotes)
        return false;
    // notesTextBytes is given plain pointers to the shared notes, so a vector of them is built
    // first.
    std::vector<const NoteData*> refs;
    refs.reserve (kept.size());
    for (const auto& note : kept)
        refs.push_back (note.get());
    return notesTextBytes (refs) + notesTextBytes (incoming) <= maxStateNotesBytes;
}

std::vector<LinkedInstanceInfo> othersOf (const RollEditContext& context)
{
    std::vector<LinkedInstanceInfo> others;
    // The layout is built from this list, so row k is others[k]; this instance never gets a row.
    for (auto& info : context.services->linkedInstances())
        if (! info.isSelf)
            others.push_back (std::move (info));
    return others;
}

// The copies are taken now: the instance may close during the drag.
void startDrag (RollEditContext& context, const LinkedInstanceInfo& source, juce::Point<float> at)
{
    auto& link = context.model.link;
    link.dragActive = true;
    link.dragSource = source.id;
    link.dragName = source.name;
    link.dragColour = source.colour;
    link.dragPosition = at;
    link.dragNotes.clear();
    // Only the source instance's notes are taken, each moved out of the list linkedNotes returned.
    for (auto& linked : context.services->linkedNotes())
        if (linked.instanceId == source.id)
            link.dragNotes.push_back (std::move (linked.note));
    // Closing the panel means press passes presses on until the panel reopens; the drag itself
    // keeps running through isArmed.
    context.model.panels.linkPanelOpen = false;
}

void toggleHidden (RollLink& link, std::uint64_t id)
{
    // erase returns 0 when the id was not hidden, so one call hides a shown instance and shows a
    // hidden one.
    if (link.hiddenInstances.erase (id) == 0)
        link.hiddenInstances.insert (id);
}
} // namespace

RollPress LinkPanelPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    auto& panels = context.model.panels;
    if (! panels.linkPanelOpen || ! isBound (context))
        return RollPress::passedOn;

    const auto others = othersOf (context);
    const auto layout = LinkPanelLayout::of (context.geometry.getWidth(), (int) others.size());
    const auto at = pointer.position;
    // A press outside the panel closes it just as the close box does, and the press is still
    // taken.
    if (layout.close.contains (at) || ! layout.panel.contains (at))
    {
        panels.linkPanelOpen = false;
        return RollPress::takenAndRepaint;
    }
    for (size_t k = 0; k < others.size(); ++k)
    {
        if (layout.rows[k].eye.contains (at))
        {
            toggleHidden (context.model.link, others[k].id);
            return RollPress::takenAndRepaint;
        }
        if (layout.rows[k].miniature.contains (at))
        {
            startDrag (context, others[k], at);
            return RollPress::takenAndRepaint;
        }
    }
    // A press anywhere else inside the panel is taken, so nothing beneath reacts to it.
    return RollPress::taken;
}

bool LinkPanelPress::isArmed (const RollModel& model) const
{
    return model.link.dragActive;
}

void LinkPanelPress::drag (RollEditContext& context, const RollPointer& pointer) const
{
    context.model.link.dragPosition = pointer.position;
}

void LinkPanelPress::release (RollEditContext& context, const RollPointer& pointer) const
{
    auto& link = context.model.link;
    const auto noteArea = context.geometry.getNoteAreaBounds (context.model.lane.getLaneTotalHeight());
    // A drop needs the pointer inside the note area, whose bounds depend on the lane's total
    // height, and at least one dragged note.
    const bool dropped = noteArea.contains (pointer.position) && ! link.dragNotes.empty();
    if (dropped && ! sketchCanTakeIn (context.store, link.dragNotes))
    {
        // Over either limit nothing is added, and a toast says why.
        context.model.toast.show ("Too many notes to merge",
                                  "The sketch could not be saved and opened again");
    }
    else if (dropped)
    {
        {
            // One undo step for the whole merge; the notes keep their own
            // beats and pitches, wherever they were dropped.
            NoteStore::Transaction edit (context.store);
            for (const auto& note : link.dragNotes)
                edit.addNote (note);
        }
        // refresh is optional and is called only when set.
        if (context.services != nullptr && context.services->refresh)
            context.services->refresh();
    }
    // Every release ends the drag, whether the notes were added, refused or dropped outside the
    // note area.
    disarm (context.model);
}

void LinkPanelPress::disarm (RollModel& model) const
{
    auto& link = model.link;
    link.dragActive = false;
    link.dragNotes.clear();
    link.dragSource = 0;
}
