// Note elements from anywhere: the state's own notes reader and the
// framework's reader agree on every element both take, what is read writes
// back as text that reads to the same notes again, and the writer's text is
// always taken by the own reader.
#include "FuzzSupport.h"
#include "engine/NoteXml.h"
#include "engine/NotesTextReader.h"
#include "engine/SafeMarkup.h"

namespace
{
std::vector<NoteData> plain (const LoadedNoteList& notes)
{
    std::vector<NoteData> list;
    for (const auto& note : notes)
        list.push_back (*note);
    return list;
}

std::string textOf (const std::vector<NoteData>& notes)
{
    std::string text;
    writeNotesText (notes, text);
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzEnvironment::get();
    const auto* text = reinterpret_cast<const char*> (data);
    if (! SafeMarkup::isSafeXml (text, size, 1 << 20))
        return 0;

    // What a saved state hands the own reader: one screened element.
    const auto own = NotesTextReader::read (text, size);
    const auto xml = juce::parseXML (juce::String::fromUTF8 (text, (int) size));
    const auto reference = xml != nullptr ? readNotesXml (*xml) : std::nullopt;
    if (own && ! reference)
        fuzzFailure ("the own reader takes notes the framework's reader refuses");
    if (! own)
        return 0;

    const auto notes = plain (*own);
    const auto written = textOf (notes);
    if (written != textOf (*reference))
        fuzzFailure ("the two readers read different notes");

    const auto again = NotesTextReader::read (written.data(), written.size());
    if (! again)
        fuzzFailure ("written notes do not read back");
    if (textOf (plain (*again)) != written)
        fuzzFailure ("notes change on a second round trip");
    return 0;
}
