#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include <juce_audio_basics/juce_audio_basics.h>

#include "instruments/ChannelOnePool.h"
#include "instruments/EnvelopeSettings.h"
#include "instruments/MemberBendRanges.h"
#include "instruments/SvfFilter.h"

// What the built-in synthesizer and sampler share: their voices (0..13 for
// MIDI channels 2..15, one more for channel 16, the editor's previews), the
// channel-1 pool that plays the same 14 voices, the settings every voice
// takes alike (transposition, envelope, filter) and the smoothed output level.
//
// Setters may run on any thread; each writes the instrument's copy and every
// voice, all relaxed atomics, so the audio thread never takes a lock and never
// sees a torn value. The getters return the instrument's copy.
template <typename Voice>
class BuiltInInstrument
{
public:
    static constexpr int numMemberVoices = 14;

    BuiltInInstrument (const BuiltInInstrument&) = delete;
    BuiltInInstrument& operator= (const BuiltInInstrument&) = delete;

    // Silences every voice at once and sets the output rate. Not concurrent
    // with rendering (prepare-to-play, or an export around its render).
    void setSampleRate (double newRate) noexcept
    {
        sampleRate.store (newRate, std::memory_order_relaxed);
        forEachVoice ([newRate] (Voice& v) { v.reset (newRate); });
    }

    void setOctave (int octaves) noexcept
    {
        const int v = std::clamp (octaves, -3, 3);
        octave.store (v, std::memory_order_relaxed);
        forEachVoice ([v] (Voice& voice) { voice.setOctave (v); });
    }

    void setSemitones (int semis) noexcept
    {
        const int v = std::clamp (semis, -24, 24);
        semitones.store (v, std::memory_order_relaxed);
        forEachVoice ([v] (Voice& voice) { voice.setSemitones (v); });
    }

    void setLevelDb (float dB) noexcept
    {
        levelDb.store (dB, std::memory_order_relaxed);
        targetGain.store (gainForLevel (dB), std::memory_order_relaxed);
    }

    // A level read from a saved sketch: the next block starts at it rather
    // than gliding there from whatever played before.
    void restoreLevelDb (float dB) noexcept
    {
        setLevelDb (dB);
        gainJumpRequested.store (true, std::memory_order_release);
    }

    // The instrument keeps the value as given; the voices get it in range.
    void setAttack (double seconds) noexcept { setEnvelope (&EnvelopeSettings::setAttack, seconds, std::max (seconds, 0.0)); }
    void setHold (double seconds) noexcept { setEnvelope (&EnvelopeSettings::setHold, seconds, std::max (seconds, 0.0)); }
    void setDecay (double seconds) noexcept { setEnvelope (&EnvelopeSettings::setDecay, seconds, std::max (seconds, 0.0)); }
    void setSustain (double level) noexcept { setEnvelope (&EnvelopeSettings::setSustain, level, std::clamp (level, 0.0, 1.0)); }
    void setRelease (double seconds) noexcept { setEnvelope (&EnvelopeSettings::setRelease, seconds, std::max (seconds, 0.0)); }

    void setFilterEnabled (bool on) noexcept { setFilter (filterEnabled, &SvfFilter::setEnabled, on); }
    void setFilterType (int type) noexcept { setFilter (filterType, &SvfFilter::setType, type); }
    void setCutoff (double hz) noexcept { setFilter (cutoff, &SvfFilter::setCutoff, std::clamp (hz, 20.0, 20000.0)); }
    void setResonance (double amount) noexcept { setFilter (resonance, &SvfFilter::setResonance, std::clamp (amount, 0.0, 1.0)); }

    int getOctave() const noexcept { return octave.load (std::memory_order_relaxed); }
    int getSemitones() const noexcept { return semitones.load (std::memory_order_relaxed); }
    float getLevelDb() const noexcept { return levelDb.load (std::memory_order_relaxed); }
    float getTargetGain() const noexcept { return targetGain.load (std::memory_order_relaxed); }
    double getAttack() const noexcept { return envelope.getAttack(); }
    double getHold() const noexcept { return envelope.getHold(); }
    double getDecay() const noexcept { return envelope.getDecay(); }
    double getSustain() const noexcept { return envelope.getSustain(); }
    double getRelease() const noexcept { return envelope.getRelease(); }
    bool isFilterEnabled() const noexcept { return filterEnabled.load (std::memory_order_relaxed); }
    int getFilterType() const noexcept { return filterType.load (std::memory_order_relaxed); }
    double getCutoff() const noexcept { return cutoff.load (std::memory_order_relaxed); }
    double getResonance() const noexcept { return resonance.load (std::memory_order_relaxed); }
    double getSampleRate() const noexcept { return sampleRate.load (std::memory_order_relaxed); }

