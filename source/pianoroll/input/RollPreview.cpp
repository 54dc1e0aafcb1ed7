/*
 * Sounds the note a press is editing, one note at a time on a fixed channel. startPreview ends any
 * earlier preview note, then sends wheel, expression and the new note-on, and records the pitch in
 * the model's overlays. sendPreviewWheel and sendPreviewNoteExpression reshape that note during a
 * drag, and releasePreview centres the wheel, silences the channel and clears the overlay fields.
 * Each public entry tests isBound before sending, so an unbound roll only has its overlay state
 * reset.
 */
#include "pianoroll/input/RollPreview.h"

#include <cmath>

#include "pianoroll/input/RollEditHelpers.h"

namespace
{
// juce::MidiMessage channel numbers run 1..16, so this is the last MIDI channel.
constexpr int previewChannel = 16;

// send dereferences services without a check, so every caller tests this first.
bool isBound (const RollEditContext& context)
{
    return context.services != nullptr && context.services->canPreview();
}

void send (RollEditContext& context, const juce::MidiMessage& message)
{
    context.services->sendPreview (message);
}

// Maps 0..1 to a 7-bit controller with rounding and clamping: 0.5 gives round(63.5) = 64, and
// anything outside 0..1 pins to 0 or 127.
int toController (double value)
{
    return juce::jlimit (0, 127, (int) std::round (value * 127.0));
}

void sendExpression (RollEditContext& context, double pressure, double slide, double pan)
{
    send (context, juce::MidiMessage::controllerEvent (previewChannel, 10, toController (pan)));
    send (context, juce::MidiMessage::controllerEvent (previewChannel, 74, toController (slide)));
    send (context, juce::MidiMessage::channelPressureChange (previewChannel, toController (pressure)));
}
} // namespace

// 8192 is the wheel's centre and 8192 counts span 48 semitones: +12 gives 8192 + 2048 = 10240, and
// -48 gives 0.
int previewWheelFor (double semitones) noexcept
{
    return juce::jlimit (0, 16383, 8192 + (int) std::round (semitones * 8192.0 / 48.0));
}

void startPreview (RollEditContext& context, int pitch, int velocity, double bendSemitones,
                   const std::array<double, 3>& expression)
{
    if (! isBound (context))
        return;
    auto& overlays = context.model.overlays;
    // Ending the earlier note first keeps a single preview note sounding.
    if (overlays.previewNote >= 0)
        send (context, juce::MidiMessage::noteOff (previewChannel, overlays.previewNote, (juce::uint8) 0));
    overlays.previewNote = pitch;
    // Wheel and expression go out before the note-on, so the note starts already bent and shaped.
    send (context, juce::MidiMessage::pitchWheel (previewChannel, previewWheelFor (bendSemitones)));
    sendExpression (context, expression[0], expression[1], expression[2]);
    send (context, juce::MidiMessage::noteOn (previewChannel, pitch, (juce::uint8) velocity));
}

void startPreviewOfNote (RollEditContext& context, const NoteData& note, double bendSemitones, double t)
{
    // For example, t = 0.5 on a note at beat 4 lasting 2 beats reads expression at beat 5.
    const auto beat = note.startBeat + note.lengthBeats * t;
    startPreview (context, note.noteNumber, 80, bendSemitones, { note.pressureAt (beat), note.slideAt (beat), note.panAt (beat) });
}

void sendPreviewWheel (RollEditContext& context, double semitones)
{
    // With no sounding preview note, the wheel is left alone.
    if (isBound (context) && context.model.overlays.previewNote >= 0)
        send (context, juce::MidiMessage::pitchWheel (previewChannel, previewWheelFor (semitones)));
}

void sendPreviewNoteExpression (RollEditContext& context, int noteId, double t)
{
    const auto* note = findRollNote (context.notes, noteId);
    if (! isBound (context) || note == nullptr)
        return;
    const auto beat = note->startBeat + note->lengthBeats * t;
    sendExpression (context, note->pressureAt (beat), note->slideAt (beat), note->panAt (beat));
}

void releasePreview (RollEditContext& context)
{
    auto& overlays = context.model.overlays;
    if (isBound (context))
    {
        if (overlays.previewNote >= 0)
        {
            send (context, juce::MidiMessage::pitchWheel (previewChannel, 8192));
            send (context, juce::MidiMessage::noteOff (previewChannel, overlays.previewNote, (juce::uint8) 0));
        }
        send (context, juce::MidiMessage::allSoundOff (previewChannel));
        send (context, juce::MidiMessage::allNotesOff (previewChannel));
    }
    // Cleared even when unbound, so no stale preview survives a release.
    overlays.previewNote = -1;
    overlays.previewPitch = -1;
}
