#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "engine/NoteData.h"
#include "engine/NoteEdits.h"
#include "engine/NoteSnapshotPipeline.h"

// The sketch: the one list of notes that the editor edits and the audio thread
// plays, with ids, 100 steps of undo and redo, and every edit by note id.
//
// Edits. Every edit of the notes is a Transaction, and the store offers no
// other way to change them, so that one user edit is one undo step and one
// snapshot for the audio side: the Transaction takes the lock once, pushes
// its undo step first, applies any number of operations, and when it ends
// publishes one snapshot (when the notes changed). The lock is a plain
// mutex: while a Transaction is open, its thread reaches the store only
// through it, so the roll's refreshFromStore and repaint, which read the
// store, come after the Transaction's scope has closed.
//
// Sharing. A note in the store is never changed in place: an edit puts a
// changed copy in its slot. The list, the undo steps and the snapshots hold
// the same unchanged notes, so an undo step or a snapshot costs one pointer
// per note, not a copy of the sketch.
//
// The audio thread never takes the lock. Each snapshot is built whole on
// the message side (with its played list and index); fetchIfChanged takes
// the newest one with an atomic exchange. Old snapshots are freed on the
// message side.
class NoteStore
{
public:
    using NoteList = std::vector<NoteData>;
    static constexpr size_t maxUndoSteps = 100;

    // Whether a Transaction pushes an undo step before its first operation.
    // `none` is for a gesture that pushed its step already (at the press) and
    // for edits that are not undone on their own (loading a sketch).
    enum class UndoStep
    {
        push,
        none
    };

    NoteStore();
    ~NoteStore();

    NoteStore (const NoteStore&) = delete;
    NoteStore& operator= (const NoteStore&) = delete;

    // Set when a new snapshot waits for the audio side; read-only outside.
    std::atomic<bool> changed { false };

    class Transaction
    {
    public:
        explicit Transaction (NoteStore& store, UndoStep undoStep = UndoStep::push);
        // Publishes one snapshot when an operation changed what plays.
        ~Transaction();

        Transaction (const Transaction&) = delete;
        Transaction& operator= (const Transaction&) = delete;

        // Whole list --------------------------------------------------------
        int addNote (NoteData note);
        // A note no one else holds, taken in as it is rather than copied.
        int addNote (std::shared_ptr<NoteData> note);
        int createNote (int noteNumber, double startBeat, double lengthBeats);
        void removeNote (int id);
        // Valid until this transaction changes or removes the note.
        const NoteData* findNote (int id) const;
        void clear();
        std::set<int> replaceNotes (const std::set<int>& idsToRemove, NoteList& newNotes);
        std::set<int> bakeChop (int id);
        std::pair<int, int> splitNote (int id, double beat);

        // Pitch curve -------------------------------------------------------
        void addPitchPoint (int id, double t, double v);
        void setPitchPoints (int id, const std::vector<PitchPoint>& points);
        void shiftPitchPoints (int id, double semitones);
        void movePitchPoint (int id, int index, double t, double v);
        void movePitchPointFree (int id, int index, double t, double v);
        void removePitchPoint (int id, int index);
        void setPointHandles (int id, int index, double hix, double hiy, double hox, double hoy);
        void setPointHandle (int id, int index, bool inHandle, double x, double y);
        void clearPointHandles (int id, int index);
        void setHandlesBroken (int id, int index, bool broken);
        int mergePitchPoints (int id, const std::vector<int>& indices);
        bool absorbStartBend (int id);

        // Expression lanes --------------------------------------------------
        void addLanePoint (Lane lane, int id, double t, double v);
        void moveLanePoint (Lane lane, int id, int index, double t, double v);
        void removeLanePoint (Lane lane, int id, int index);
        void setLanePoints (Lane lane, int id, const std::vector<PitchPoint>& points);
        void addPressurePoint (int id, double t, double v)             { addLanePoint (Lane::pressure, id, t, v); }
        void movePressurePoint (int id, int index, double t, double v) { moveLanePoint (Lane::pressure, id, index, t, v); }
        void removePressurePoint (int id, int index)                   { removeLanePoint (Lane::pressure, id, index); }
        void setPressurePoints (int id, const std::vector<PitchPoint>& p) { setLanePoints (Lane::pressure, id, p); }
        void addSlidePoint (int id, double t, double v)                { addLanePoint (Lane::slide, id, t, v); }
        void moveSlidePoint (int id, int index, double t, double v)    { moveLanePoint (Lane::slide, id, index, t, v); }
        void removeSlidePoint (int id, int index)                      { removeLanePoint (Lane::slide, id, index); }
        void setSlidePoints (int id, const std::vector<PitchPoint>& p) { setLanePoints (Lane::slide, id, p); }
        void addPanPoint (int id, double t, double v)                  { addLanePoint (Lane::pan, id, t, v); }
        void movePanPoint (int id, int index, double t, double v)      { moveLanePoint (Lane::pan, id, index, t, v); }
        void removePanPoint (int id, int index)                        { removeLanePoint (Lane::pan, id, index); }
        void setPanPoints (int id, const std::vector<PitchPoint>& p)   { setLanePoints (Lane::pan, id, p); }
        // Replaces expression LFO `index` in place (no overlap rule); nothing when it is gone.
        void replaceExprLfo (int id, int index, const ExprLfo& lfo);