    // Voices 0..13 for channels 2..15; index 14 is the channel-16 voice.
    const Voice& getVoice (int index) const noexcept
    {
        return (index >= 0 && index < numMemberVoices) ? voices[(size_t) index] : extraVoice;
    }

protected:
    BuiltInInstrument (float initialLevelDb, double initialSustain) noexcept
        : levelDb (initialLevelDb),
          targetGain (gainForLevel (initialLevelDb)),
          currentGain (gainForLevel (initialLevelDb)),
          envelope (initialSustain)
    {
        forEachVoice ([this] (Voice& v)
        {
            auto& f = v.getFilter();
            f.setEnabled (true);
            f.setType (1);
            f.setCutoff (20000.0);
            f.setResonance (0.0);
            f.setDrive (0.0);
            v.reset (sampleRate.load());
        });
    }

    ~BuiltInInstrument() = default;

    template <typename Fn>
    void forEachVoice (Fn&& fn) noexcept
    {
        for (auto& v : voices)
            fn (v);
        fn (extraVoice);
    }

    // The voice a member channel (2..16) drives; null for any other channel.
    Voice* voiceForChannel (int channel) noexcept
    {
        if (channel >= 2 && channel <= 15)
            return &voices[(size_t) (channel - 2)];
        return channel == 16 ? &extraVoice : nullptr;
    }

    // A member channel's bend in semitones, at the range its sender
    // announced for it (48 when none was).
    double memberChannelBend (const juce::MidiMessage& m) noexcept
    {
        const int channel = m.getChannel();
        heard->setBend (channel, m.getPitchWheelValue());
        bentBy[(size_t) (channel - 2)] = heard;
        return heard->bendOf (channel);
    }

    // A member channel's controller: RPN 0 sets the channel's bend range,
    // which a note its sender bent there takes at once. True when it was one.
    bool applyMemberBendRange (Voice& voice, const juce::MidiMessage& m) noexcept
    {
        const int channel = m.getChannel();
        if (! heard->applyController (channel, m.getControllerNumber(), m.getControllerValue()))
            return false;
        if (bentBy[(size_t) (channel - 2)] == heard && ! servesChannelOne (channel - 2))
            voice.setBend (heard->bendOf (channel));
        return true;
    }

    // Renders the buffer's two channels range by range, applying each MIDI
    // event at its sample position in between: the sketch's (`midi`) and
    // the outside input's (`outside`, may be null), the sketch's first at
    // equal positions. renderVoice (voice, left, right, count) adds one
    // active voice's sound; applyMessage takes a channel message.
    template <typename RenderVoice, typename ApplyMessage>
    void renderSplitAtEvents (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                              const juce::MidiBuffer* outside, RenderVoice&& renderVoice,
                              ApplyMessage&& applyMessage) noexcept
    {
        const int numSamples = buffer.getNumSamples();
        auto renderRange = [&] (int start, int end)
        {
            float* left = buffer.getWritePointer (0) + start;
            float* right = buffer.getWritePointer (1) + start;
            forEachVoice ([&] (Voice& v)
            {
                if (v.isActive())
                    renderVoice (v, left, right, end - start);
            });
        };

        auto own = midi.cbegin();
        const auto ownEnd = midi.cend();
        auto other = outside != nullptr ? outside->cbegin() : ownEnd;
        const auto otherEnd = outside != nullptr ? outside->cend() : ownEnd;
        int done = 0;
        while (own != ownEnd || other != otherEnd)
        {
            const bool fromSketch = other == otherEnd
                                    || (own != ownEnd && (*own).samplePosition <= (*other).samplePosition);
            const auto metadata = fromSketch ? *own++ : *other++;
            // Each sender's bend ranges are its own: a controller's zone
            // message does not undo what the sketch announced.
            heard = fromSketch ? &sketchRanges : &outsideRanges;
            const int upTo = std::clamp (metadata.samplePosition, done, numSamples);
            if (upTo > done)
            {
                renderRange (done, upTo);
                done = upTo;
            }
            // System messages are skipped before a message object is made: a
            // long SysEx would otherwise allocate on the audio thread.
            if (metadata.numBytes > 0 && metadata.data[0] < 0xf0)
                applyMessage (metadata.getMessage());
        }

        if (done < numSamples)
            renderRange (done, numSamples);
    }

