#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/NoteData.h"
#include "engine/StateValues.h"

// The most a sketch may hold: notes, and points in one curve (the same bound
// applies to every other list inside a note: LFO items, slices, ranges).
constexpr int maxSketchNotes = 200000;
constexpr int maxCurvePoints = 4096;

// Notes as a reader made them, each its own allocation, for a store to take
// in as they are.
using LoadedNoteList = std::vector<std::shared_ptr<NoteData>>;

// Builds the notes of a saved "Notes" element from its elements, handed over
// one at a time in document order, whichever reader found them: the
// framework's element tree or the state's own text reader. Both then read
// every name, default and bound the same way.
//
// Each child of "Notes" is a note, whatever its tag. Reading clamps what a
// hand-edited or damaged file could put out of range and takes a non-finite
// number as the attribute's default. A sketch beyond the size limits (more
// notes than maxSketchNotes, or any tag repeated more than maxCurvePoints
// times, or more than a note could ever use, under a note or the two levels
// below it) is refused whole.
class NotesBuilder
{
public:
    // The attributes of one element, as its reader found them.
    class Attributes
    {
    public:
        virtual ~Attributes() = default;
        // The first attribute of that name; false when there is none.
        virtual bool find (const char* name, StateValueText& value) const = 0;
    };

    // Room for about this many notes, when the reader can tell.
    void reserve (std::size_t noteCount);

    // An element below "Notes": depth 1 for a note, 2 for its children and so
    // on. The tag must stay valid until the element closes. False when the
    // sketch goes beyond the limits; the builder is then of no further use.
    bool open (int depth, std::string_view tag, const Attributes& attributes);
    void close (int depth);

    // The notes so far, each note's pitch curve in time order.
    LoadedNoteList takeNotes();

private:
    enum class Parent { other, pitchLfo, exprLfo, chop };

    // Children counted per tag under one open element.
    struct TagCounts
    {
        static constexpr int maxTags = 32;
        std::array<std::string_view, maxTags> tags {};
        std::array<int, maxTags> counts {};
        int distinct = 0;

        bool add (std::string_view tag) noexcept;
    };

    bool countChild (int depth, std::string_view tag);
    void openNote (const Attributes& attributes);
    void openNoteChild (std::string_view tag, const Attributes& attributes);
    void openGrandchild (std::string_view tag, const Attributes& attributes);

    void finishNote();

    LoadedNoteList notes;
    // Notes are made a block at a time and each shares its block's
    // ownership: one allocation per block instead of one per note, which in
    // a large sketch is most of the time spent reading it. A block lives as
    // long as any of its notes.
    static constexpr std::size_t notesPerBlock = 256;
    std::shared_ptr<std::vector<NoteData>> block;
    // The open note's own curves, gathered here and copied to it at its end:
    // its lists then take exactly the room they need. A large sketch's
    // memory is mostly these lists.
    std::vector<PitchPoint> pitch, pressure, slide, pan;
    // Levels whose children are counted: the note, its children, theirs.
    std::array<TagCounts, 3> counted;
    Parent parent = Parent::other;
};