        // Time and pitch of the note ----------------------------------------
        void resizeNote (int id, double lengthBeats);
        void setLength (int id, double lengthBeats);
        void setStartAndLength (int id, double startBeat, double lengthBeats);
        void moveNote (int id, int noteNumber, double startBeat);

        // Values, flags and colours -----------------------------------------
        void setVelocity (int id, int velocity);
        void setReleaseVelocity (int id, int velocity);
        void setGhosted (int id, bool ghosted);
        void setColours (int id, std::uint32_t colourA, std::uint32_t colourB);
        void clearColours (int id);
        void setLineWidth (int id, float width);
        void setPointColour (int id, std::uint32_t colour);
        void clearPointColour (int id);

        // LFO items and chop ------------------------------------------------
        void setPitchLfo (int id, const PitchLfo& lfo);
        // Replaces item `index` in place (no overlap rule); nothing when it is gone.
        void replacePitchLfo (int id, int index, const PitchLfo& lfo);
        void removePitchLfo (int id, int index);
        void bakePitchLfo (int id, int index);
        void setExprLfo (int id, const ExprLfo& lfo);
        void removeExprLfo (int id, int index);
        void removeChop (int id);

        // For an edit whose preview changed the notes already (a dialog's):
        // opened without a step, it first puts the notes back as they were,
        // takes the step here, and then makes the edit the step undoes.
        void pushUndo();

        // For a whole new sketch: its notes are numbered from 1 again, so that
        // ids (and the slice ids derived from them) stay small however many
        // sketches a session loads.
        void restartIds() noexcept { store.nextId = 1; }

        // Puts a changed whole note in the place of the note with its id
        // (nothing when that note is gone); the id and the list order stay.
        void replaceNote (const NoteData& note);

    private:
        NoteStore& store;
        std::lock_guard<std::mutex> lock;
        bool soundChanged = false; // publish at the end
        bool listChanged = false;  // count a new version at the end

        // Finds the note and applies `edit` (a callable on NoteData& that
        // returns false when it refuses) to a copy, which takes the note's
        // place when the edit went through.
        template <typename Edit>
        bool editNote (int id, Edit&& edit, bool changesSound = true);

        SharedNote* findSlot (int id);
        int takeIn (NoteData& note);
        void removeWithId (int id);
        void markChanged (bool changesSound = true) noexcept;
    };

    // Reading --------------------------------------------------------------
    // Valid on the message thread until the next transaction that changes,
    // adds, removes or replaces notes; read only: edits go through a
    // Transaction.
    const NoteData* findNote (int id);
    NoteList copyNotes();
    // The notes themselves, shared with the store: immutable, so readers on
    // the message thread (the state writer) need no copy and no lock after.
    SharedNoteList shareNotes();

    // Counts up with every change to the notes, from any thread, so that a
    // reader can keep its copy until the count moves.
    std::uint64_t getVersion() const noexcept { return version.load(); }

    // Audio thread, once per block, and from that one thread only. When the
    // notes changed since the last call, points `out` at a whole new list and
    // returns true; otherwise returns at once and `out` keeps the list it held
    // (null before the first list). No lock, no allocation, nothing freed;
    // `out` stays valid until the next call that returns true.
    bool fetchIfChanged (const NoteSnapshot*& out) noexcept;

    // Undo and redo -----------------------------------------------------------
    // For a gesture that edits over many events (a drag, a dialog's preview,
    // a sketch being opened): its one step is taken here, at the press or
    // the opening, and each of its Transactions then opens with
    // UndoStep::none.
    void pushUndo();
    bool canUndo();
    bool canRedo();
    void undo();
    void redo();
    size_t getUndoStepCount();
    size_t getRedoStepCount();

private:
    const SharedNote* findLocked (int id) const;
    void pushUndoLocked();
    void swapInLocked (std::deque<SharedNoteList>& from, std::deque<SharedNoteList>& to);
    void keepIdsAboveLocked() noexcept;
    void publishLocked();
    static void pushBounded (std::deque<SharedNoteList>& stack, SharedNoteList list);

    std::mutex mutex;
    SharedNoteList notes;
    int nextId = 1;
    std::deque<SharedNoteList> undoStack;
    std::deque<SharedNoteList> redoStack;
    std::atomic<std::uint64_t> version { 0 };

    NoteSnapshotPipeline pipeline;
    std::uint64_t publishedVersion = 0; // guarded by mutex
};
