/*
 * Writes fixture files (MIDI, WAV, PNG, GIF and hand-built bytes) into a folder under the test
 * root, drops them on the roll through the editor window's peer, and checks what each drop leaves
 * behind: the note store, the image overlay and its animation, toasts and modal dialogs. DropRig
 * seeds one note and keeps its id, so a later check can tell whether a drop replaced the notes or
 * left them alone. Every drop hovers first, then lets go, then waits on the message loop, because
 * the roll handles the files on a later turn. The GIF tests step frames only through rig.clock,
 * never by real time.
 */
#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include "editor/FileMenu.h"
#include "engine/NoteStore.h"
#include "files/MidiFileImport.h"
#include "gui/CreatedEditorRig.h"
#include "gui/ModalWindows.h"
#include "support/GifBytes.h"
#include "support/ImageBytes.h"
#include "support/LargeNotesFiles.h"
#include "support/SanitizerSlowdown.h"
#include "support/TestEnvironment.h"

// Files dropped on the roll of the editor the processor creates, delivered
// through the window's peer as the platform's drag and drop delivers them,
// and the animated reference image stepping on the roll's clock.

namespace
{
juce::File dropFolder()
{
    // Every writer calls this, so the folder exists before any file goes into it, whichever test
    // runs first.
    auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("roll-drops");
    folder.createDirectory();
    return folder;
}

juce::File writeBytes (const juce::String& name, const std::vector<std::uint8_t>& bytes)
{
    auto file = dropFolder().getChildFile (name);
    // replaceWithData overwrites the whole file. That lets tests write bytes no JUCE writer would
    // make, such as truncated pictures or hand-written JSON.
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

juce::File writePng (const juce::String& name, int w, int h)
{
    auto file = dropFolder().getChildFile (name);
    // JUCE's FileOutputStream appends to an existing file, so a leftover from an earlier run must
    // be deleted first, or the new PNG would follow the old bytes.
    file.deleteFile();
    juce::Image picture (juce::Image::ARGB, w, h, true);
    // A solid, opaque picture of exactly w x h, so a test can identify the shown image by its
    // width alone.
    picture.clear (picture.getBounds(), juce::Colours::orange);
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (picture, out);
    return file;
}

// One track at 960 ticks a quarter note: {key, velocity, on tick, off tick}.
struct MidiNote
{
    int key, velocity;
    // These are ticks, not beats: at 960 a quarter, { 64, 90, 0, 960 } is a one-beat note at beat
    // 0, and an on tick of 960 lands on beat 1.
    double on, off;
};

juce::File writeMidi (const juce::String& name, const std::vector<MidiNote>& notes)
{
    juce::MidiMessageSequence track;
    for (const auto& n : notes)
    {
        // Both the on and off events go on channel 1 of a single track. A file with one track is
        // enough for the importer's path.
        track.addEvent (juce::MidiMessage::noteOn (1, n.key, (juce::uint8) n.velocity), n.on);
        track.addEvent (juce::MidiMessage::noteOff (1, n.key), n.off);
    }
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (960);
    midi.addTrack (track);
    auto file = dropFolder().getChildFile (name);
    // Deleted first for the same reason as in writePng: the stream would append to an old file.
    file.deleteFile();
    juce::FileOutputStream out (file);
    midi.writeTo (out);
    return file;
}

juce::File writeWav (const juce::String& name)
{
    auto file = dropFolder().getChildFile (name);
    file.deleteFile();
    // 4410 silent samples at 44100 Hz is a tenth of a second of mono audio. The content does not
    // matter, only that it reads as audio.
    juce::AudioBuffer<float> tone (1, 4410);
    tone.clear();
    juce::WavAudioFormat format;
    // The writer takes ownership of the new stream. Destroying the writer when the function
    // returns finishes the WAV file before the caller drops it.
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    return file;
}

struct DropRig : CreatedEditorRig
{
    // The seeded note is 60 at beat 0, one beat long. Its id is the marker that later shows
    // whether the store was replaced.
    DropRig() { original = addNote (60, 0.0, 1.0); }
    // Closes any dialog a drop opened, so no modal window outlives the rig.
    ~DropRig() { closeModals(); }

    // Hovers the files over the middle of the note area, then lets go; the
    // framework delivers the drop on a later turn of the message loop.
    void drop (const juce::StringArray& paths)
    {
        auto* peer = editor->getPeer();
        // The drop must go through a real peer, as the platform's drag and drop does. ASSERT in a
        // void function returns early when there is none.
        ASSERT_NE (peer, nullptr);
        juce::ComponentPeer::DragInfo info;
        info.files = paths;
        // (600, 400) in the roll's own space is converted into the editor's space, since the
        // peer's drag positions are in the coordinates of the editor it belongs to.
        info.position = editor->getLocalPoint (&roll(), juce::Point<int> (600, 400));
        peer->handleDragMove (info);
        // The hint is read here, after the hover and before the drop, because the drop is what
        // clears it.
        hintWhileHovering = roll().model.panels.dropHintVisible;
        ASSERT_TRUE (peer->handleDragDrop (info));
        // The hint going away is how the test sees the drop reach the roll. The extra 30 ms lets
        // follow-up messages run before the test checks anything.
        ASSERT_TRUE (waitFor ([this] { return ! roll().model.panels.dropHintVisible; }, 2000));
        runMessageLoopFor (30);
    }

    std::vector<NoteData> notes() { return processor.noteStore.copyNotes(); }

    int original = -1;
    bool hintWhileHovering = false;
};

juce::String modalTitle()
{
    auto* box = dynamic_cast<juce::AlertWindow*> (topModal());
    // Returns an empty string when nothing is modal or the top modal is not an alert, so the waits
    // below simply stay false.
    return box != nullptr ? box->getName() : juce::String();
}
} // namespace

TEST (RollFileDrop, AnImageDroppedWithAMidiFileShowsTheImageAndLeavesTheNotes)
{
    DropRig rig;
    const auto midi = writeMidi ("with-image.mid", { { 64, 90, 0, 960 } });
    const auto png = writePng ("with-midi.png", 40, 30);
    // A mix of MIDI and PNG is accepted, while a lone text file is not.
    EXPECT_TRUE (rig.roll().isInterestedInFileDrag ({ midi.getFullPathName(), png.getFullPathName() }));
    EXPECT_FALSE (rig.roll().isInterestedInFileDrag ({ dropFolder().getChildFile ("notes.txt").getFullPathName() }));

    // The overlay is expected at the view's left edge: scrollX of 8 becomes overlay.beat 8.
    rig.roll().model.view.scrollX = 8.0f;
    rig.drop ({ midi.getFullPathName(), png.getFullPathName() });
    EXPECT_TRUE (rig.hintWhileHovering);
    const auto& overlay = rig.roll().model.imageOverlay;
    // The picture loads on a later turn, so the test waits for the overlay instead of checking at
    // once.
    ASSERT_TRUE (waitFor ([&overlay] { return overlay.visible; }, 4000));
    EXPECT_EQ (overlay.image.getWidth(), 40);
    EXPECT_FLOAT_EQ (overlay.beat, 8.0f);
    EXPECT_FLOAT_EQ (overlay.pitch, 60.0f);
    EXPECT_FLOAT_EQ (overlay.opacity, 0.5f);
    ASSERT_EQ (rig.notes().size(), 1u);
    // The same id, and only one note, shows the MIDI file in the same drop was never read.
    EXPECT_EQ (rig.notes()[0].id, rig.original);
    EXPECT_EQ (topModal(), nullptr);
}

TEST (RollFileDrop, AudioDroppedWithAMidiFileOnlyAsksAboutTheScan)
{
    DropRig rig;
    const auto midi = writeMidi ("with-audio.mid", { { 64, 90, 0, 960 } });
    const auto wav = writeWav ("with-midi.wav");
    rig.drop ({ midi.getFullPathName(), wav.getFullPathName() });
    // The audio question comes up, but the note count staying at one shows the MIDI file was not
    // imported with it.
    ASSERT_TRUE (waitFor ([] { return modalTitle() == "Scan Audio"; }, 4000));
    EXPECT_EQ (rig.notes().size(), 1u);
    EXPECT_FALSE (rig.roll().model.imageOverlay.visible);
}

TEST (RollFileDrop, AMidiFileReplacesTheNotesInOneStepKeepingVelocities)
{
    DropRig rig;
    // Capital extension; a velocity-127 note let go after 4 ticks (0.004
    // beats) gets the fallback length.
    const auto midi = writeMidi ("SHOUTED.MID", { { 72, 127, 960, 964 }, { 50, 33, 0, 1920 } });
    // Even with a capital extension, the file is taken as MIDI.
    rig.drop ({ midi.getFullPathName() });
    auto notes = rig.notes();
    ASSERT_EQ (notes.size(), 2u);
    // Sorted by falling note number, so 72 comes first whatever order the store keeps.
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.noteNumber > b.noteNumber; });
    EXPECT_EQ (notes[0].noteNumber, 72);
    EXPECT_EQ (notes[0].velocity, 127);
    // An on tick of 960 gives beat 1.0. The 50 note, from 0 to 1920 ticks, gives 2.0 beats.
    EXPECT_DOUBLE_EQ (notes[0].startBeat, 1.0);
    EXPECT_DOUBLE_EQ (notes[0].lengthBeats, 0.25);
    EXPECT_EQ (notes[1].velocity, 33);
    EXPECT_DOUBLE_EQ (notes[1].lengthBeats, 2.0);
    // Painting copies the store into the roll.
    ASSERT_TRUE (waitFor ([&rig] { return rig.roll().notes.size() == 2; }, 2000));

    // One undo step brings the old sketch back.
    rig.processor.noteStore.undo();
    // A single undo restores exactly the seeded note, so the replacement went in as one step.
    ASSERT_EQ (rig.notes().size(), 1u);
    EXPECT_EQ (rig.notes()[0].id, rig.original);
}

