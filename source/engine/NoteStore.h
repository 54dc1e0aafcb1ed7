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
// Locking. `mutex` is a plain mutex, so it must never be taken twice on one
// thread. That is kept by structure, not by care: every public operation
// takes the lock exactly once and then works only through private helpers
// whose names end in "Locked" and through the pure note rules of
// NoteEdits.h, none of which can reach a public operation.
//
// The audio thread never takes the lock. After every edit the message side
// builds an immutable NoteSnapshot and publishes it; fetchIfChanged takes the
// newest one with an atomic exchange. Old snapshots are freed on the message
// thread.
//
// Publishing copies the whole list, so a run of operations that takes in many
// notes (loading a sketch, recorded or auditioned notes, a bulk append) should
// sit inside one Batch, which publishes once at its end.
//
// Direct work on the members (the piano roll) goes through DirectEdit, which
// holds the lock and publishes the result; setting `changed` by hand does not
// reach the audio thread.
class NoteStore
{
public:
    using NoteList = std::vector<NoteData>;
    static constexpr size_t maxUndoSteps = 100;

    NoteStore();
    ~NoteStore();

    NoteStore (const NoteStore&) = delete;
    NoteStore& operator= (const NoteStore&) = delete;

    std::mutex mutex;
    NoteList notes;
    // Set when `notes` changed since the audio side last took a snapshot.
    std::atomic<bool> changed { false };
    int nextId = 1;
    std::deque<NoteList> undoStack;
    std::deque<NoteList> redoStack;

    // Holds the lock for direct work on `notes` and `nextId`; when the work
    // changed the notes (markChanged), publishes them before unlocking.
    class DirectEdit
    {
    public:
        explicit DirectEdit (NoteStore& store);
        ~DirectEdit();

        DirectEdit (const DirectEdit&) = delete;
        DirectEdit& operator= (const DirectEdit&) = delete;

        NoteList& notes() noexcept { return store.notes; }
        int takeNextId() noexcept { return store.nextId++; }
        // For a whole new sketch: its notes are numbered from 1 again, so that
        // ids (and the slice ids derived from them) stay small however many
        // sketches a session loads.
        void restartIds() noexcept { store.nextId = 1; }
        void markChanged() noexcept { notesChanged = true; }

    private:
        NoteStore& store;
        std::unique_lock<std::mutex> lock;
        bool notesChanged = false;
    };

    // Defers publishing to the audio side until the outermost Batch ends, so
    // that many operations cost one copy of the list instead of one each. Takes
    // no lock itself: the operations inside lock as usual.
    class Batch
    {
    public:
        explicit Batch (NoteStore& store);
        ~Batch();

        Batch (const Batch&) = delete;
        Batch& operator= (const Batch&) = delete;

    private:
        NoteStore& store;
    };

    // Whole list ------------------------------------------------------------
    int addNote (NoteData note);
    int createNote (int noteNumber, double startBeat, double lengthBeats);
    void removeNote (int id);
    // Valid on the message thread until the next operation that adds, removes
    // or replaces notes; read only: edits go through the operations.
    const NoteData* findNote (int id);
    NoteList copyNotes();
    void clear();
    std::set<int> replaceNotes (const std::set<int>& idsToRemove, NoteList& newNotes);
    std::set<int> bakeChop (int id);
    // Cuts the note at a beat; the ids of the left and right part, or -1, -1.
    std::pair<int, int> splitNote (int id, double beat);

    // Audio thread, once per block, and from that one thread only. When the
    // notes changed since the last call, points `out` at a whole new list and
    // returns true; otherwise returns at once and `out` keeps the list it held
    // (null before the first list). No lock, no allocation, nothing freed;
    // `out` stays valid until the next call that returns true.
    bool fetchIfChanged (const NoteSnapshot*& out) noexcept;

    // Undo and redo -----------------------------------------------------------
    void pushUndo();
    bool canUndo();
    bool canRedo();
    void undo();
    void redo();

    // Pitch curve -------------------------------------------------------------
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

    // Expression lanes --------------------------------------------------------
    void addPressurePoint (int id, double t, double v)          { addLanePoint (Lane::pressure, id, t, v); }
    void movePressurePoint (int id, int index, double t, double v) { moveLanePoint (Lane::pressure, id, index, t, v); }
    void removePressurePoint (int id, int index)                { removeLanePoint (Lane::pressure, id, index); }
    void setPressurePoints (int id, const std::vector<PitchPoint>& p) { setLanePoints (Lane::pressure, id, p); }
    void addSlidePoint (int id, double t, double v)             { addLanePoint (Lane::slide, id, t, v); }
    void moveSlidePoint (int id, int index, double t, double v) { moveLanePoint (Lane::slide, id, index, t, v); }
    void removeSlidePoint (int id, int index)                   { removeLanePoint (Lane::slide, id, index); }
    void setSlidePoints (int id, const std::vector<PitchPoint>& p) { setLanePoints (Lane::slide, id, p); }
    void addPanPoint (int id, double t, double v)               { addLanePoint (Lane::pan, id, t, v); }
    void movePanPoint (int id, int index, double t, double v)   { moveLanePoint (Lane::pan, id, index, t, v); }
    void removePanPoint (int id, int index)                     { removeLanePoint (Lane::pan, id, index); }
    void setPanPoints (int id, const std::vector<PitchPoint>& p) { setLanePoints (Lane::pan, id, p); }

    // Time and pitch of the note ----------------------------------------------
    void resizeNote (int id, double lengthBeats);
    void setLength (int id, double lengthBeats);
    void setStartAndLength (int id, double startBeat, double lengthBeats);
    void moveNote (int id, int noteNumber, double startBeat);

    // Values, flags and colours -------------------------------------------------
    void setVelocity (int id, int velocity);
    void setReleaseVelocity (int id, int velocity);
    void setGhosted (int id, bool ghosted);
    void setColours (int id, std::uint32_t colourA, std::uint32_t colourB);
    void clearColours (int id);
    void setLineWidth (int id, float width);
    void setPointColour (int id, std::uint32_t colour);
    void clearPointColour (int id);

    // LFO items and chop ------------------------------------------------------
    void setPitchLfo (int id, const PitchLfo& lfo);
    void removePitchLfo (int id, int index);
    void bakePitchLfo (int id, int index);
    void setExprLfo (int id, const ExprLfo& lfo);
    void removeExprLfo (int id, int index);
    void removeChop (int id);

private:
    // Locks, finds the note and applies `edit` (a callable on NoteData& that
    // returns false when it refuses); publishes when the edit went through.
    // The callable must not call the store: it gets the note, not the store.
    template <typename Edit>
    bool editNote (int id, Edit&& edit, bool publishes = true);

    void addLanePoint (Lane lane, int id, double t, double v);
    void moveLanePoint (Lane lane, int id, int index, double t, double v);
    void removeLanePoint (Lane lane, int id, int index);
    void setLanePoints (Lane lane, int id, const std::vector<PitchPoint>& points);

    // Helpers for code that already holds the lock: they never lock.
    NoteData* findNoteLocked (int id);
    int takeInLocked (NoteData& note);
    void removeNoteLocked (int id);
    void keepIdsAboveLocked() noexcept;
    void markChangedLocked();
    static void pushBounded (std::deque<NoteList>& stack, NoteList list);

    NoteSnapshotPipeline pipeline;
    std::uint64_t publishedVersion = 0;
    std::atomic<int> batchDepth { 0 };
    bool publishDeferred = false; // guarded by mutex
};
