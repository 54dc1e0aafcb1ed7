/*
 * GUI tests that drive the editor's synth and sampler pages with a simulated desktop mouse and
 * check the engine values that each click, drag, wheel step or file load leaves behind. OpenPages
 * builds a processor, its editor and a DesktopMouse; its helpers turn page coordinates into editor
 * coordinates before pressing. Most tests follow the same order: pick synth or sampler through
 * builtInIsSampler, open the sound page, paint once so the page's hit areas are laid out, act,
 * then read the engine. File helpers write sine WAVs, find a WAV's data offset and make a fake
 * RIFF file, and playedHz renders a note and measures its pitch by zero crossings. GestureLog
 * records what a host would see of one mapped parameter slot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <juce_audio_formats/juce_audio_formats.h>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "gui/DesktopMouse.h"
#include "gui/RepaintCounter.h"
#include "gui/WaitFor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "gui/instruments/InstrumentGraphs.h"
#include "gui/instruments/SynthDisplays.h"
#include "settings/AppSettings.h"
#include "instruments/SampleFileLoader.h"
#include "support/SanitizerSlowdown.h"
#include "support/CutShortFile.h"
#include "support/LeasedFile.h"
#include "support/StalledShare.h"
#include "support/StuckPipe.h"
#include "support/ToneFile.h"

namespace
{
// Owns one processor with its editor sized 1200 by 800 and a mouse that sends events to that
// editor; one instance per test.
struct OpenPages
{
    OpenPages()
    {
        // Both settings are switched off before the editor is constructed, so the editor already
        // sees them off when it is built.
        getAppSettings().showModeOnboarding = false;
        getAppSettings().showSynthQuickStart = false;
        editor = std::make_unique<NoctavelleAudioProcessorEditor> (processor);
        editor->setSize (1200, 800);
        // Made after setSize so the mouse works on an editor that already has its final size.
        mouse = std::make_unique<DesktopMouse> (*editor);
    }

    // Tears down the mouse before the editor it points at, and both before the processor member,
    // which is destroyed last.
    ~OpenPages()
    {
        mouse.reset();
        editor.reset();
    }

    // Clicks the middle of a child component, whatever its nesting depth.
    void clickCentre (juce::Component& c)
    {
        // The component's bounds are in its parent's space, so they are mapped from the parent
        // into the editor before the centre is taken.
        const auto centre = editor->getLocalArea (c.getParentComponent(), c.getBounds()).getCentre().toFloat();
        mouse->pause();
        mouse->click (centre.x, centre.y);
    }

    // A point of a page, in the editor's coordinates.
    juce::Point<float> inEditor (juce::Component& page, juce::Point<float> p)
    {
        // Maps from the page's own space to the editor's, which is the space the mouse clicks in.
        return editor->getLocalPoint (&page, p);
    }

    // One press, a single move and a release; a positive up drags toward the top, and a negative
    // one drags down by that many pixels.
    void dragVertically (juce::Component& page, juce::Point<float> from, float up)
    {
        const auto p = inEditor (page, from);
        mouse->pause();
        mouse->press (p.x, p.y);
        mouse->move (p.x, p.y - up);
        mouse->release (p.x, p.y - up);
    }

    // The same header button toggles between the piano roll and the sound page, so this expects
    // the piano roll to be showing. A failed ASSERT here only returns from this helper, not from
    // the test.
    void openSoundPage()
    {
        clickCentre (editor->synthTabButton);
        ASSERT_EQ (editor->activeTab, NoctavelleAudioProcessorEditor::soundSourceTab);
    }

    // Declared first, so it is constructed before the editor that is given it and destroyed after
    // it.
    NoctavelleAudioProcessor processor;
    std::unique_ptr<NoctavelleAudioProcessorEditor> editor;
    std::unique_ptr<DesktopMouse> mouse;
};

// Renders the component once into a throwaway image. The tests call it before they read hit areas
// such as samplerTabBounds or markerBounds, and they expect those values to be current after a
// paint.
void paintOnce (juce::Component& c)
{
    c.createComponentSnapshot (c.getLocalBounds());
}

// Writes a 16-bit WAV at 44.1 kHz with every channel holding the same sine at amplitude 0.5; for
// example, 1 second gives 44100 frames per channel.
juce::File writeSineWav (const juce::String& name, double hz, double seconds, int channels = 1)
{
    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
    // A juce::FileOutputStream writes after any existing content, so the old file is deleted first
    // to make the WAV start at byte 0.
    file.deleteFile();
    const int length = (int) (44100.0 * seconds);
    juce::AudioBuffer<float> buffer (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / 44100.0));
    juce::WavAudioFormat wav;
    // The writer takes over the output stream; the unique_ptr destroys it when the function
    // returns, and that is when the finished WAV is flushed to disk.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 44100.0,
                                                                         (unsigned int) channels, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, length);
    return file;
}

// Where a WAV's sound begins: just past its "data" chunk's header.
int wavDataStart (const juce::File& wav)
{
    // Walks the RIFF chunks that follow the 12-byte RIFF/WAVE header. Each chunk has a 4-byte id,
    // a little-endian 4-byte size and a body padded to an even length. For instance, a 16-byte
    // "fmt " chunk at offset 12 puts the next chunk at 36, and if that chunk is "data" the result
    // is 44. The result is 0 when no data chunk is found.
    juce::MemoryBlock bytes;
    wav.loadFileAsData (bytes);
    for (size_t at = 12; at + 8 <= bytes.getSize(); )
    {
        const auto* chunk = static_cast<const char*> (bytes.getData()) + at;
        const auto size = (size_t) juce::ByteOrder::littleEndianInt (chunk + 4);
        if (std::memcmp (chunk, "data", 4) == 0)
            return (int) at + 8;
        // An odd-sized chunk is followed by one padding byte, so a chunk of size 5 moves the
        // offset on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return 0;
}

// Starts with the four bytes "RIFF" so it looks like a RIFF file at first, but everything after
// them is text.
juce::File writeDamagedWav()
{
    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("damaged.wav");
    file.replaceWithText ("RIFF this is not audio at all");
    return file;
}

// The dominant frequency of a rendered block, by counting rising zero crossings.
double measuredHz (const juce::AudioBuffer<float>& buffer, int from)
{
    // Counts upward crossings of zero in channel 0 from sample from onward, then divides by the
    // time those samples span. For example, a 440 Hz tone over 8192 − 2048 = 6144 samples gives 61
    // crossings, and 61 × 44100 / 6144 ≈ 437.9 Hz.
    int crossings = 0;
    const float* d = buffer.getReadPointer (0);
    for (int i = from + 1; i < buffer.getNumSamples(); ++i)
        if (d[i - 1] <= 0.0f && d[i] > 0.0f)
            ++crossings;
    return crossings * 44100.0 / (buffer.getNumSamples() - from);
}

// The pitch the sampler sounds for a note, from one rendered block.
double playedHz (BuiltInSampler& sampler, int note)
{
    // Plays the note on MIDI channel 2 at velocity 100 in one 8192-frame block, then sends a
    // note-off and renders a further second, so the note has been released before the function
    // returns.
    sampler.setSampleRate (44100.0);
    sampler.freeRetiredSamples();
    juce::AudioBuffer<float> out (2, 8192);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (2, note, (juce::uint8) 100), 0);
    sampler.renderBlock (out, midi);
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOff (2, note), 0);
    juce::AudioBuffer<float> rest (2, 44100);
    sampler.renderBlock (rest, midi);
    // Skips the first 2048 frames, about 46 ms, so the attack is not part of the count.
    return measuredHz (out, 2048);
}
} // namespace

TEST (InstrumentPages, TheHeaderTabAndThePageTabsSwitchBetweenRollSynthAndSampler)
{
    OpenPages open;
    auto& e = *open.editor;
    // Chooses the synth as the built-in instrument, so the sound page opens on the synth panel.
    open.processor.output.builtInIsSampler.store (false);
    open.openSoundPage();
    EXPECT_TRUE (e.synthPanel.isVisible());
    EXPECT_FALSE (e.samplerPanel.isVisible());
    EXPECT_FALSE (e.pianoRoll.isVisible());

    // Painting lays out samplerTabBounds before the click reads it.
    paintOnce (e.synthPanel);
    const auto samplerTab = open.inEditor (e.synthPanel, e.synthPanel.samplerTabBounds.getCentre());
    open.mouse->click (samplerTab.x, samplerTab.y);
    EXPECT_TRUE (e.samplerPanel.isVisible());
    EXPECT_FALSE (e.synthPanel.isVisible());
    // The page tab does more than swap panels; it also switches the processor's built-in
    // instrument.
    EXPECT_TRUE (open.processor.output.builtInIsSampler.load());

    paintOnce (e.samplerPanel);
    const auto synthTab = open.inEditor (e.samplerPanel, e.samplerPanel.synthTabBounds.getCentre());
    open.mouse->pause();
    open.mouse->click (synthTab.x, synthTab.y);
    EXPECT_TRUE (e.synthPanel.isVisible());
    EXPECT_FALSE (open.processor.output.builtInIsSampler.load());

    // A second click on the header tab leaves the sound page and goes back to the piano roll,
    // hiding both instrument panels.
    open.clickCentre (e.synthTabButton);
    EXPECT_EQ (e.activeTab, NoctavelleAudioProcessorEditor::pianoRollTab);
    EXPECT_TRUE (e.pianoRoll.isVisible());
    EXPECT_FALSE (e.synthPanel.isVisible());
    EXPECT_FALSE (e.samplerPanel.isVisible());
}

TEST (InstrumentPages, EverySynthKnobDragMovesItsEngineParameter)
{
    // Each case drags one knob from its default by up pixels and expects the engine value shown.
    // Stepped parameters use a tolerance of 0. Cutoff starts at 20 kHz, the value the double-click
    // later restores.
    struct Case { SynthParam param; float up; double expected; double tolerance; };
    const Case cases[] = {
        { SynthParam::Wave,        30.0f,  1.0,     0.0 },
        { SynthParam::Octave,      50.0f,  2.0,     0.0 },
        { SynthParam::Semitones,  -24.0f, -2.0,     0.0 },
        { SynthParam::Level,       10.0f, -5.0,     1e-4 },
        { SynthParam::Phase,      100.0f,  0.3,     1e-6 },
        { SynthParam::RandomPhase,-100.0f, 0.5,     1e-6 },
        { SynthParam::Voices,      50.0f,  3.0,     0.0 },
        { SynthParam::Detune,      20.0f, 35.0,     1e-6 },
        { SynthParam::Attack,      10.0f,  0.007,   1e-9 },
        { SynthParam::Hold,        10.0f,  0.001,   1e-9 },
        { SynthParam::Decay,       10.0f,  0.121,   1e-9 },
        { SynthParam::Sustain,    -20.0f,  0.6,     1e-6 },
        { SynthParam::Release,     10.0f,  0.061,   1e-9 },
        { SynthParam::Cutoff,    -100.0f, 995.7,    0.1 },
        { SynthParam::Resonance,   20.0f,  0.1,     1e-6 },
        { SynthParam::Drive,       40.0f,  0.2,     1e-6 },
    };

    OpenPages open;
    auto& panel = open.editor->synthPanel;
    auto& synth = open.processor.builtInSynth;
    open.processor.output.builtInIsSampler.store (false);
    open.openSoundPage();
    // Resets every parameter, so each case starts from its default rather than from whatever an
    // earlier test left.
    for (int i = 0; i < numSynthParams; ++i)
        SynthKnobBinding::resetToDefault (synth, (SynthParam) i);
    paintOnce (panel);
    // Exactly one knob per SynthParam, so every case below has a knob to hit.
    ASSERT_EQ (panel.getNumKnobs(), numSynthParams);

    for (const auto& c : cases)
    {
        // Labels a failure with the knob's name.
        SCOPED_TRACE (getSynthParamInfo (c.param).knobLabel);
        open.dragVertically (panel, panel.getKnobCentre (c.param), c.up);
        EXPECT_NEAR (SynthKnobBinding::getValue (synth, c.param), c.expected, c.tolerance);
    }

    // A double click puts a knob back to its default.
    const auto cutoff = open.inEditor (panel, panel.getKnobCentre (SynthParam::Cutoff));
    // Two clicks in a row at the same point count as a double-click, which resets cutoff to its 20
    // kHz default after the −100 px drag took it to about 995.7 Hz.
    open.mouse->pause();
    open.mouse->click (cutoff.x, cutoff.y);
    open.mouse->click (cutoff.x, cutoff.y);
    EXPECT_DOUBLE_EQ (synth.getCutoff(), 20000.0);
}

TEST (InstrumentPages, TheSynthFilterSwitchAndTypeSelectorActOnTheEngine)
{
    OpenPages open;
    auto& panel = open.editor->synthPanel;
    auto& synth = open.processor.builtInSynth;
    open.processor.output.builtInIsSampler.store (false);
    open.openSoundPage();
    // A known starting state: filter on and type 0, so the switch click turns it off and the left
    // click has to wrap.
    synth.setFilterEnabled (true);
    synth.setFilterType (0);
    paintOnce (panel);

    auto click = [&] (juce::Point<float> p)
    {
        const auto q = open.inEditor (panel, p);
        open.mouse->pause();
        open.mouse->click (q.x, q.y);
    };
    click (panel.filterSwitchBounds.getCentre());
    EXPECT_FALSE (synth.isFilterEnabled());
    // A click left of the selector's centre steps back one type; from type 0 that wraps to 4.
    click (panel.typeSelectorBounds.getCentre().translated (-30, 0));
    EXPECT_EQ (synth.getFilterType(), 4);     // below the first type wraps to the last
    // A click right of the centre steps forward; from 4 it wraps back to 0.
    click (panel.typeSelectorBounds.getCentre().translated (30, 0));
    EXPECT_EQ (synth.getFilterType(), 0);
}

TEST (InstrumentPages, ASynthValueChangedElsewhereRepaintsThePage)
{
    OpenPages open;
    open.processor.output.builtInIsSampler.store (false);
    open.openSoundPage();
    auto& panel = open.editor->synthPanel;
    // Counts the repaints of the synth panel from this point on.
    RepaintCounter counter (panel);
    // Once the opening repaints are done the page stays idle: 150 ms without
    // a repaint (a loaded machine may deliver the opening ones late).
    ASSERT_TRUE (waitFor ([&]
                          {
                              // Polled for up to 3 seconds: each poll runs the message loop for
                              // 150 ms and succeeds only if no repaint arrived in that time.
                              const int before = counter.count();
                              runMessageLoopFor (150);
                              return counter.count() == before;
                          },
                          3000));
    const int idle = counter.count();

    // Changed straight on the engine, not through the page, so any repaint must come from the page
    // noticing the change on its own.
    open.processor.builtInSynth.setCutoff (1234.0);
    EXPECT_TRUE (waitFor ([&] { return counter.count() > idle; }, 1000));
    // 1234 Hz is shown with one decimal place in kHz, as "1.2 kHz".
    EXPECT_EQ (SynthKnobBinding::getValueText (open.processor.builtInSynth, SynthParam::Cutoff), "1.2 kHz");

    // The same through the host's automation of the mapped slot.
    open.processor.mapBuiltInSynthParameters();
    runMessageLoopFor (150);
    const int before = counter.count();
    auto& cutoffSlot = static_cast<juce::AudioProcessorParameter&> (*open.processor.getMappableParameter (0));
    // A normalised 0.5 on the cutoff slot is the geometric middle of 20 Hz to 20 kHz: 20 × √1000 ≈
    // 632.5 Hz.
    cutoffSlot.setValueNotifyingHost (0.5f);
    EXPECT_NEAR (open.processor.builtInSynth.getCutoff(), 20.0 * std::sqrt (1000.0), 0.5);
    EXPECT_TRUE (waitFor ([&] { return counter.count() > before; }, 1000));
}

TEST (InstrumentPages, ASampleLoadedThroughTheChooserShowsItsOverviewAndSoundsAtItsRoot)
{
    OpenPages open;
    auto& page = open.editor->samplerPanel;
    open.processor.output.builtInIsSampler.store (true);
    open.openSoundPage();
    ASSERT_TRUE (page.isVisible());

    const auto file = writeSineWav ("Tone 440.wav", 440.0, 1.0);
    // Puts a function in place of the file chooser that hands back the file at once, so a click on
    // LOAD needs no dialog.
    page.chooseSampleFile = [file] (std::function<void (const juce::File&)> done) { done (file); };
    paintOnce (page);
    const auto load = open.inEditor (page, page.loadBounds.getCentre());
    open.mouse->click (load.x, load.y);

    auto& sampler = open.processor.builtInSampler;
    // Loading finishes later than the click, so the test polls for up to 4 seconds.
    ASSERT_TRUE (waitFor ([&sampler] { return sampler.hasSample(); }, 4000));
    // The name is the file name without its extension.
    EXPECT_EQ (sampler.getSampleName(), "Tone 440");
    // MIDI note 69 is A4, 440 Hz, the pitch of the tone that was written.
    EXPECT_EQ (sampler.getCurrentSample()->rootNote.load(), 69);
    // One bucket per 256 frames, rounded up: 44100 frames give (44100 + 255) / 256 = 173 buckets.
    EXPECT_EQ (page.waveform.getOverview().getNumBuckets(), (44100 + 255) / 256);
    EXPECT_TRUE (page.getLoadMessage().isEmpty());

    // The overview holds the sine's peaks.
    const auto range = page.waveform.getOverview().rangeOf (0, 44100);
    // The sine was written at amplitude 0.5, so the overview's range over the whole second should
    // come close to −0.5 to 0.5.
    EXPECT_NEAR (range.getEnd(), 0.5f, 0.01f);
    EXPECT_NEAR (range.getStart(), -0.5f, 0.01f);

    // Played at its detected root, the sample sounds at its own pitch.
    EXPECT_NEAR (playedHz (sampler, 69), 440.0, 12.0);
    file.deleteFile();
}

// A person waits on LOAD: a named pipe would block its reader for ever and
// a lent file until the system took the lease back, so both are refused at
// once; a file cut short while it is read loads the sound before the cut,
// and one cut before any of it is refused. Every refusal says why, and
// mentions the old sample only when there is one.
TEST (InstrumentPages, LoadRefusesAPipeOrALentFileAtOnceAndEveryRefusalSaysWhy)
{
    OpenPages open;
    auto& page = open.editor->samplerPanel;
    open.processor.output.builtInIsSampler.store (true);
    open.openSoundPage();
    auto& sampler = open.processor.builtInSampler;
    // A named pipe with a .wav name; the checks after the loop show whether LOAD ever opened it.
    StuckPipe pipe (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("sampler-pipe.wav"));
    ASSERT_TRUE (pipe.isMade());
    const auto damaged = writeDamagedWav();
    const auto good = writeSineWav ("Kept.wav", 440.0, 0.5);
    // Lent afresh for each of its rows, so the lease outlasts the row however
    // slow the build and however long the rows before it took.
    const auto lentFile = writeSineWav ("lent.wav", 440.0, 0.5);
    const auto flac = writeNoiseFlac ("sampler-page", "cut short.flac", 20.0);
    const CutShortFile cut (flac, flac.getSize() / 8, 3000);
    ASSERT_TRUE (cut.isWatched());

    // Cut right after its header, once opened: a file on a share that shows
    // its whole size but ends there.
    StalledShare share;
    const auto header = writeSineWav ("header.wav", 440.0, 2.0);
    // Named after the header's data offset, for example "cut-at-44-header.wav" when the data
    // starts at byte 44. Without a mounted share the file stays empty and its row is skipped.
    const auto cutAtHeader = share.isMounted() ? share.put ("cut-at-" + juce::String (wavDataStart (header)) + "-header.wav", header)
                                               : juce::File();

    const juce::String notRegular = "It is not a regular file.";
    const juce::String notAudio = "It is damaged, or not a WAV, AIFF, FLAC, Ogg Vorbis or MP3 file.";
    // The expected lease message is taken from the loader's own describe, so the test does not
    // repeat that text.
    const auto lentOut = SampleFileLoader::describe (SampleFileLoader::Refusal::lent);
    const juce::String kept = " The old sample is kept.";
    // Order matters: the first three refusals come before any sample is loaded, so they carry no
    // "kept" sentence. After good loads, each refusal adds it. The last row loads the FLAC that is
    // cut short.
    const struct
    {
        juce::File file;
        juce::String message; // empty: it loads
    } steps[] = {
        { pipe.getFile(), "Could not load sampler-pipe.wav: " + notRegular },
        { damaged, "Could not load damaged.wav: " + notAudio },
        { lentFile, "Could not load lent.wav: " + lentOut },
        { good, {} },
        { pipe.getFile(), "Could not load sampler-pipe.wav: " + notRegular + kept },
        { damaged, "Could not load damaged.wav: " + notAudio + kept },
        { lentFile, "Could not load lent.wav: " + lentOut + kept },
        { cutAtHeader, "Could not load " + cutAtHeader.getFileName() + ": "
                           + SampleFileLoader::describe (SampleFileLoader::Refusal::cutShort) + kept },
        { cut.getFile(), {} },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.file.getFileName());
        if (step.file == juce::File())
            continue; // no share here: the row cut at its header is not run
        // The lease exists only for the lent row and only for this pass through the loop.
        std::optional<LeasedFile> lent;
        if (step.file == lentFile)
        {
            lent.emplace (lentFile, 3000);
            ASSERT_TRUE (lent->isLeased());
        }
        // Remembered so the checks can tell a new sample from the old one by comparing pointers.
        const auto* before = sampler.getCurrentSample();
        const auto chosen = step.file;
        // Captured by value, so the chooser still has the file after this pass ends.
        page.chooseSampleFile = [chosen] (std::function<void (const juce::File&)> done) { done (chosen); };
        paintOnce (page);
        const auto load = open.inEditor (page, page.loadBounds.getCentre());
        open.mouse->click (load.x, load.y);

        // Whether the cut lands before decoding ends varies, so the expected message depends on
        // the loaded length: shorter than 20 seconds means a cut-short notice, otherwise no
        // message.
        if (step.file == cut.getFile())
        {
            // Cut before the decoder had read it all, it loads shorter and says so.
            ASSERT_TRUE (waitFor ([&] { return sampler.getCurrentSample() != before; }, 4000));
            const bool shorter = sampler.getCurrentSample()->length < 20 * 44100;
            EXPECT_EQ (page.getLoadMessage(), shorter ? cut.getFile().getFileName() + " was cut short: only the sound before the cut is loaded."
                                                      : juce::String());
        }
        else
        {
            // A refusal is done once its message shows. A load is also waited on until the sample
            // pointer changes, because an empty message could already be true before the load.
            EXPECT_TRUE (waitFor ([&] { return page.getLoadMessage() == step.message
                                               && (step.message.isNotEmpty() || sampler.getCurrentSample() != before); },
                                  4000));
            EXPECT_EQ (page.getLoadMessage(), step.message);
        }
        if (lent.has_value())
        {
            // Fails if the loader blocked on the leased file instead of refusing it.
            EXPECT_FALSE (lent->readerWaited (LeasedFile::Clock::now())) << "LOAD waited for the lent file";
        }
        if (step.message.isEmpty())
        {
            // A loaded row must leave the sampler showing the name the loader derives from the
            // file's path.
            EXPECT_EQ (sampler.getSampleName(), SampleFileLoader::nameFromPath (step.file.getFullPathName()));
        }
        else
        {
            // A refused row keeps the very same sample object.
            EXPECT_EQ (sampler.getCurrentSample(), before);
        }
    }
    // Fails if the pipe helper had to release a reader, that is, if LOAD opened the pipe.
    EXPECT_FALSE (pipe.hadToRelease()) << "the pipe was opened";
    // The cutter sees the open a moment after it happens.
    EXPECT_TRUE (waitFor ([&cut] { return cut.wasCut(); }, 2000));
    EXPECT_FALSE (cut.hadToRestore()) << "LOAD read the cut file without end";
    ASSERT_NE (sampler.getCurrentSample(), nullptr);
    const auto length = sampler.getCurrentSample()->length;
    EXPECT_GT (length, 0);
    // The length limit applies only when the cut happened while the file was open. 20 × 44100 / 4
    // = 220500 frames, which is 5 seconds of the 20.
    if (cut.wasCutWhileOpen())
    {
        EXPECT_LT (length, 20 * 44100 / 4) << "the sound before the cut, not the silence after it";
    }
    damaged.deleteFile();
    good.deleteFile();
    lentFile.deleteFile();
}

TEST (InstrumentPages, ADroppedSampleLoadsAndADamagedOneKeepsTheOldAndSaysSo)
{
    OpenPages open;
    auto& page = open.editor->samplerPanel;
    open.processor.output.builtInIsSampler.store (true);
    open.openSoundPage();
    auto& sampler = open.processor.builtInSampler;

    // Stereo, with an upper-case extension, at 220 Hz.
    const auto good = writeSineWav ("Dropped.WAV", 220.0, 0.5, 2);
    const auto text = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("notes.txt");
    text.replaceWithText ("not a sample");

    // A drag made up of text files only is turned away; one audio file in a drag is enough to
    // accept it.
    EXPECT_FALSE (page.isInterestedInFileDrag ({ text.getFullPathName() }));
    EXPECT_TRUE (page.isInterestedInFileDrag ({ text.getFullPathName(), good.getFullPathName() }));
    page.fileDragEnter ({ good.getFullPathName() }, 10, 60);
    EXPECT_TRUE (page.dropHighlight);
    // Of the dropped files only the WAV loads; the text file is passed over.
    page.filesDropped ({ text.getFullPathName(), good.getFullPathName() }, 10, 60);
    EXPECT_FALSE (page.dropHighlight);
    ASSERT_TRUE (waitFor ([&sampler] { return sampler.hasSample(); }, 4000));
    EXPECT_EQ (sampler.getSampleName(), "Dropped");
    const auto* before = sampler.getCurrentSample();
    // MIDI note 57 is A3, 220 Hz.
    EXPECT_EQ (before->rootNote.load(), 57);
    EXPECT_NEAR (playedHz (sampler, 57), 220.0, 8.0);

    const auto damaged = writeDamagedWav();
    page.filesDropped ({ damaged.getFullPathName() }, 10, 60);
    EXPECT_TRUE (waitFor ([&page] { return page.getLoadMessage().isNotEmpty(); }, 4000));
    // A damaged drop leaves the previous sample in place and names the bad file in the message.
    EXPECT_EQ (sampler.getCurrentSample(), before);
    EXPECT_TRUE (page.getLoadMessage().contains ("damaged.wav"));
    // The waveform overview still belongs to the old sample.
    EXPECT_TRUE (page.waveform.getOverview().isBuiltFor (before));

    for (auto f : { good, text, damaged })
        f.deleteFile();
}

TEST (InstrumentPages, DraggedLoopMarkersSetTheLoopWithinTheSample)
{
    OpenPages open;
    auto& page = open.editor->samplerPanel;
    open.processor.output.builtInIsSampler.store (true);
    open.openSoundPage();
    auto& sampler = open.processor.builtInSampler;
    const auto file = writeSineWav ("Loop me.wav", 440.0, 1.0);
    // Loaded straight through the page, with no chooser or click involved.
    page.loadSample (file);
    ASSERT_TRUE (waitFor ([&sampler] { return sampler.hasSample(); }, 4000));
    auto* sample = sampler.getCurrentSample();

    // LOOP cycles 1-Shot, Loop, Ping-Pong and back.
    paintOnce (page);
    juce::Rectangle<float> loopButton;
    // Finds LOOP among the controls by its id; its bounds are known only after the paint above.
    for (const auto& c : page.getControls())
        if (c.id == SamplerParam::Loop)
            loopButton = c.bounds;
    ASSERT_FALSE (loopButton.isEmpty());
    const auto loop = open.inEditor (page, loopButton.getCentre());
    open.mouse->click (loop.x, loop.y);
    // From one-shot (0), the first click sets mode 1, Loop.
    EXPECT_EQ (sample->loopMode.load(), 1);

    // Away from the play-range markers at the view's edges, which are hit first.
    sampler.setLoopPoints (sample->length / 8, sample->length * 7 / 8);
    auto& view = page.waveform;
    paintOnce (view);
    // markerBounds is indexed by the Marker value minus one.
    ASSERT_FALSE (view.markerBounds[SampleWaveformView::loopEnd - 1].isEmpty());

    // Drags a marker's centre horizontally to toX in the view's space, then paints so markerBounds
    // is current for the next drag.
    auto dragMarker = [&] (SampleWaveformView::Marker m, float toX)
    {
        const auto from = open.inEditor (view, view.markerBounds[(size_t) m - 1].getCentre());
        const auto to = open.inEditor (view, { toX, from.y });
        open.mouse->pause();
        open.mouse->press (from.x, from.y);
        open.mouse->move (to.x, from.y);
        open.mouse->release (to.x, from.y);
        paintOnce (view);
    };
    const float w = (float) view.getWidth();
    dragMarker (SampleWaveformView::loopEnd, w * 0.5f);
    // The tolerance is the number of frames one pixel covers, plus one for rounding.
    EXPECT_NEAR (sample->loopEnd.load(), sample->length / 2, sample->length / w + 1);
    dragMarker (SampleWaveformView::loopStart, w * 0.25f);
    EXPECT_NEAR (sample->loopStart.load(), sample->length / 4, sample->length / w + 1);

    // Past the sample's end the loop end stops at the end; past the loop end
    // the start still leaves a loop of at least one frame.
    dragMarker (SampleWaveformView::loopEnd, w + 200.0f);
    // Dragged past the right edge, the loop end stops at the sample's length.
    EXPECT_EQ (sample->loopEnd.load(), sample->length);
    dragMarker (SampleWaveformView::loopStart, w + 200.0f);
    EXPECT_LT (sample->loopStart.load(), sample->loopEnd.load());
    EXPECT_LE (sample->loopEnd.load(), sample->length);

    // The crossfade handle sits on the loop end's line and is still its own
    // target: left of the loop end it lengthens the crossfade, at most to half
    // the loop; right of it there is none.
    sampler.setLoopPoints (sample->length / 4, sample->length * 3 / 4);
    paintOnce (view);
    ASSERT_FALSE (view.markerBounds[SampleWaveformView::crossfade - 1].isEmpty());
    const int loopEndBefore = sample->loopEnd.load();
    dragMarker (SampleWaveformView::crossfade, w * 0.65f);
    EXPECT_EQ (sample->loopEnd.load(), loopEndBefore);
    EXPECT_NEAR (sample->crossfadeLength.load(), sample->length / 10, sample->length / w + 1);
    // Dragged to the far left, the crossfade stops at half the loop: (3/4 − 1/4) / 2 = 1/4 of the
    // sample.
    dragMarker (SampleWaveformView::crossfade, 0.0f);
    EXPECT_EQ (sample->crossfadeLength.load(), (sample->loopEnd.load() - sample->loopStart.load()) / 2);
    dragMarker (SampleWaveformView::crossfade, w * 0.9f);
    EXPECT_EQ (sample->crossfadeLength.load(), 0);

    // LOOP goes on to Ping-Pong and back to 1-Shot, which hides the loop's
    // markers.
    for (int expected : { 2, 0, 1 })
    {
        paintOnce (page);
        open.mouse->pause();
        open.mouse->click (loop.x, loop.y);
        EXPECT_EQ (sample->loopMode.load(), expected);
        if (expected == 0)
        {
            paintOnce (view);
            EXPECT_TRUE (view.markerBounds[SampleWaveformView::loopEnd - 1].isEmpty());
            EXPECT_TRUE (view.markerBounds[SampleWaveformView::crossfade - 1].isEmpty());
        }
    }
    file.deleteFile();
}

TEST (InstrumentPages, AMappedKnobMovedOnThePageReachesItsHostSlot)
{
    OpenPages open;
    auto& panel = open.editor->synthPanel;
    auto& synth = open.processor.builtInSynth;
    open.processor.mapBuiltInSynthParameters();
    open.processor.output.builtInIsSampler.store (false);
    open.openSoundPage();
    // Fixed starting values, so the slot values expected below follow from a known point.
    synth.setCutoff (20000.0);
    synth.setLevelDb (-8.0f);
    paintOnce (panel);

    open.dragVertically (panel, panel.getKnobCentre (SynthParam::Cutoff), -100.0f);
    open.dragVertically (panel, panel.getKnobCentre (SynthParam::Level), 20.0f);

    auto& cutoffSlot = static_cast<juce::AudioProcessorParameter&> (*open.processor.getMappableParameter (0));
    auto& levelSlot = static_cast<juce::AudioProcessorParameter&> (*open.processor.getMappableParameter (7));
    // The cutoff slot is log(f / 20) / log(1000); 995.7 Hz gives about 0.566.
    EXPECT_NEAR (cutoffSlot.getValue(), std::log (995.7 / 20.0) / std::log (1000.0), 1e-3);
    // The level slot maps −60 to +6 dB onto 0 to 1: −8 dB plus a 20 px drag gives −2 dB, and (−2 +
    // 60) / 66 ≈ 0.879.
    EXPECT_NEAR (levelSlot.getValue(), (-2.0 + 60.0) / 66.0, 1e-3);
    // Forwarding the slot back to the engine keeps what the page set.
    EXPECT_NEAR (synth.getCutoff(), 995.7, 0.5);
    EXPECT_NEAR (synth.getLevelDb(), -2.0, 0.01);

    // An unmapped knob (WAVE) has no slot to tell.
    const float before = cutoffSlot.getValue();
    open.dragVertically (panel, panel.getKnobCentre (SynthParam::Wave), 30.0f);
    EXPECT_EQ (cutoffSlot.getValue(), before);
}

TEST (InstrumentPages, EverySamplerControlMovesItsEngineParameter)
{
    OpenPages open;
    auto& page = open.editor->samplerPanel;
    auto& sampler = open.processor.builtInSampler;
    open.processor.output.builtInIsSampler.store (true);
    open.openSoundPage();
    // Known starting values for every control, so each case's expected value follows from one
    // drag.
    sampler.setOctave (0); sampler.setSemitones (0); sampler.setLevelDb (0.0f);
    sampler.setAttack (0.005); sampler.setSustain (1.0); sampler.setRelease (0.05);
    sampler.setCutoff (20000.0); sampler.setResonance (0.0);
    sampler.setHermite (true); sampler.setFilterEnabled (true); sampler.setFilterType (1);
    paintOnce (page);
    // Fourteen controls in all; filterTickBounds must also be laid out before it is clicked.
    ASSERT_EQ (page.getControls().size(), 14u);
    ASSERT_FALSE (page.filterTickBounds.isEmpty());

    // Looks up a control's centre by id; if the id is missing it records a failure and returns (0,
    // 0).
    auto centreOf = [&] (SamplerParam id)
    {
        for (const auto& c : page.getControls())
            if (c.id == id)
                return c.bounds.getCentre();
        ADD_FAILURE() << "no control " << (int) id;
        return juce::Point<float>();
    };

    struct Case { SamplerParam id; float up; std::function<double()> read; double expected; };
    const Case cases[] = {
        { SamplerParam::Octave,     16.0f, [&] { return (double) sampler.getOctave(); }, 2.0 },
        { SamplerParam::Semitones,  -8.0f, [&] { return (double) sampler.getSemitones(); }, -2.0 },
        { SamplerParam::Level,     -20.0f, [&] { return (double) sampler.getLevelDb(); }, -3.0 },
        { SamplerParam::Attack,     10.0f, [&] { return sampler.getAttack(); }, 0.025 },
        { SamplerParam::Sustain,   -20.0f, [&] { return sampler.getSustain(); }, 0.9 },
        { SamplerParam::Release,    10.0f, [&] { return sampler.getRelease(); }, 0.1 },
        { SamplerParam::Cutoff,   -100.0f, [&] { return sampler.getCutoff(); }, 10000.0 },
        { SamplerParam::Resonance,  20.0f, [&] { return sampler.getResonance(); }, 0.1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.id);
        open.dragVertically (page, centreOf (c.id), c.up);
        EXPECT_NEAR (c.read(), c.expected, 1e-4);
    }

    auto click = [&] (SamplerParam id)
    {
        paintOnce (page);
        const auto p = open.inEditor (page, centreOf (id));
        open.mouse->pause();
        open.mouse->click (p.x, p.y);
    };
    click (SamplerParam::Interpolation);
    EXPECT_FALSE (sampler.isHermite());
    click (SamplerParam::FilterPower);
    EXPECT_FALSE (sampler.isFilterEnabled());
    // Starting from type 1, each click steps forward and wraps from 4 to 0.
    for (int expected : { 2, 3, 4, 0 })
    {
        click (SamplerParam::FilterType);
        EXPECT_EQ (sampler.getFilterType(), expected);
    }
    // Without a sample the LOOP button has nothing to loop.
    click (SamplerParam::Loop);
    EXPECT_EQ (sampler.getCurrentSample(), nullptr);

    // The tick beside the FILTER title switches the filter like POWER does.
    paintOnce (page);
    const auto tick = open.inEditor (page, page.filterTickBounds.getCentre());
    open.mouse->pause();
    open.mouse->click (tick.x, tick.y);
    EXPECT_TRUE (sampler.isFilterEnabled());
    open.mouse->pause();
    open.mouse->click (tick.x, tick.y);
    EXPECT_FALSE (sampler.isFilterEnabled());
}

namespace
{
// What a host sees of one slot: "[" and "]" for a gesture's start and end,
// "v" for a run of value changes.
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    // Listens for as long as it exists; the destructor removes the listener so the parameter is
    // never left pointing at a dead log.
    explicit GestureLog (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureLog() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override
    {
        // Collapses a run of value changes into one "v", so a drag with many moves logs "[v]"
        // instead of one letter per move.
        if (! events.endsWithChar ('v'))
            events << "v";
    }
    void parameterGestureChanged (int, bool starting) override { events << (starting ? "[" : "]"); }

    // Every change inside a gesture and every gesture closed.
    bool changesAreInsideGestures() const
    {
        // Allows a nesting depth of only 0 or 1, changes only at depth 1, and requires the log to
        // end closed. For example "[v][v]" passes, while "v[]", "[[v]]" and "[v" fail.
        int depth = 0;
        for (auto c : events)
        {
            depth += c == '[' ? 1 : (c == ']' ? -1 : 0);
            if (depth < 0 || depth > 1 || (c == 'v' && depth != 1))
                return false;
        }
        return depth == 0;
    }

    juce::AudioProcessorParameter& parameter;
    juce::String events;
};

std::unique_ptr<SampleData> makeSample (int length)
{
    // A mono sine at amplitude 0.5 that advances 0.05 radians per frame, named "Made", with length
    // set to the frame count.
    auto sample = std::make_unique<SampleData>();
    sample->samples.setSize (1, length);
    for (int i = 0; i < length; ++i)
        sample->samples.setSample (0, i, 0.5f * std::sin ((float) i * 0.05f));
    sample->length = length;
    sample->name = "Made";
    return sample;
}
} // namespace

TEST (InstrumentPages, AKnobDragIsOneHostGestureAroundItsChanges)
{
    OpenPages open;
    auto& panel = open.editor->synthPanel;
    open.processor.mapBuiltInSynthParameters();
    open.processor.output.builtInIsSampler.store (false);
    open.openSoundPage();
    // After mapping, slot 0 is cutoff and slot 7 is level.
    GestureLog cutoff (*open.processor.getMappableParameter (0));
    GestureLog level (*open.processor.getMappableParameter (7));
    paintOnce (panel);

    const auto p = open.inEditor (panel, panel.getKnobCentre (SynthParam::Cutoff));
    open.mouse->pause();
    open.mouse->press (p.x, p.y);
    // Six downward moves, 10 px each. The value changes all fall inside one press, so the log is
    // one gesture around one run of changes.
    for (float y = 10.0f; y <= 60.0f; y += 10.0f)
        open.mouse->move (p.x, p.y + y);
    open.mouse->release (p.x, p.y + 60.0f);
    EXPECT_EQ (cutoff.events, "[v]");
    EXPECT_TRUE (level.events.isEmpty());

    // A double-click reset is a change of its own, inside a gesture too.
    open.dragVertically (panel, panel.getKnobCentre (SynthParam::Level), 20.0f);
    level.events.clear();
    const auto l = open.inEditor (panel, panel.getKnobCentre (SynthParam::Level));
    open.mouse->pause();
    open.mouse->click (l.x, l.y);
    open.mouse->click (l.x, l.y);
    EXPECT_NEAR (open.processor.builtInSynth.getLevelDb(), -8.0, 0.01);
    EXPECT_TRUE (level.events.contains ("v")) << level.events;
    // The reset's change must come between a gesture start and its end.
    EXPECT_TRUE (level.changesAreInsideGestures()) << level.events;

    // A knob no slot is mapped to opens no gesture on any slot.
    cutoff.events.clear();
    level.events.clear();
    open.dragVertically (panel, panel.getKnobCentre (SynthParam::Wave), 30.0f);
    EXPECT_TRUE (cutoff.events.isEmpty() && level.events.isEmpty());
}

TEST (InstrumentPages, TheTuningBoxOpensFromTheGearAndSetsTheTuning)
{
    OpenPages open;
    auto& panel = open.editor->synthPanel;
    auto& synth = open.processor.builtInSynth;
    open.processor.output.builtInIsSampler.store (false);
    open.openSoundPage();
    synth.setTuning (440.0);
    paintOnce (panel);
    auto click = [&] (juce::Point<float> at)
    {
        const auto q = open.inEditor (panel, at);
        open.mouse->pause();
        open.mouse->click (q.x, q.y);
        paintOnce (panel);
    };

    // Hidden, the box's controls are off the page.
    EXPECT_FALSE (panel.getLocalBounds().toFloat().intersects (panel.tuningPresetBounds[1]));
    click (panel.gearBounds.getCentre());
    ASSERT_TRUE (panel.tuningShown);
    ASSERT_TRUE (panel.getLocalBounds().toFloat().contains (panel.tuningPresetBounds[1]));
    // The open box takes its room from the wave display: the OSCILLATOR
    // knobs, their labels included, stay above the ENVELOPE section and
    // below the box.
    const float envelopeTop = ((float) panel.getHeight() - 72.0f) / 2.0f + 50.0f;
    for (auto param : { SynthParam::Wave, SynthParam::Level, SynthParam::RandomPhase })
    {
        const auto knob = panel.getKnobCentre (param);
        EXPECT_LT (knob.y + 37.0f, envelopeTop);
        EXPECT_GT (knob.y - 26.0f, panel.tuningPresetBounds[1].getBottom());
    }

    click (panel.tuningPresetBounds[1].getCentre());
    // Preset 1 is 432 Hz.
    EXPECT_DOUBLE_EQ (synth.getTuning(), 432.0);
    click (panel.tuningPresetBounds[2].getCentre());
    // Preset 2 sets a tuning that lands on 256 Hz three-quarters of an octave down: 256 × 2^0.75 ≈
    // 430.539 Hz.
    EXPECT_NEAR (synth.getTuning() * std::pow (2.0, -0.75), 256.0, 0.01);
    open.dragVertically (panel, panel.tuningValueBounds.getCentre(), 10.0f);
    // A 10 px drag upward adds 2 Hz, from 430.539 to 432.539.
    EXPECT_NEAR (synth.getTuning(), 432.539, 1e-3);
    open.dragVertically (panel, panel.tuningValueBounds.getCentre(), 500.0f);
    // 500 px would add about 100 Hz, but the value stops at 480 Hz.
    EXPECT_DOUBLE_EQ (synth.getTuning(), 480.0);

    const auto value = open.inEditor (panel, panel.tuningValueBounds.getCentre());
    open.mouse->pause();
    open.mouse->click (value.x, value.y);
    open.mouse->click (value.x, value.y);
    // A double-click on the value puts the tuning back at 440 Hz.
    EXPECT_DOUBLE_EQ (synth.getTuning(), 440.0);

    // Closed again, where the presets were is no longer a control.
    const auto preset = panel.tuningPresetBounds[1].getCentre();
    click (panel.gearBounds.getCentre());
    EXPECT_FALSE (panel.tuningShown);
    click (preset);
    EXPECT_DOUBLE_EQ (synth.getTuning(), 440.0);
}

TEST (InstrumentPages, TheEnvelopeMarkerFollowsTheSoundingVoiceThroughItsStages)
{
    BuiltInSynth synth;
    synth.setSampleRate (44100.0);
    synth.setAttack (0.01);
    synth.setHold (0.0);
    synth.setDecay (0.05);
    synth.setSustain (0.5);
    synth.setRelease (0.5);
    // Reduced by 3 px on each side, the 206 by 106 box leaves a 200 by 100 drawing area.
    const juce::Rectangle<float> box { 0, 0, 206, 106 };
    const auto area = box.reduced (3.0f);
    const auto segments = InstrumentGraphs::segmentsFor (InstrumentGraphs::envelopeOf (synth), area.getWidth());
    const float sustainStart = area.getX() + segments.attack + segments.hold + segments.decay;
    const float releaseStart = sustainStart + segments.sustain;

    // With no note sounding there is no live voice (−1) and no marker.
    EXPECT_EQ (SynthDisplays::findLiveVoice (synth), -1);
    EXPECT_FALSE (SynthDisplays::envelopeMarkerFor (box, synth, -1).has_value());

    juce::AudioBuffer<float> out (2, 8192);
    juce::MidiBuffer midi;
    // 8192 frames are about 186 ms, well past the 10 ms attack and 50 ms decay, so the voice is in
    // sustain.
    midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), 0);
    synth.renderBlock (out, midi);
    ASSERT_EQ (SynthDisplays::findLiveVoice (synth), 1);
    auto marker = SynthDisplays::envelopeMarkerFor (box, synth, 1);
    ASSERT_TRUE (marker.has_value());
    EXPECT_NEAR (marker->x, sustainStart + segments.sustain / 2.0f, 0.01f);
    // At sustain 0.5 the marker's height is half of the area's height minus 4: 103 − 0.5 × 96 =
    // 55.
    EXPECT_NEAR (marker->y, area.getBottom() - 0.5f * (area.getHeight() - 4.0f), 0.5f);

    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOff (3, 60), 0);
    // 2205 frames are 50 ms of a 500 ms release, so the marker sits past the release start but
    // before the release segment's midpoint.
    out.setSize (2, 2205);
    synth.renderBlock (out, midi);
    marker = SynthDisplays::envelopeMarkerFor (box, synth, 1);
    ASSERT_TRUE (marker.has_value());
    EXPECT_GT (marker->x, releaseStart);
    EXPECT_LT (marker->x, releaseStart + segments.release / 2.0f);

    out.setSize (2, 44100);
    // Another second takes the voice past its release, so no voice is left.
    synth.renderBlock (out, {});
    EXPECT_EQ (SynthDisplays::findLiveVoice (synth), -1);
    EXPECT_FALSE (SynthDisplays::envelopeMarkerFor (box, synth, 1).has_value());
}

TEST (InstrumentPages, TheWheelZoomsAboutThePointerDownTo256FramesAndBackToTheWholeSample)
{
    OpenPages open;
    auto& page = open.editor->samplerPanel;
    auto& sampler = open.processor.builtInSampler;
    open.processor.output.builtInIsSampler.store (true);
    open.openSoundPage();
    auto& view = page.waveform;

    // Too short to zoom: the 256-frame minimum is the whole sample.
    sampler.setSample (makeSample (200));
    const auto at = open.inEditor (view, { view.getWidth() * 0.3f, view.getHeight() * 0.5f });
    open.mouse->wheel (at.x, at.y, 1.0f);
    EXPECT_EQ (view.viewStart, 0);
    EXPECT_EQ (view.viewEnd, 0);

    sampler.setSample (makeSample (1000000));
    // The frame under the pointer before zooming; zooming must keep it under the pointer.
    const int underPointer = view.frameAtX (view.getWidth() * 0.3f);
    open.mouse->wheel (at.x, at.y, 1.0f);
    // One wheel step in keeps 80% of the frames: 1,000,000 becomes 800,000.
    EXPECT_EQ (view.viewEnd - view.viewStart, 800000);
    EXPECT_NEAR (view.frameAtX (view.getWidth() * 0.3f), underPointer, 1000000 / view.getWidth() + 1);
    // At 80% per step, about 38 steps get below 256 frames, so 60 steps reach the minimum.
    for (int i = 0; i < 60; ++i)
        open.mouse->wheel (at.x, at.y, 1.0f);
    EXPECT_EQ (view.viewEnd - view.viewStart, 256);

    // Dragging the view pans it by the frames the pointer crossed.
    const int startBefore = view.viewStart;
    const auto from = open.inEditor (view, { view.getWidth() * 0.5f, view.getHeight() * 0.5f });
    open.mouse->pause();
    open.mouse->press (from.x, from.y);
    open.mouse->move (from.x - view.getWidth() / 4.0f, from.y);
    open.mouse->release (from.x - view.getWidth() / 4.0f, from.y);
    EXPECT_NEAR (view.viewStart, startBefore + 64, 1);
    EXPECT_EQ (view.viewEnd - view.viewStart, 256);

    // Sixty steps out are enough to return the range to 0 to 0.
    for (int i = 0; i < 60; ++i)
        open.mouse->wheel (at.x, at.y, -1.0f);
    EXPECT_EQ (view.viewStart, 0);
    EXPECT_EQ (view.viewEnd, 0);
}