TEST (RollFileDrop, NoteFilesAreScreenedAsImportScreensThem)
{
    DropRig rig;
    // An ".mpe" file out of range is mended as Import mends it.
    const std::string mpe = R"({"format":"Noctavelle-MPE","version":2,"notes":[)"
                            R"({"noteNumber":300,"startBeat":-4,"lengthBeats":1,"velocity":0},)"
                            R"({"noteNumber":61,"startBeat":2,"lengthBeats":1}]})";
    const auto mpeFile = writeBytes ("odd.mpe", std::vector<std::uint8_t> (mpe.begin(), mpe.end()));
    rig.drop ({ mpeFile.getFullPathName() });
    const auto notes = rig.notes();
    ASSERT_FALSE (notes.empty());
    for (const auto& n : notes)
    {
        // This checks every note, whichever of the two the bad fields ended up on after mending.
        EXPECT_TRUE (n.noteNumber >= 0 && n.noteNumber <= 127) << n.noteNumber;
        EXPECT_TRUE (n.velocity >= 1 && n.velocity <= 127) << n.velocity;
        EXPECT_GE (n.startBeat, 0.0);
    }
    EXPECT_EQ (notes.back().velocity, 100); // no "velocity": the default

    // A file with no notes says so, as Import does, and changes nothing.
    const auto before = rig.notes().size();
    // The bytes begin with the MIDI header tag and then stop after two zero bytes, so the file
    // holds no notes.
    const auto junk = writeBytes ("junk.mid", { 'M', 'T', 'h', 'd', 0, 0 });
    rig.drop ({ junk.getFullPathName() });
    ASSERT_TRUE (waitFor ([] { return modalTitle() == "Import"; }, 4000));
    EXPECT_EQ (rig.notes().size(), before);
    // Closing the dialog here keeps the next wait from matching this "Import" box instead of the
    // one the next drop opens.
    closeModals();

    // So does a file of more events than any real one, before reading it.
    const auto events = largeNotesFiles::controllerMidi (MidiFileImport::maxEvents + 1);
    const auto crowded = writeBytes ("crowded.mid", std::vector<std::uint8_t> (events.begin(), events.end()));
    // The clock starts before the drop. Finishing under 2000 ms, scaled for sanitizer builds,
    // shows the event count is refused before the file is parsed.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    rig.drop ({ crowded.getFullPathName() });
    ASSERT_TRUE (waitFor ([] { return modalTitle() == "Import"; }, 4000));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0 * sanitizerSlowdown);
    EXPECT_EQ (rig.notes().size(), before);
}