    // Channel 1: the pool hands each note a free voice (or takes one over)
    // and bends all of its notes together. noteOn (voice, message) starts it.
    template <typename NoteOn>
    void applyChannelOne (const juce::MidiMessage& m, NoteOn&& noteOn) noexcept
    {
        if (m.isNoteOn())
        {
            const int v = pool.chooseVoice ([this] (int k) { return voices[(size_t) k].isActive(); });
            auto& voice = voices[(size_t) v];
            noteOn (voice, m);
            voice.setBend (pool.getBend());
            pool.assign (v, m.getNoteNumber());
        }
        else if (m.isNoteOff())
        {
            for (int k = 0; k < numMemberVoices; ++k)
            {
                // A slot whose voice has already finished keeps its note.
                if (pool.noteAt (k) == m.getNoteNumber() && voices[(size_t) k].isActive())
                {
                    voices[(size_t) k].startRelease();
                    pool.clear (k);
                }
            }
        }
        else if (m.isPitchWheel())
        {
            const double bend = pool.applyPitchBend (m.getPitchWheelValue());
            for (int k = 0; k < numMemberVoices; ++k)
                if (pool.noteAt (k) >= 0)
                    voices[(size_t) k].setBend (bend);
        }
        else if (m.isController())
        {
            if (m.getControllerNumber() == 123)
            {
                releaseChannelOneNotes();
                return;
            }
            pool.applyController (m.getControllerNumber(), m.getControllerValue());
            heard->applyController (1, m.getControllerNumber(), m.getControllerValue());
        }
    }

    // The target is read once per block; the smoothed gain glides toward it
    // so a level change never jumps. shape limits each scaled sample.
    template <typename Shape>
    void applyOutputGain (juce::AudioBuffer<float>& buffer, Shape&& shape) noexcept
    {
        constexpr float gainSmoothing = 0.00499999523f; // 1 - 0.995 in single precision
        const bool jump = gainJumpRequested.exchange (false, std::memory_order_acquire);
        const float target = targetGain.load (std::memory_order_relaxed);
        float* left = buffer.getWritePointer (0);
        float* right = buffer.getWritePointer (1);
        float gain = jump ? target : currentGain;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            gain += (target - gain) * gainSmoothing;
            left[i] = shape (left[i] * gain);
            right[i] = shape (right[i] * gain);
        }

        currentGain = gain;
    }

    std::array<Voice, numMemberVoices> voices;
    Voice extraVoice;

private:
    static float gainForLevel (float dB) noexcept
    {
        return dB <= -59.0f ? 0.0f : std::pow (10.0f, dB / 20.0f);
    }

    void setEnvelope (void (EnvelopeSettings::*set) (double) noexcept, double given, double inRange) noexcept
    {
        (envelope.*set) (given);
        forEachVoice ([set, inRange] (Voice& v) { (v.getEnvelopeSettings().*set) (inRange); });
    }

    template <typename T>
    void setFilter (std::atomic<T>& copy, void (SvfFilter::*set) (T) noexcept, T value) noexcept
    {
        copy.store (value, std::memory_order_relaxed);
        forEachVoice ([set, value] (Voice& v) { (v.getFilter().*set) (value); });
    }

    // The member voices also play channel 1's notes; such a voice follows
    // channel 1's bend, not its member channel's.
    bool servesChannelOne (int voiceIndex) const noexcept
    {
        return voiceIndex >= 0 && voiceIndex < numMemberVoices && pool.noteAt (voiceIndex) >= 0;
    }

    void releaseChannelOneNotes() noexcept
    {
        for (int k = 0; k < numMemberVoices; ++k)
        {
            if (pool.noteAt (k) >= 0)
            {
                voices[(size_t) k].startRelease();
                pool.clear (k);
            }
        }
    }

    std::atomic<double> sampleRate { 44100.0 }; // read by the pages
    std::atomic<int> octave { 0 };
    std::atomic<int> semitones { 0 };
    std::atomic<float> levelDb;
    std::atomic<float> targetGain;
    float currentGain;
    std::atomic<bool> gainJumpRequested { false };
    EnvelopeSettings envelope;
    std::atomic<bool> filterEnabled { true };
    std::atomic<int> filterType { 1 };
    std::atomic<double> cutoff { 20000.0 };
    std::atomic<double> resonance { 0.0 };
    ChannelOnePool pool;
    MemberBendRanges sketchRanges;
    MemberBendRanges outsideRanges;
    // The sender of the message being applied, and of each member
    // channel's (2..16) last bend.
    MemberBendRanges* heard = &sketchRanges;
    std::array<const MemberBendRanges*, 15> bentBy {};
};
