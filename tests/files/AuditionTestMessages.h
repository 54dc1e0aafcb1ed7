#pragma once

#include <string>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

// Messages as another program would send them to the audition server.
namespace auditionTest
{
// One event of a test file: a note-on (velocity 0 when `velocity` is 0) or a note-off.
struct Event
{
    double tick;
    bool on;
    int note = 60;
    int channel = 1;
    int velocity = 100;
};

using Track = std::vector<Event>;

// timeFormat above 0: ticks per quarter note; 0: 25 frames per second, 40 ticks a frame (SMPTE).
inline std::string midiFile (int timeFormat, const std::vector<Track>& tracks)
{
    juce::MidiFile file;
    if (timeFormat > 0)
        file.setTicksPerQuarterNote (timeFormat);
    else
        file.setSmpteTimeFormat (25, 40);

    for (const auto& track : tracks)
    {
        juce::MidiMessageSequence sequence;
        for (const auto& e : track)
        {
            auto message = e.on ? juce::MidiMessage::noteOn (e.channel, e.note, (juce::uint8) e.velocity)
                                : juce::MidiMessage::noteOff (e.channel, e.note);
            sequence.addEvent (message.withTimeStamp (e.tick));
        }
        file.addTrack (sequence);
    }

    juce::MemoryOutputStream out;
    file.writeTo (out);
    return { static_cast<const char*> (out.getData()), out.getDataSize() };
}

// A file of `count` notes in a row, a sixteenth note each, at 480 ticks per quarter note.
inline std::string manyNotes (int count)
{
    Track track;
    for (int i = 0; i < count; ++i)
    {
        track.push_back ({ i * 120.0, true, 36 + i % 60 });
        track.push_back ({ i * 120.0 + 100.0, false, 36 + i % 60 });
    }
    return midiFile (480, { track });
}

inline std::string base64 (const std::string& bytes)
{
    return juce::Base64::toBase64 (bytes.data(), bytes.size()).toStdString();
}

inline std::string message (const std::string& base64Data, const std::string& name = "clip",
                            const std::string& type = "AUDITION_UPDATE")
{
    return "{\"type\":\"" + type + "\",\"payload\":{\"data\":\"" + base64Data + "\",\"name\":\"" + name + "\"}}";
}

// One note 60 from tick 0 to 240 at 480 ticks per quarter note: start 0, length 0.5.
inline std::string oneNoteMessage (const std::string& name = "clip")
{
    return message (base64 (midiFile (480, { { { 0, true }, { 240, false } } })), name);
}
} // namespace auditionTest