TEST (RollFileDrop, ADroppedGifStepsOnTheRollsClockUntilAStillImageReplacesIt)
{
    DropRig rig;
    constexpr std::uint32_t red = 0xFF0000, green = 0x00FF00;
    // 50 ms, then a delay of 0 (100 ms), then 10 ms (20 ms).
    const auto gif = writeBytes ("steps.gif", GifBytes (4, 4, { red, green })
                                                  .control (5).image (0, 0, 4, 4, std::vector<int> (16, 0))
                                                  .control (0).image (0, 0, 4, 4, std::vector<int> (16, 1))
                                                  .control (1).image (0, 0, 2, 2, { 0, 0, 0, 0 })
                                                  .finish());
    rig.drop ({ gif.getFullPathName() });
    const auto& overlay = rig.roll().model.imageOverlay;
    ASSERT_TRUE (waitFor ([&overlay] { return overlay.visible; }, 4000));
    ASSERT_EQ (overlay.animation.frames.size(), 3u);
    const auto shows = [&overlay] { return overlay.image.getPixelAt (3, 3).getARGB(); };
    // Pixel (3, 3) lies in the first frame's full 4 x 4 area, where index 0 is red.
    EXPECT_EQ (shows(), 0xFFFF0000u);

    // The editor's ticks run for real; only the clock decides.
    rig.clock.advance (49.0);
    // 150 ms of real message loop at a clock of 49 ms leaves frame 0 in place, so wall time alone
    // never advances the animation.
    runMessageLoopFor (150);
    EXPECT_EQ (overlay.animation.frameIndex, 0);
    rig.clock.advance (1.0);
    ASSERT_TRUE (waitFor ([&overlay] { return overlay.animation.frameIndex == 1; }, 2000));
    EXPECT_EQ (shows(), 0xFF00FF00u);
    // The second frame lasts 100 ms, so the clock is held 1 ms short for a while, then pushed to
    // exactly 100.
    rig.clock.advance (99.0);
    runMessageLoopFor (150);
    EXPECT_EQ (overlay.animation.frameIndex, 1);
    rig.clock.advance (1.0);
    ASSERT_TRUE (waitFor ([&overlay] { return overlay.animation.frameIndex == 2; }, 2000));

    // The FILE menu's image replaces the animation with a still picture.
    rig.editor->loadImageOverlay (writePng ("still.png", 8, 8));
    ASSERT_TRUE (waitFor ([&overlay] { return overlay.image.getWidth() == 8; }, 4000));
    EXPECT_TRUE (overlay.animation.frames.empty());
    EXPECT_EQ (overlay.image.getWidth(), 8);
    // Another 500 ms on the clock leaves the 8-pixel still image in place, which shows the
    // animation stopped.
    rig.clock.advance (500.0);
    runMessageLoopFor (100);
    EXPECT_EQ (overlay.image.getWidth(), 8);
}

