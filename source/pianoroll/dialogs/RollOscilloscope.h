#pragma once

#include <memory>
#include <utility>

#include "engine/NoteData.h"

class Oscilloscope;
class PianoRollEditor;

// The roll's side of the floating oscilloscope: opens it over the note area,
// starts and stops the processor's capture of output samples for it, and
// answers which note it follows and at what frequency that note sounds at
// the playhead, bends included. While the scope is closed nothing runs for
// it: no timer, and the audio thread copies no samples.
class RollOscilloscope
{
public:
    explicit RollOscilloscope (PianoRollEditor& roll);
    ~RollOscilloscope();

    // Opens a new scope, or closes the visible one. An unbound roll opens none.
    void toggle();
    bool isOpen() const noexcept;
    Oscilloscope* getScope() const noexcept { return scope.get(); }
    // The keys' follow: the scope locks to this note at its plain pitch.
    void pointAt (int noteId, float frequency);
    // While the scope follows a note of the roll, it follows the focused one.
    void followFocus();

    // The answers of the scope's callbacks.
    float noteFrequency (int noteId) const;
    std::pair<int, int> noteToFollow() const;

private:
    void open();
    void close();
    const NoteData* findNote (int id) const;

    PianoRollEditor& roll;
    std::unique_ptr<Oscilloscope> scope;
};
