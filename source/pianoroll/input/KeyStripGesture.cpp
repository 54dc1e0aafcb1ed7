/*
 * Plays preview notes on channel 16 from the key strip at the roll's left (x under 40, y from 70).
 * Press sounds the pitch under the pointer, and drag switches notes only when the pitch changes.
 * Release ends the last pitch. model.overlays.keyStripNote holds the sounding pitch between calls.
 */
#include "pianoroll/input/KeyStripGesture.h"

namespace
{
constexpr int previewChannel = 16;

void send (RollEditContext& context, const juce::MidiMessage& message)
{
    context.services->sendPreview (message);
}

void sound (RollEditContext& context, int pitch)
{
    auto& sounding = context.model.overlays.keyStripNote;
    // Only one preview note sounds at once; pressing the same pitch again sends a new note-on
    // without a note-off first.
    if (sounding >= 0 && sounding != pitch)
        send (context, juce::MidiMessage::noteOff (previewChannel, sounding, (juce::uint8) 0));
    sounding = pitch;
    // The pitch wheel is centred (8192) before each note, so the preview is not bent.
    send (context, juce::MidiMessage::pitchWheel (previewChannel, 8192));
    send (context, juce::MidiMessage::noteOn (previewChannel, pitch, (juce::uint8) 100));
}

bool canSound (const RollEditContext& context)
{
    return context.services != nullptr && context.services->canPreview();
}
} // namespace

RollPress KeyStripGesture::press (RollEditContext& context, const RollPointer& pointer) const
{
    const auto& at = pointer.position;
    if (at.x >= 40.0f || at.y < 70.0f)
        return RollPress::passedOn;
    // Without preview, the press is still taken so nothing beneath it receives it.
    if (! canSound (context))
        return RollPress::taken;
    sound (context, context.geometry.yToPitch (at.y));
    return RollPress::takenAndRepaint;
}

void KeyStripGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    if (! canSound (context) || pointer.position.x >= 40.0f)
        return;
    const auto pitch = context.geometry.yToPitch (pointer.position.y);
    if (pitch != context.model.overlays.keyStripNote)
        sound (context, pitch);
}

void KeyStripGesture::release (RollEditContext& context, const RollPointer&) const
{
    if (canSound (context))
        send (context, juce::MidiMessage::noteOff (previewChannel, context.model.overlays.keyStripNote, (juce::uint8) 0));
}
