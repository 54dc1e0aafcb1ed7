/*
 * Edits the note list of a NoteStore under its mutex, one Transaction per batch of edits. The
 * constructor takes the lock and can push an undo step first. Each edit then records whether the
 * list changed and whether the sound did, and the destructor turns those marks into a version bump
 * and a publish. Notes are held as shared pointers to const data, so single-note edits go through
 * editNote: it copies the note, runs the change on the copy and swaps the copy into the slot only
 * when the change succeeds. Adding, splitting, baking and replacing notes hand out fresh ids from
 * the store's counter.
 */
#include "engine/NoteStore.h"

#include <algorithm>

#include "engine/ChopSlicing.h"
#include "engine/NoteSplitting.h"

// The lock is taken in the member initialisers, so pushUndoLocked runs with the mutex held and
// before any edit of this transaction.
NoteStore::Transaction::Transaction (NoteStore& s, UndoStep undoStep)
    : store (s), lock (s.mutex)
{
    if (undoStep == UndoStep::push)
        store.pushUndoLocked();
}

// The body runs before the lock member is destroyed, so the version bump and publishLocked both
// happen while the mutex is still held. A transaction that only changed fields without sound bumps
// the version without publishing; one that changed nothing does neither.
NoteStore::Transaction::~Transaction()
{
    if (listChanged)
        store.version.fetch_add (1);
    if (soundChanged)
        store.publishLocked();
}

// For a transaction built without an undo step that needs one later; the lock is already held
// here.
void NoteStore::Transaction::pushUndo()
{
    store.pushUndoLocked();
}

//==============================================================================
void NoteStore::Transaction::markChanged (bool changesSound) noexcept
{
    listChanged = true;
    soundChanged = soundChanged || changesSound;
}

// Linear search by id. The pointer points into store.notes and any push_back or erase on that
// vector invalidates it, so callers use it before adding or removing notes.
SharedNote* NoteStore::Transaction::findSlot (int id)
{
    for (auto& n : store.notes)
        if (n->id == id)
            return &n;
    return nullptr;
}

// Gives the note the next id and writes it into the caller's NoteData as well as into the stored
// copy. It does not mark the transaction changed; its callers do.
int NoteStore::Transaction::takeIn (NoteData& note)
{
    note.id = store.nextId++;
    giveEmptyLanesDefaults (note);
    store.notes.push_back (std::make_shared<const NoteData> (note));
    return note.id;
}

// Removes every note with this id; when none has it, the list stays as it is.
void NoteStore::Transaction::removeWithId (int id)
{
    auto& notes = store.notes;
    notes.erase (std::remove_if (notes.begin(), notes.end(),
                                 [id] (const SharedNote& n) { return n->id == id; }),
                 notes.end());
}

// The edit works on a copy: the note in the slot may be held by an undo step
// or by a snapshot the audio thread is playing.
template <typename Edit>
bool NoteStore::Transaction::editNote (int id, Edit&& edit, bool changesSound)
{
    auto* slot = findSlot (id);
    if (slot == nullptr)
        return false;

    auto copy = std::make_shared<NoteData> (**slot);
    // When edit returns false the copy is dropped and neither the slot nor the change marks are
    // touched. For example, moving point 5 of a three-point curve leaves the transaction unmarked.
    if (! edit (*copy))
        return false;

    *slot = std::move (copy);
    markChanged (changesSound);
    return true;
}

//==============================================================================
int NoteStore::Transaction::addNote (NoteData note)
{
    return addNote (std::make_shared<NoteData> (std::move (note)));
}

// Writes the id into the note before storing it, as takeIn does, but unlike takeIn this also marks
// the transaction changed.
int NoteStore::Transaction::addNote (std::shared_ptr<NoteData> note)
{
    // As takeIn, without the copy: loading a sketch adds every note this way.
    const int id = store.nextId++;
    note->id = id;
    giveEmptyLanesDefaults (*note);
    store.notes.push_back (std::move (note));
    markChanged();
    return id;
}