TEST (RollFileDrop, AGifOverItsLimitsIsRefusedWithAToastAndTheNextFileTried)
{
    DropRig rig;
    constexpr std::uint32_t red = 0xFF0000;
    // The canvas is 2 x 2, but the frame sits at (1, 1) and is 4 x 4, so it reaches past the
    // canvas.
    const auto outside = writeBytes ("outside.gif", GifBytes (2, 2, { red, red }).image (1, 1, 4, 4, std::vector<int> (16, 0)).finish());
    const auto midi = writeMidi ("after-gif.mid", { { 64, 90, 0, 960 } });
    rig.drop ({ outside.getFullPathName(), midi.getFullPathName() });
    ASSERT_TRUE (waitFor ([&rig] { return rig.roll().model.toast.active; }, 4000));
    EXPECT_FALSE (rig.roll().model.imageOverlay.visible);
    EXPECT_TRUE (rig.roll().model.toast.title.contains ("outside.gif"));
    EXPECT_TRUE (rig.roll().model.toast.subtitle.contains ("outside"));
    // After the refusal, the MIDI file from the same drop replaces the notes with its single 64.
    ASSERT_EQ (rig.notes().size(), 1u);
    EXPECT_EQ (rig.notes()[0].noteNumber, 64);

    // A GIF of one frame is a still image.
    const auto single = writeBytes ("single.gif", GifBytes (3, 2, { red, red }).image (0, 0, 3, 2, std::vector<int> (6, 0)).finish());
    rig.drop ({ single.getFullPathName() });
    ASSERT_TRUE (waitFor ([&rig] { return rig.roll().model.imageOverlay.visible; }, 4000));
    EXPECT_EQ (rig.roll().model.imageOverlay.image.getWidth(), 3);
    EXPECT_TRUE (rig.roll().model.imageOverlay.animation.frames.empty());
}

