#include "files/AuditionClipDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/NoteBounds.h"
#include "engine/OutsideText.h"
#include "engine/SafeMarkup.h"

namespace
{
const char* const auditionMessageType = "AUDITION_UPDATE";

// A note-on waiting for its end, in ticks.
struct PairedNote
{
    double onTick = 0.0;
    double endTick = 0.0;
    int noteNumber = 60;
    bool ended = false;
};

// Every event of every track in one list, by time; a stable sort keeps the
// order of equal times, track by track, as the file's reader left it.
std::vector<const juce::MidiMessage*> mergeTracks (const juce::MidiFile& file)
{
    std::vector<const juce::MidiMessage*> events;
    for (int t = 0; t < file.getNumTracks(); ++t)
        for (const auto* holder : *file.getTrack (t))
            events.push_back (&holder->message);

    std::stable_sort (events.begin(), events.end(),
                      [] (const juce::MidiMessage* a, const juce::MidiMessage* b)
                      { return a->getTimeStamp() < b->getTimeStamp(); });
    return events;
}

// A note-on is ended by the next note-off (or velocity-0 note-on) of the same
// channel and note, or by the next note-on there, which then starts a note of
// its own. One open slot per channel and note keeps this linear.
std::vector<PairedNote> pairNotes (const std::vector<const juce::MidiMessage*>& events)
{
    std::vector<PairedNote> paired;
    std::array<int, 16 * 128> open;
    open.fill (-1);

    for (const auto* message : events)
    {
        const bool on = message->isNoteOn();
        if (! on && ! message->isNoteOff())
            continue;

        // The file's reader copies data bytes as they come: a "note" above
        // 127 is a broken file, not a note.
        if (message->getNoteNumber() > 127)
            continue;

        const auto key = (size_t) ((message->getChannel() - 1) * 128 + message->getNoteNumber());
        if (auto& slot = open[key]; slot >= 0)
        {
            paired[(size_t) slot].endTick = message->getTimeStamp();
            paired[(size_t) slot].ended = true;
            slot = -1;
        }

        if (on)
        {
            open[key] = (int) paired.size();
            paired.push_back ({ message->getTimeStamp(), 0.0, message->getNoteNumber(), false });
        }
    }
    return paired;
}

std::vector<NoteData> makeNotes (const std::vector<PairedNote>& paired, std::size_t complete, double ticksPerQuarter)
{
    // A note is large: growing the list would move every note made so far.
    std::vector<NoteData> notes;
    notes.reserve (complete);
    for (const auto& p : paired)
    {
        if (! p.ended)
            continue;

        NoteData note;
        note.noteNumber = p.noteNumber;
        const double onBeat = p.onTick / ticksPerQuarter;
        note.startBeat = noteBounds::clampStart (onBeat);
        note.lengthBeats = p.endTick / ticksPerQuarter - onBeat;
        if (note.lengthBeats < AuditionClipDecoder::shortestLength)
            note.lengthBeats = AuditionClipDecoder::fallbackLength;
        note.lengthBeats = noteBounds::clampLength (note.lengthBeats, AuditionClipDecoder::shortestLength);
        notes.push_back (std::move (note));
    }
    return notes;
}
} // namespace

std::optional<AuditionClip> AuditionClipDecoder::decodeMessage (std::string_view text)
{
    // JSON text never holds a raw zero byte, and the framework's strings would
    // end there.
    if (text.empty() || text.size() > maxMessageBytes || text.find ('\0') != std::string_view::npos)
        return std::nullopt;

    const std::string joined = SafeMarkup::joinSurrogateEscapes (text);
    if (! isWellFormedUtf8 (joined) || exceedsParserLimits (joined))
        return std::nullopt;

    const auto root = juce::JSON::parse (documentFromOutside (joined));
    if (! root.isObject() || root.getProperty ("type", {}).toString() != auditionMessageType)
        return std::nullopt;

    const auto payload = root.getProperty ("payload", {});
    if (! payload.isObject())
        return std::nullopt;

    const auto data = payload.getProperty ("data", {}).toString();
    if (data.isEmpty())
        return std::nullopt;

    juce::MemoryOutputStream midiBytes;
    if (! juce::Base64::convertFromBase64 (midiBytes, data))
        return std::nullopt;

    AuditionClip clip;
    clip.notes = decodeMidiFile (midiBytes.getData(), midiBytes.getDataSize());
    if (clip.notes.empty())
        return std::nullopt;

    clip.name = payload.getProperty ("name", {}).toString();
    return clip;
}

std::vector<NoteData> AuditionClipDecoder::decodeMidiFile (const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    juce::MemoryInputStream stream (data, size, false);
    juce::MidiFile file;
    // The file's own pairing inserts into its lists and is quadratic: pairing
    // happens below, once, over all tracks.
    if (! file.readFrom (stream, false) || file.getNumTracks() == 0)
        return {};

    const auto timeFormat = file.getTimeFormat();
    const double ticksPerQuarter = timeFormat > 0 ? timeFormat : smpteTicksPerQuarter;

    const auto paired = pairNotes (mergeTracks (file));
    const auto complete = (std::size_t) std::count_if (paired.begin(), paired.end(),
                                                       [] (const PairedNote& p) { return p.ended; });
    if (complete > maxNotes)
        return {};

    return makeNotes (paired, complete, ticksPerQuarter);
}

bool AuditionClipDecoder::exceedsParserLimits (std::string_view json)
{
    // The framework's parser takes strings in single quotes too; a bracket or
    // digit inside either kind of string is no structure or number.
    int depth = 0;
    int digits = 0;
    char quote = 0;
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        const char c = json[i];
        if (quote != 0)
        {
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
            continue;
        }

        digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
        if (digits > maxNumberDigits)
            return true;

        if (c == '"' || c == '\'')
            quote = c;
        else if (c == '{' || c == '[')
        {
            if (++depth > maxJsonDepth)
                return true;
        }
        else if (c == '}' || c == ']')
            --depth;
    }
    return false;
}