// Other fields keep NoteData's defaults; giveEmptyLanesDefaults runs on the note in addNote.
int NoteStore::Transaction::createNote (int noteNumber, double startBeat, double lengthBeats)
{
    NoteData note;
    note.noteNumber = noteNumber;
    note.startBeat = startBeat;
    note.lengthBeats = lengthBeats;
    return addNote (std::move (note));
}

// Marks the transaction changed even when no note has the id.
void NoteStore::Transaction::removeNote (int id)
{
    removeWithId (id);
    markChanged();
}

// The pointer stays valid only while the slot holds this note. A later edit in the same
// transaction replaces the slot's pointer, and the old NoteData lives on only if something else
// still shares it.
const NoteData* NoteStore::Transaction::findNote (int id) const
{
    const auto* slot = store.findLocked (id);
    return slot != nullptr ? slot->get() : nullptr;
}

void NoteStore::Transaction::clear()
{
    store.notes.clear();
    markChanged();
}

// Removal comes first, and the new notes then take fresh ids from nextId, which are also written
// back into newNotes. With an empty idsToRemove this only adds the notes.
std::set<int> NoteStore::Transaction::replaceNotes (const std::set<int>& idsToRemove, NoteList& newNotes)
{
    auto& notes = store.notes;
    notes.erase (std::remove_if (notes.begin(), notes.end(),
                                 [&] (const SharedNote& n) { return idsToRemove.count (n->id) > 0; }),
                 notes.end());

    std::set<int> newIds;
    for (auto& note : newNotes)
        newIds.insert (takeIn (note));

    markChanged();
    return newIds;
}

// Returns no ids and changes nothing when the note is missing, has no chop, or its chop gives no
// ranges. Otherwise the note is replaced by its slices, each with a fresh id.
std::set<int> NoteStore::Transaction::bakeChop (int id)
{
    const auto* slot = findSlot (id);
    if (slot == nullptr)
        return {};

    // Held here: removing the note below must not free what is being cut.
    const SharedNote source = *slot;
    if (! source->hasChop || chopRangesOf (*source).empty())
        return {};

    auto slices = bakedChopSlices (*source);
    removeWithId (id);

    std::set<int> newIds;
    for (auto& slice : slices)
    {
        slice.id = store.nextId++;
        newIds.insert (slice.id);
        store.notes.push_back (std::make_shared<const NoteData> (std::move (slice)));
    }

    markChanged();
    return newIds;
}

// Both ids are taken from nextId only after splitNoteData succeeds. With nextId at 10, left gets
// 10, right gets 11 and nextId ends at 12. On failure {-1, -1} is returned and no id is used.
std::pair<int, int> NoteStore::Transaction::splitNote (int id, double beat)
{
    const auto* slot = findSlot (id);
    NoteData left, right;
    if (slot == nullptr || ! splitNoteData (**slot, beat, left, right))
        return { -1, -1 };

    left.id = store.nextId++;
    right.id = store.nextId++;
    const std::pair<int, int> ids { left.id, right.id };

    removeWithId (id);
    store.notes.push_back (std::make_shared<const NoteData> (std::move (left)));
    store.notes.push_back (std::make_shared<const NoteData> (std::move (right)));
    markChanged();
    return ids;
}

//==============================================================================
void NoteStore::Transaction::addPitchPoint (int id, double t, double v)
{
    // t and v go in unclamped; re-sorting by time puts the new point in order.
    editNote (id, [&] (NoteData& n)
    {
        n.pitchPoints.push_back ({ t, v });
        sortByTime (n.pitchPoints);
        return true;
    });
}

void NoteStore::Transaction::setPitchPoints (int id, const std::vector<PitchPoint>& points)
{
    editNote (id, [&] (NoteData& n)
    {
        n.pitchPoints = points;
        sortByTime (n.pitchPoints);
        return true;
    });
}