// Pictures that once ended the program at once: each is refused with its
// reason, and the drop goes on to the next file.
TEST (RollFileDrop, DamagedPicturesAreRefusedWithAToastAndTheNextFileTried)
{
    // Each damaged picture is derived from these valid 64 x 64 noise images.
    DropRig rig;
    const auto png = imageBytes::png (imageBytes::noise (64, 64));
    const auto jpeg = imageBytes::jpeg (imageBytes::noise (64, 64));
    const struct
    {
        juce::File file;
        const char* reason;
    } cases[] = {
        { writeBytes ("cut.png", imageBytes::cut (png, 74)), "damaged" },
        { writeBytes ("cut.jpg", imageBytes::cut (jpeg, 300)), "damaged" },
        { writeBytes ("huge.png", imageBytes::pngClaiming (png, 16384, 16384)), "256 MB" },
        { writeBytes ("wide.gif", imageBytes::wideGif()), "65535 x 65535 pixels" },
        { writeBytes ("lzw12.gif", imageBytes::codeSize12Gif()), "damaged" },
    };
    // Each round's MIDI note is one higher (51 to 55), so the wait below can tell this round's
    // import from the last one.
    int key = 50;
    for (const auto& c : cases)
    {
        const auto midi = writeMidi ("after-" + c.file.getFileNameWithoutExtension() + ".mid", { { ++key, 90, 0, 960 } });
        rig.drop ({ c.file.getFullPathName(), midi.getFullPathName() });
        const auto name = c.file.getFileName();
        // EXPECT rather than ASSERT, so one failing picture still lets the remaining cases run.
        EXPECT_TRUE (waitFor ([&] { return rig.roll().model.toast.title == "Image not loaded: " + name; }, 4000)) << name;
        EXPECT_FALSE (rig.roll().model.imageOverlay.visible) << name;
        EXPECT_TRUE (rig.roll().model.toast.subtitle.contains (c.reason)) << name << ": " << rig.roll().model.toast.subtitle;
        // The next file is read once the picture is refused: its note comes after the toast.
        EXPECT_TRUE (waitFor ([&] { const auto n = rig.notes(); return n.size() == 1u && n[0].noteNumber == key; }, 4000)) << name;
    }
}

TEST (RollImagePanel, EverySliderSetsItsValueAndClearImageStopsTheAnimation)
{
    DropRig rig;
    auto& roll = rig.roll();
    constexpr std::uint32_t red = 0xFF0000, green = 0x00FF00;
    const auto gif = writeBytes ("panel.gif", GifBytes (2, 2, { red, green })
                                                  .image (0, 0, 2, 2, { 0, 0, 0, 0 })
                                                  .image (0, 0, 2, 2, { 1, 1, 1, 1 }).finish());
    rig.drop ({ gif.getFullPathName() });
    // The panel's rectangle is filled in only once the roll has painted the overlay's controls.
    ASSERT_TRUE (waitFor ([&roll] { return ! roll.paintedControls.imagePanelBounds.isEmpty(); }));
    const auto panel = roll.paintedControls.imagePanelBounds;
    auto& overlay = roll.model.imageOverlay;
    // The switch sits 127 px below the panel's top. Clicking it leaves the overlay unlocked, as
    // the sliders below need.
    const auto lockSwitch = rig.fromRoll (panel.getCentreX(), panel.getY() + 127.0f);
    rig.mouse->click (lockSwitch.x, lockSwitch.y);
    ASSERT_FALSE (overlay.locked);

    const float contentBeats = (float) roll.model.view.contentBeats;
    const struct
    {
        float trackTop;        // the slider's row below the panel's top
        float (*value) (const ImageOverlay&);
        float atMiddle;
    } sliders[] = {
        { 29.0f, [] (const ImageOverlay& o) { return o.opacity; }, 0.5f },
        { 55.0f, [] (const ImageOverlay& o) { return o.beat; }, contentBeats / 2.0f },
        { 81.0f, [] (const ImageOverlay& o) { return o.pitch; }, 63.5f },
        { 107.0f, [] (const ImageOverlay& o) { return o.scaleW; }, 2.55f },
        { 155.0f, [] (const ImageOverlay& o) { return o.scaleH; }, 2.55f },
    };
    for (const auto& s : sliders)
    {
        // The click lands 7 px into each slider's row, at the panel's horizontal centre, which is
        // the middle of the track.
        const auto at = rig.fromRoll (panel.getCentreX(), panel.getY() + s.trackTop + 7.0f);
        rig.mouse->pause();
        rig.mouse->click (at.x, at.y);
        EXPECT_NEAR (s.value (overlay), s.atMiddle, 0.01f) << s.trackTop;
    }
    EXPECT_FLOAT_EQ (overlay.scaleW, 2.55f); // Scale H alone while Free

    // Clear Image is the control 14 px above the panel's bottom.
    const auto clear = rig.fromRoll (panel.getCentreX(), panel.getBottom() - 14.0f);
    rig.mouse->pause();
    rig.mouse->click (clear.x, clear.y);
    EXPECT_FALSE (overlay.visible);
    EXPECT_TRUE (overlay.animation.frames.empty());
    // Clearing drops the frames and the image both, so no animation step can bring a picture back.
    EXPECT_FALSE (overlay.image.isValid());
}
