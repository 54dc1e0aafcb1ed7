#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/NoteBounds.h"
#include "files/AuditionClipDecoder.h"
#include "files/AuditionTestMessages.h"
#include "files/MidiFileImport.h"
#include "files/MpeNotesFile.h"
#include "plugin/NoctavelleAudioProcessor.h"

// Every reader of outside notes holds them to the same bounds: a few bytes of
// a file, a clip or a saved state must not make a note that starts past the
// end of the roll, lasts longer than longestLength, ends at infinity or bends
// by more than widestPitchOffset.
namespace
{
// The longest a Standard MIDI File can say in one step, at 1 tick a quarter note.
constexpr double longestDelta = (1 << 28) - 1;

std::string longNoteFile()
{
    using namespace auditionTest;
    return midiFile (1, { { { 0, true, 60 }, { longestDelta, false, 60 },
                            { longestDelta * 2, true, 62 }, { longestDelta * 2 + 1, false, 62 } } });
}

std::string hugeNumbersMpe()
{
    const std::string pp = R"("pitchPoints": [{"time": 0, "pitchOffset": 1e38, "handleInX": 0, "handleInY": -1e300,
                              "handleOutX": 0, "handleOutY": 5e307}, {"time": 1, "pitchOffset": -3e38}])";
    return R"({"notes": [{"noteNumber": 60, "startBeat": 1.7e308, "lengthBeats": 1.7e308, )" + pp + "},"
           R"({"noteNumber": 61, "startBeat": 1e300, "lengthBeats": 4.9e-324},)"
           R"({"noteNumber": 62, "startBeat": -1e300, "lengthBeats": 268435455}]})";
}

std::vector<NoteData> stateNotes()
{
    const std::string text =
        R"(<?xml version="1.0" encoding="UTF-8"?> <Noctavelle><Notes>)"
        R"(<Note nn="60" start="1.7e308" len="1.7e308"><PP t="0" p="1e38" hiy="-1e300" hoy="5e307"/><PP t="1" p="-3e38"/></Note>)"
        R"(<Note nn="61" start="1e300" len="4.9e-324"/>)"
        R"(<Note nn="62" start="-1e300" len="268435455"/>)"
        R"(</Notes></Noctavelle>)";
    juce::MemoryOutputStream block;
    block.write ("VC2!", 4);
    block.writeInt ((int) text.size());
    block.write (text.data(), text.size());
    block.writeByte (0);

    NoctavelleAudioProcessor processor;
    processor.setStateInformation (block.getData(), (int) block.getDataSize());
    return processor.noteStore.copyNotes();
}

void expectWithinBounds (const std::vector<NoteData>& notes, const char* reader)
{
    for (const auto& n : notes)
    {
        EXPECT_TRUE (n.startBeat >= 0.0 && n.startBeat <= noteBounds::latestStart) << reader << " " << n.startBeat;
        EXPECT_TRUE (n.lengthBeats >= 0.0 && n.lengthBeats <= noteBounds::longestLength) << reader << " " << n.lengthBeats;
        EXPECT_TRUE (std::isfinite (n.startBeat + n.lengthBeats)) << reader;
        for (const auto& p : n.pitchPoints)
            for (const double v : { p.v, p.hiy, p.hoy })
                EXPECT_LE (std::abs (v), noteBounds::widestPitchOffset) << reader;
    }
}
} // namespace

TEST (NoteBounds, EveryReaderClampsHugeAndTinyNumbersToTheSameRange)
{
    const auto mpe = hugeNumbersMpe();
    const auto midi = longNoteFile();
    const auto message = auditionTest::message (auditionTest::base64 (midi));
    ASSERT_LT (message.size(), 200u) << "a small clip says all this";

    struct Reader
    {
        const char* name;
        std::function<std::vector<NoteData>()> read;
        size_t expected;
    };
    const std::vector<Reader> readers {
        { ".mpe", [&] { return MpeNotesFile::readText (mpe.data(), mpe.size()).notes; }, 3 },
        { "saved state", stateNotes, 3 },
        { "MIDI import", [&] { return MidiFileImport::read (midi.data(), midi.size()).notes; }, 2 },
        { "audition clip", [&] { return AuditionClipDecoder::decodeMessage (message)->notes; }, 2 },
    };

    for (const auto& r : readers)
    {
        const auto notes = r.read();
        ASSERT_EQ (notes.size(), r.expected) << r.name;
        expectWithinBounds (notes, r.name);
        // Clamped, not dropped: the long note keeps the longest length, the
        // far one starts at the end of the roll.
        EXPECT_EQ (notes[0].lengthBeats, noteBounds::longestLength) << r.name;
        EXPECT_EQ (notes[1].startBeat, noteBounds::latestStart) << r.name;
    }

    // The pitch curve keeps its shape within the widest bend.
    const auto fromMpe = MpeNotesFile::readText (mpe.data(), mpe.size()).notes;
    ASSERT_EQ (fromMpe[0].pitchPoints.size(), 2u);
    EXPECT_EQ (fromMpe[0].pitchPoints[0].v, noteBounds::widestPitchOffset);
    EXPECT_EQ (fromMpe[0].pitchPoints[1].v, -noteBounds::widestPitchOffset);
    EXPECT_EQ (stateNotes()[0].pitchPoints[1].v, -noteBounds::widestPitchOffset);
}