void NoteStore::Transaction::shiftPitchPoints (int id, double semitones)
{
    editNote (id, [&] (NoteData& n)
    {
        for (auto& p : n.pitchPoints)
            p.v += semitones;
        return true;
    });
}

// Holding the time between the neighbouring points keeps the list sorted without a re-sort. An
// out-of-range index rejects the edit.
void NoteStore::Transaction::movePitchPoint (int id, int index, double t, double v)
{
    editNote (id, [&] (NoteData& n)
    {
        if (! isValidIndex (n.pitchPoints, index))
            return false;
        auto& p = n.pitchPoints[(size_t) index];
        p.t = clampBetweenNeighbours (n.pitchPoints, index, t);
        p.v = v;
        return true;
    });
}

// Only clamps t to 0..1, so the point may pass its neighbours, and the list is not re-sorted here.
void NoteStore::Transaction::movePitchPointFree (int id, int index, double t, double v)
{
    editNote (id, [&] (NoteData& n)
    {
        if (! isValidIndex (n.pitchPoints, index))
            return false;
        auto& p = n.pitchPoints[(size_t) index];
        p.t = std::clamp (t, 0.0, 1.0);
        p.v = v;
        return true;
    });
}

void NoteStore::Transaction::removePitchPoint (int id, int index)
{
    editNote (id, [&] (NoteData& n)
    {
        if (! isValidIndex (n.pitchPoints, index))
            return false;
        n.pitchPoints.erase (n.pitchPoints.begin() + index);
        return true;
    });
}

void NoteStore::Transaction::setPointHandles (int id, int index, double hix, double hiy, double hox, double hoy)
{
    editNote (id, [&] (NoteData& n)
    {
        if (! isValidIndex (n.pitchPoints, index))
            return false;
        auto& p = n.pitchPoints[(size_t) index];
        p.hix = hix;
        p.hiy = hiy;
        p.hox = hox;
        p.hoy = hoy;
        return true;
    });
}

// inHandle chooses the pair that is written: true sets hix and hiy, false sets hox and hoy, and
// the other pair is left untouched.
void NoteStore::Transaction::setPointHandle (int id, int index, bool inHandle, double x, double y)
{
    editNote (id, [&] (NoteData& n)
    {
        if (! isValidIndex (n.pitchPoints, index))
            return false;
        auto& p = n.pitchPoints[(size_t) index];
        (inHandle ? p.hix : p.hox) = x;
        (inHandle ? p.hiy : p.hoy) = y;
        return true;
    });
}

// Two separate edits, each copying the note. The handles are zeroed with a sound change, then
// broken is cleared without one. With a bad index both edits reject and nothing is marked.
void NoteStore::Transaction::clearPointHandles (int id, int index)
{
    setPointHandles (id, index, 0.0, 0.0, 0.0, 0.0);
    setHandlesBroken (id, index, false);
}

void NoteStore::Transaction::setHandlesBroken (int id, int index, bool broken)
{
    // Only how the handles are dragged changes, not the sound: no publish.
    editNote (id, [&] (NoteData& n)
    {
        if (! isValidIndex (n.pitchPoints, index))
            return false;
        n.pitchPoints[(size_t) index].broken = broken;
        return true;
    }, false);
}

// Fewer than two indices returns -1 at once. Otherwise newIndex stays -1 when the id is missing,
// and a negative result from mergePitchPointsOf rejects the edit, so the merged copy is dropped.
int NoteStore::Transaction::mergePitchPoints (int id, const std::vector<int>& indices)
{
    if (indices.size() < 2)
        return -1;

    int newIndex = -1;
    editNote (id, [&] (NoteData& n)
    {
        newIndex = mergePitchPointsOf (n, indices);
        return newIndex >= 0;
    });
    return newIndex;
}

