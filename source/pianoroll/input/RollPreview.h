#pragma once

#include <array>

#include "pianoroll/RollEditContext.h"

// The note a press sounds on channel 16 while it edits: one at a time, bent
// as the drag moves it, silenced by the release. Nothing is sent while the
// roll is not bound to a processor.

// The pitch wheel for an offset in semitones, on a fixed 48-semitone scale
// whatever the output's range.
int previewWheelFor (double semitones) noexcept;

// Stops the sounding preview, then sends the wheel, the expression (pressure,
// slide, pan) and the note-on of pitch.
void startPreview (RollEditContext& context, int pitch, int velocity, double bendSemitones,
                   const std::array<double, 3>& expression);
// The same with the note's own expression at t (0..1 of it).
void startPreviewOfNote (RollEditContext& context, const NoteData& note, double bendSemitones, double t);
void sendPreviewWheel (RollEditContext& context, double semitones);
// The note's own pan, slide and pressure at t (0..1 of it).
void sendPreviewNoteExpression (RollEditContext& context, int noteId, double t);
// The release of every main-road press: centre wheel and note-off of the
// sounding preview, then All Sound Off and All Notes Off.
void releasePreview (RollEditContext& context);
