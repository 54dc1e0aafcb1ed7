#include <benchmark/benchmark.h>

#include <string>

#include <juce_audio_basics/juce_audio_basics.h>

#include "files/AuditionClipDecoder.h"

// The largest clip the audition server takes: 10,000 sixteenth notes in one
// track at 480 ticks per quarter note, as an "AUDITION_UPDATE" message.
static std::string largestAuditionMessage()
{
    juce::MidiMessageSequence track;
    for (int i = 0; i < (int) AuditionClipDecoder::maxNotes; ++i)
    {
        track.addEvent (juce::MidiMessage::noteOn (1, 36 + i % 60, (juce::uint8) 100).withTimeStamp (i * 120.0));
        track.addEvent (juce::MidiMessage::noteOff (1, 36 + i % 60).withTimeStamp (i * 120.0 + 100.0));
    }
    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    file.addTrack (track);
    juce::MemoryOutputStream bytes;
    file.writeTo (bytes);

    return "{\"type\":\"AUDITION_UPDATE\",\"payload\":{\"data\":\""
         + juce::Base64::toBase64 (bytes.getData(), bytes.getDataSize()).toStdString()
         + "\",\"name\":\"bench\"}}";
}

// JSON, Base64, the file's reader and the note pairing, as the server runs
// them for each message.
static void BM_DecodeLargestAuditionClip (benchmark::State& state)
{
    const auto text = largestAuditionMessage();
    for (auto _ : state)
    {
        auto clip = AuditionClipDecoder::decodeMessage (text);
        benchmark::DoNotOptimize (clip);
    }
    state.SetLabel (std::to_string (text.size()) + " bytes");
}
BENCHMARK (BM_DecodeLargestAuditionClip)->Unit (benchmark::kMillisecond);