bool NoteStore::Transaction::absorbStartBend (int id)
{
    return editNote (id, [] (NoteData& n) { return absorbStartBendInto (n); });
}

//==============================================================================
void NoteStore::Transaction::addLanePoint (Lane lane, int id, double t, double v)
{
    // Unlike pitch values, lane values are clamped to 0..1 (1.4 is stored as 1.0), and every
    // successful lane edit sets that lane's edited flag.
    editNote (id, [&] (NoteData& n)
    {
        auto& points = laneOf (n, lane);
        points.push_back ({ t, std::clamp (v, 0.0, 1.0) });
        sortByTime (points);
        laneEditedFlagOf (n, lane) = true;
        return true;
    });
}

void NoteStore::Transaction::moveLanePoint (Lane lane, int id, int index, double t, double v)
{
    editNote (id, [&] (NoteData& n)
    {
        auto& points = laneOf (n, lane);
        if (! isValidIndex (points, index))
            return false;
        auto& p = points[(size_t) index];
        p.t = clampBetweenNeighbours (points, index, t);
        p.v = std::clamp (v, 0.0, 1.0);
        laneEditedFlagOf (n, lane) = true;
        return true;
    });
}

void NoteStore::Transaction::removeLanePoint (Lane lane, int id, int index)
{
    editNote (id, [&] (NoteData& n)
    {
        auto& points = laneOf (n, lane);
        if (! isValidIndex (points, index))
            return false;
        points.erase (points.begin() + index);
        laneEditedFlagOf (n, lane) = true;
        return true;
    });
}

void NoteStore::Transaction::setLanePoints (Lane lane, int id, const std::vector<PitchPoint>& points)
{
    editNote (id, [&] (NoteData& n)
    {
        laneOf (n, lane) = points;
        sortByTime (laneOf (n, lane));
        laneEditedFlagOf (n, lane) = true;
        return true;
    });
}

// The index is checked against exprLfos here: -1 or exprLfos.size() rejects the edit.
void NoteStore::Transaction::replaceExprLfo (int id, int index, const ExprLfo& lfo)
{
    editNote (id, [&] (NoteData& n)
    {
        if (index < 0 || (size_t) index >= n.exprLfos.size())
            return false;
        n.exprLfos[(size_t) index] = lfo;
        return true;
    });
}

//==============================================================================
void NoteStore::Transaction::resizeNote (int id, double lengthBeats)
{
    editNote (id, [&] (NoteData& n)
    {
        resizeKeepingBeats (n, lengthBeats);
        return true;
    });
}

// Only the length changes, with minNoteLengthBeats as its floor; resizeNote instead goes through
// resizeKeepingBeats.
void NoteStore::Transaction::setLength (int id, double lengthBeats)
{
    editNote (id, [&] (NoteData& n)
    {
        n.lengthBeats = std::max (lengthBeats, minNoteLengthBeats);
        return true;
    });
}

void NoteStore::Transaction::setStartAndLength (int id, double startBeat, double lengthBeats)
{
    editNote (id, [&] (NoteData& n)
    {
        trimKeepingBeats (n, startBeat, lengthBeats);
        return true;
    });
}

// The note number is clamped to 0..127 and the start floored at 0. Because the floor is written as
// a comparison, a NaN start also becomes 0. For example, (130, -2.5) stores 127 and 0.0.
void NoteStore::Transaction::moveNote (int id, int noteNumber, double startBeat)
{
    editNote (id, [&] (NoteData& n)
    {
        n.noteNumber = std::clamp (noteNumber, 0, 127);
        n.startBeat = startBeat > 0.0 ? startBeat : 0.0;
        return true;
    });
}

//==============================================================================
void NoteStore::Transaction::setVelocity (int id, int velocity)
{
    // A velocity of 0 is stored as 1, while the release velocity below allows 0.
    editNote (id, [&] (NoteData& n)
    {
        n.velocity = std::clamp (velocity, 1, 127);
        return true;
    });
}

