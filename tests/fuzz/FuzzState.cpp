// A saved state from anywhere: loading it never hangs or crashes, saving what
// was loaded works, a second load and save gives the same bytes, and the
// loaded sketch plays.
#include <algorithm>
#include <string>

#include <juce_audio_processors/juce_audio_processors.h>

#include "FuzzSupport.h"
#include "engine/OutsideText.h"
#include "engine/NoteXml.h"
#include "engine/StateBinary.h"
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
constexpr int blockSize = 256;

NoctavelleAudioProcessor& processor()
{
    static auto* p = [] {
        FuzzEnvironment::get();
        auto* created = new NoctavelleAudioProcessor();
        created->prepareToPlay (48000.0, blockSize);
        return created;
    }();
    return *p;
}

std::string textOf (const std::vector<NoteData>& notes)
{
    std::string text;
    writeNotesText (notes, text);
    return text;
}

// A state the own reader takes reads, whole, through the framework's reader
// to the same notes: the notes are cut out of the right place and read alike.
void compareWithFrameworkReader (const uint8_t* data, size_t size)
{
    const auto state = readStateBinary (data, (int) size);
    if (! state)
        return;

    const auto* framed = reinterpret_cast<const char*> (data) + 8;
    auto length = std::min (size - 8, (size_t) juce::ByteOrder::littleEndianInt (data + 4));
    // Zeros after the text are the terminator and a host's padding; a zero
    // inside it is a stray byte, which, like any other, costs its character.
    while (length > 0 && framed[length - 1] == 0)
        --length;
    std::string converted;
    const auto text = utf8FromOutside ({ framed, length }, converted);
    const auto whole = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
    if (whole == nullptr)
        fuzzFailure ("the framework's reader refuses a state the own reader takes");

    const juce::XmlElement* notes = nullptr;
    for (const auto* child : whole->getChildIterator())
        if (child->getTagName() == "Notes" && notes == nullptr)
            notes = child;
    if ((notes != nullptr) != state->notes.has_value())
        fuzzFailure ("the readers disagree on whether there are notes");
    if (notes == nullptr)
        return;

    const auto reference = readNotesXml (*notes);
    std::vector<NoteData> own;
    for (const auto& note : *state->notes)
        own.push_back (*note);
    if (! reference || textOf (*reference) != textOf (own))
        fuzzFailure ("the readers read different notes");
}

juce::MemoryBlock save (NoctavelleAudioProcessor& p)
{
    juce::MemoryBlock bytes;
    p.getStateInformation (bytes);
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = processor();
    compareWithFrameworkReader (data, size);
    p.setStateInformation (data, (int) size);
    FuzzEnvironment::runPostedMessages();

    const auto first = save (p);
    p.setStateInformation (first.getData(), (int) first.getSize());
    FuzzEnvironment::runPostedMessages();
    const auto second = save (p);
    if (first != second)
        fuzzFailure ("save, load, save changed the state");

    p.togglePlayback (0.0);
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
    {
        audio.clear();
        midi.clear();
        p.processBlock (audio, midi);
    }
    p.stopPlayback();
    return 0;
}