void NoteStore::Transaction::setReleaseVelocity (int id, int velocity)
{
    editNote (id, [&] (NoteData& n)
    {
        n.releaseVelocity = std::clamp (velocity, 0, 127);
        return true;
    });
}

void NoteStore::Transaction::setGhosted (int id, bool ghosted)
{
    editNote (id, [&] (NoteData& n)
    {
        n.ghosted = ghosted;
        return true;
    });
}

// Setting the colours turns on hasColour, which the writer needs before it saves colA and colB.
void NoteStore::Transaction::setColours (int id, std::uint32_t colourA, std::uint32_t colourB)
{
    editNote (id, [&] (NoteData& n)
    {
        n.colA = colourA;
        n.colB = colourB;
        n.hasColour = true;
        return true;
    });
}

// Only the flag is cleared; colA and colB keep their values, which the writer then leaves out.
void NoteStore::Transaction::clearColours (int id)
{
    editNote (id, [] (NoteData& n)
    {
        n.hasColour = false;
        return true;
    });
}

void NoteStore::Transaction::setLineWidth (int id, float width)
{
    editNote (id, [&] (NoteData& n)
    {
        n.lineW = width;
        return true;
    });
}

void NoteStore::Transaction::setPointColour (int id, std::uint32_t colour)
{
    editNote (id, [&] (NoteData& n)
    {
        n.ptCol = colour;
        n.hasPointColour = true;
        return true;
    });
}

void NoteStore::Transaction::clearPointColour (int id)
{
    editNote (id, [] (NoteData& n)
    {
        n.hasPointColour = false;
        return true;
    });
}

//==============================================================================
void NoteStore::Transaction::setPitchLfo (int id, const PitchLfo& lfo)
{
    editNote (id, [&] (NoteData& n)
    {
        putPitchLfo (n, lfo);
        return true;
    });
}

void NoteStore::Transaction::removePitchLfo (int id, int index)
{
    editNote (id, [&] (NoteData& n)
    {
        if (index < 0 || (size_t) index >= n.pitchLfos.size())
            return false;
        n.pitchLfos.erase (n.pitchLfos.begin() + index);
        return true;
    });
}

void NoteStore::Transaction::replacePitchLfo (int id, int index, const PitchLfo& lfo)
{
    editNote (id, [&] (NoteData& n)
    {
        if (index < 0 || (size_t) index >= n.pitchLfos.size())
            return false;
        n.pitchLfos[(size_t) index] = lfo;
        return true;
    });
}

// The result of bakePitchLfoOf decides whether the edited copy is kept.
void NoteStore::Transaction::bakePitchLfo (int id, int index)
{
    editNote (id, [&] (NoteData& n) { return bakePitchLfoOf (n, index); });
}

void NoteStore::Transaction::setExprLfo (int id, const ExprLfo& lfo)
{
    editNote (id, [&] (NoteData& n)
    {
        putExprLfo (n, lfo);
        return true;
    });
}

void NoteStore::Transaction::removeExprLfo (int id, int index)
{
    editNote (id, [&] (NoteData& n)
    {
        if (index < 0 || (size_t) index >= n.exprLfos.size())
            return false;
        n.exprLfos.erase (n.exprLfos.begin() + index);
        return true;
    });
}

// Resets the chop block to its defaults as well as clearing hasChop, so a later chop starts from
// default settings.
void NoteStore::Transaction::removeChop (int id)
{
    editNote (id, [] (NoteData& n)
    {
        n.hasChop = false;
        n.chop = ChopSettings();
        return true;
    });
}

// Looks the note up by note.id and copies all of it, id included, so the slot keeps the same id.
// An unknown id changes nothing.
void NoteStore::Transaction::replaceNote (const NoteData& note)
{
    editNote (note.id, [&] (NoteData& n)
    {
        n = note;
        return true;
    });
}
