#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <chrono>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/FileMenu.h"
#include "gui/ChooserDialog.h"
#include "gui/ChooserRows.h"
#include "gui/FindChild.h"
#include "gui/files/PickedFileReader.h"
#include "gui/CreatedEditorRig.h"
#include "gui/ModalWindows.h"
#include "gui/OpenMenus.h"
#include "gui/RecordingLook.h"
#include "gui/generators/LFODialog.h"
#include "files/MidiFileImport.h"
#include "files/MpeNotesFile.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"
#include "settings/AppSettings.h"
#include "support/GifBytes.h"
#include "support/ImageBytes.h"
#include "support/LargeNotesFiles.h"
#include "support/MidiNotesBytes.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"
#include "support/CutShortFile.h"
#include "support/LeasedFile.h"
#include "support/StalledShare.h"
#include "support/StuckPipe.h"
#include "support/TestEnvironment.h"
#include "support/ThreadsNamed.h"
#include "support/ToneFile.h"

// Files a person picks through the FILE menu of the editor the processor
// creates, pressed and chosen as a person does: damaged pictures, named
// pipes and damaged audio are refused with a word, at once, and never hang
// the window.

namespace
{
juce::File pickFolder()
{
    auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("outside-files")
                      .getNonexistentChildFile (testing::UnitTest::GetInstance()->current_test_info()->name(), "");
    folder.createDirectory();
    return folder;
}

juce::File writeBytes (const juce::File& folder, const juce::String& name, const std::vector<std::uint8_t>& bytes)
{
    auto file = folder.getChildFile (name);
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

struct MenuRig : CreatedEditorRig
{
    ~MenuRig() { closeModals(); }

    // Presses FILE, chooses the item, and answers its chooser with the file;
    // how long the answer took.
    double pick (const juce::String& item, const juce::File& file)
    {
        auto dialog = openChooser (item);
        if (dialog.browser == nullptr)
            return 0.0;
        const auto start = std::chrono::steady_clock::now();
        dialog.choose (file, "Open");
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    }

    // Presses FILE and chooses the item; the chooser it opens.
    ChooserDialog openChooser (const juce::String& item)
    {
        const auto at = editor->fileButton.getBounds().getCentre().toFloat();
        mouse->click (at.x, at.y);
        EXPECT_TRUE (waitFor ([&item] { return openmenus::itemTexts().contains (item); }, 2000)) << item;
        EXPECT_TRUE (openmenus::choose (item)) << item;
        auto dialog = ChooserDialog::waitForOne();
        EXPECT_NE (dialog.browser, nullptr) << item;
        return dialog;
    }

    const RollToast& toast() { return roll().model.toast; }
};

// A press and release of the left button at `at` in `inside`, sent through
// the window's peer as the windowing system delivers them.
void clickThroughPeer (juce::Component& inside, juce::Point<int> at)
{
    auto* window = inside.getTopLevelComponent();
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto p = window->getLocalPoint (&inside, at).toFloat();
    const auto time = juce::Time::currentTimeMillis();
    for (const auto& [mods, step] : { std::pair { juce::ModifierKeys(), 0 },
                                      std::pair { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1 },
                                      std::pair { juce::ModifierKeys(), 2 } })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time + step * 10);
}

juce::String topBoxTitle()
{
    auto* box = dynamic_cast<juce::AlertWindow*> (topModal());
    return box != nullptr ? box->getName() : juce::String();
}

void pressBoxButton (const juce::String& text)
{
    ASSERT_TRUE (waitFor ([] { return dynamic_cast<juce::AlertWindow*> (topModal()) != nullptr; }, chooserTimeoutMs));
    auto* button = findChild<juce::TextButton> (*topModal(), [&] (juce::TextButton& b) { return b.getButtonText() == text; });
    ASSERT_NE (button, nullptr) << text;
    button->triggerClick();
}

// Answers the item's chooser with the file; the answer comes at once and
// shows the one message box `box` (its title and text joined by '|').
void expectPickSays (MenuRig& rig, RecordingLook& look, const juce::String& item, const juce::File& file,
                     const juce::String& box)
{
    look.boxes.clear();
    EXPECT_LT (rig.pick (item, file), 2000.0 * sanitizerSlowdown) << box;
    EXPECT_TRUE (waitFor ([&] { return ! look.boxes.isEmpty(); }, chooserTimeoutMs)) << box;
    EXPECT_EQ (look.boxes.joinIntoString ("|"), box);
    closeModals();
}
} // namespace

TEST (OutsideFiles, ImportImageRefusesDamagedPicturesWithAToastAndReadsWhatTheBytesAre)
{
    MenuRig rig;
    const auto folder = pickFolder();
    StuckPipe pipe (folder.getChildFile ("pipe.png"));
    ASSERT_TRUE (pipe.isMade());
    const struct
    {
        juce::File file;
        const char* reason;
    } refused[] = {
        { writeBytes (folder, "cut.png", imageBytes::cut (imageBytes::png (imageBytes::noise (64, 64)), 74)), "damaged" },
        { writeBytes (folder, "cut.jpg", imageBytes::cut (imageBytes::jpeg (imageBytes::noise (64, 64)), 300)), "damaged" },
        { writeBytes (folder, "wide.gif", imageBytes::wideGif()), "65535 x 65535 pixels" },
        { writeBytes (folder, "lzw12.gif", imageBytes::codeSize12Gif()), "damaged" },
        { writeBytes (folder, "wide-gif.jpg", imageBytes::wideGif()), "65535 x 65535 pixels" },
        // Once 12 s of the window's time: now read beside it, and bounded.
        { writeBytes (folder, "scans.jpg", imageBytes::progressiveJpeg (16384, 4096, 255)), "too many scans" },
        { pipe.getFile(), "not a regular file" },
    };
    const auto& overlay = rig.roll().model.imageOverlay;
    for (const auto& r : refused)
    {
        const auto ms = rig.pick ("Import Image...", r.file);
        EXPECT_LT (ms, 2000.0 * sanitizerSlowdown) << r.file.getFileName();
        const auto title = "Image not loaded: " + r.file.getFileName();
        EXPECT_TRUE (waitFor ([&] { return rig.toast().active && rig.toast().title == title; },
                             8000)) << title; // a bounded decode, on a busy machine
        EXPECT_FALSE (overlay.visible) << r.file.getFileName();
        EXPECT_TRUE (rig.toast().subtitle.contains (r.reason)) << r.file.getFileName() << ": " << rig.toast().subtitle;
    }
    EXPECT_FALSE (pipe.hadToRelease()) << "the pipe was opened";

    // A GIF named ".png" animates; a BMP shows.
    constexpr std::uint32_t red = 0xFF0000, green = 0x00FF00;
    const auto animated = writeBytes (folder, "animated.png", GifBytes (4, 4, { red, green })
                                                                  .control (5).image (0, 0, 4, 4, std::vector<int> (16, 0))
                                                                  .control (5).image (0, 0, 4, 4, std::vector<int> (16, 1))
                                                                  .finish());
    rig.pick ("Import Image...", animated);
    ASSERT_TRUE (waitFor ([&overlay] { return overlay.visible; }, 4000));
    EXPECT_EQ (overlay.animation.frames.size(), 2u);

    rig.pick ("Import Image...", writeBytes (folder, "picture.bmp", imageBytes::bmp (3, 2, 24)));
    ASSERT_TRUE (waitFor ([&overlay] { return overlay.image.getWidth() == 3; }, 4000));
    EXPECT_TRUE (overlay.animation.frames.empty());
    EXPECT_EQ (overlay.image.getWidth(), 3);
    EXPECT_EQ (overlay.image.getPixelAt (2, 1).getARGB(), 0xFF5028C8u);
}

namespace
{
double msSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

// A picture at the limits takes seconds to decode. A newer pick does not
// wait for it, and closing the editor does not wait for it either: the
// read stops at its next check and its thread ends soon after.
TEST (OutsideFiles, ImportImageStopsAReadThatIsSupersededOrLeftWhenTheEditorCloses)
{
    const auto folder = pickFolder();
    const auto slow = writeBytes (folder, "large.png", imageBytes::slowPng (8192, 8192));
    const auto small = writeBytes (folder, "small.bmp", imageBytes::bmp (3, 2, 24));
    const double boundMs = 250.0 * sanitizerSlowdown;
    MenuRig rig;
    const auto& overlay = rig.roll().model.imageOverlay;

    rig.pick ("Import Image...", slow);
    ASSERT_TRUE (waitFor ([] { return threadsNamed ("image reader") == 1; }, chooserTimeoutMs));
    rig.pick ("Import Image...", small);
    const auto picked = std::chrono::steady_clock::now();
    ASSERT_TRUE (waitFor ([&overlay] { return overlay.image.getWidth() == 3; }, chooserTimeoutMs));
    EXPECT_LT (msSince (picked), boundMs);
    EXPECT_TRUE (waitFor ([] { return threadsNamed ("image reader") == 0; }, chooserTimeoutMs));

    rig.pick ("Import Image...", slow);
    ASSERT_TRUE (waitFor ([] { return threadsNamed ("image reader") == 1; }, chooserTimeoutMs));
    runMessageLoopFor (100); // well inside the decode
    const auto closing = std::chrono::steady_clock::now();
    rig.editor.reset();
    EXPECT_LT (msSince (closing), boundMs);
    EXPECT_TRUE (waitFor ([] { return threadsNamed ("image reader") == 0; }, chooserTimeoutMs));
    // The answer, were one sent, would reach a roll that is gone.
    runMessageLoopFor (100);
}

TEST (OutsideFiles, PipesChosenForNotesOrASketchAreRefusedAtOnce)
{
    MenuRig rig;
    const auto folder = pickFolder();
    const auto notesBefore = rig.processor.noteStore.copyNotes().size();
    const struct
    {
        const char* item;
        const char* name;
        const char* boxTitle;
    } cases[] = {
        { "Import MIDI / MPE...", "pipe.mid", "Import" },
        { "Import MIDI / MPE...", "pipe.mpe", "Import" },
        { "Open Sketch (.nv)...", "pipe.nv", "Open Sketch" },
    };
    for (const auto& c : cases)
    {
        StuckPipe pipe (folder.getChildFile (c.name));
        ASSERT_TRUE (pipe.isMade());
        const auto ms = rig.pick (c.item, pipe.getFile());
        EXPECT_LT (ms, 2000.0 * sanitizerSlowdown) << c.name;
        EXPECT_TRUE (waitFor ([&] { return topBoxTitle().isNotEmpty(); }, chooserTimeoutMs)) << c.name;
        EXPECT_TRUE (topBoxTitle().startsWith (c.boxTitle)) << c.name << ": " << topBoxTitle();
        EXPECT_FALSE (pipe.hadToRelease()) << c.name << " was opened";
        closeModals();
    }
    EXPECT_EQ (rig.processor.noteStore.copyNotes().size(), notesBefore);
}

// The scan says why it made nothing, as the sampler does; a file cut short
// while it is read is scanned as far as it goes; one that another program
// has lent out is waited for, and the roll says so, but a scan picked next
// never waits behind it.
TEST (OutsideFiles, ImportAudioSaysWhyAFileMakesNoScanAndNeverHangsOnOne)
{
    MenuRig rig;
    const auto folder = pickFolder();
    StuckPipe pipe (folder.getChildFile ("pipe.wav"));
    ASSERT_TRUE (pipe.isMade());
    const auto damaged = folder.getChildFile ("damaged.wav");
    ASSERT_TRUE (damaged.replaceWithText ("RIFF this is no audio"));
    const auto flac = writeNoiseFlac ("outside-files", "cut short.flac", 30.0);
    const CutShortFile cut (flac, flac.getSize() / 2, 3000);
    ASSERT_TRUE (cut.isWatched());
    const LeasedFile lent (writeNoiseFlac ("outside-files", "lent.flac", 1.0), 3000);
    ASSERT_TRUE (lent.isLeased());
    auto& scanner = rig.processor.audioScanner;
    const struct
    {
        juce::File file;
        const char* reason; // null: it is scanned
    } cases[] = { { pipe.getFile(), "not a regular file" }, { damaged, "damaged" }, { lent.getFile(), nullptr },
                  { cut.getFile(), nullptr } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        rig.pick ("Import Audio...", c.file);
        pressBoxButton ("Scan");
        if (c.file == lent.getFile())
        {
            ASSERT_TRUE (waitFor ([&] { return lent.openWasTried(); }, chooserTimeoutMs));
            EXPECT_TRUE (scanner.isBusy());
            // The roll says what the scan waits for, not a progress that does not move.
            EXPECT_TRUE (waitFor ([&] { return scanner.getLentFileWaitedFor() == "lent.flac"; }, chooserTimeoutMs));
            continue;
        }
        if (c.reason == nullptr)
        {
            ASSERT_TRUE (waitFor ([&] { return ! scanner.isBusy(); }, chooserTimeoutMs));
            EXPECT_EQ (scanner.getFileName(), c.file.getFileName());
            continue;
        }
        const auto title = "Could not load " + c.file.getFileName();
        ASSERT_TRUE (waitFor ([&] { return rig.toast().active && rig.toast().title == title; }, chooserTimeoutMs))
            << title << " / " << rig.toast().title;
        EXPECT_TRUE (rig.toast().subtitle.contains (c.reason)) << rig.toast().subtitle;
        EXPECT_FALSE (scanner.isBusy());
        EXPECT_FALSE (scanner.hasScan());
    }
    EXPECT_FALSE (pipe.hadToRelease()) << "the pipe was opened";
    EXPECT_FALSE (lent.readerWaited (LeasedFile::Clock::now())) << "the next scan waited behind the lent file";
    EXPECT_TRUE (waitFor ([&cut] { return cut.wasCut(); }, 2000));
    EXPECT_FALSE (cut.hadToRestore()) << "the scan read the cut file without end";
}

// A file on a share that stopped answering holds its scan's loader in a
// read; Import Audio of another file then scans that one at once, and the
// roll no longer shows the first one's progress.
TEST (OutsideFiles, ImportAudioNeverWaitsBehindAScanHeldByAStalledShare)
{
    StalledShare share;
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    MenuRig rig;
    auto& scanner = rig.processor.audioScanner;
    const auto stalled = share.put ("silent share.flac", writeNoiseFlac ("outside-files", "silent share.flac", 2.0));
    const auto second = writeTone ("outside-files", "one second.wav", 44100);

    rig.pick ("Import Audio...", stalled);
    pressBoxButton ("Scan");
    ASSERT_TRUE (waitFor ([&] { return share.heldCount() >= 1; }, chooserTimeoutMs)) << "the scan never read the share";
    rig.pick ("Import Audio...", second);
    pressBoxButton ("Scan");
    const auto scanning = std::chrono::steady_clock::now();
    EXPECT_TRUE (waitFor ([&] { return ! scanner.isBusy(); }, 1000)) << "Analyzing... "
                                                                                                  << scanner.getProgress() * 100.0f << "%";
    const auto scannedMs = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - scanning).count();
    EXPECT_LT (scannedMs, 1000.0 * sanitizerSlowdown);
    EXPECT_EQ (scanner.getFileName(), "one second.wav");
    EXPECT_TRUE (scanner.hasScan());
    share.answerNow();
    runMessageLoopFor (200);
    EXPECT_EQ (scanner.getFileName(), "one second.wav") << "the first scan published when its share answered";
    EXPECT_FALSE (share.hadToAnswerForIt());
}

// A MIDI file of more events than any real one, or a note file larger than
// a whole sketch, is refused with a word before it is read, and the drawn
// note stays as it was, undo and all.
TEST (OutsideFiles, NotesFilesPastTheirCapsAreRefusedAndTheSketchIsKept)
{
    RecordingLook look;
    MenuRig rig;
    rig.editor->setLookAndFeel (&look);
    const auto folder = pickFolder();
    const auto drawAt = rig.at (62, 3.4);
    rig.mouse->click (drawAt.x, drawAt.y);
    const auto drawn = rig.processor.noteStore.copyNotes();
    ASSERT_EQ (drawn.size(), 1u);

    const auto events = largeNotesFiles::controllerMidi (MidiFileImport::maxEvents + 1);
    const auto midi = writeBytes (folder, "events.mid", std::vector<std::uint8_t> (events.begin(), events.end()));
    const auto mpe = folder.getChildFile ("sketch.mpe");
    ASSERT_TRUE (largeNotesFiles::makeSparse (mpe, (juce::int64) MpeNotesFile::maxFileBytes + 1));
    const struct
    {
        const char* item;
        juce::File file;
        const char* box;
    } cases[] = {
        { "Import MIDI / MPE...", midi, "Import: File too large to import: events.mid" },
        { "Merge MIDI / MPE...", midi, "Merge: File too large to merge: events.mid" },
        { "Import MIDI / MPE...", mpe, "Import: File too large to import: sketch.mpe" },
    };
    for (const auto& c : cases)
    {
        expectPickSays (rig, look, c.item, c.file, c.box);
        const auto notes = rig.processor.noteStore.copyNotes();
        ASSERT_EQ (notes.size(), 1u) << c.box;
        EXPECT_EQ (notes[0].noteNumber, 62);
        EXPECT_EQ (notes[0].startBeat, drawn[0].startBeat);
    }
    rig.processor.noteStore.undo();
    EXPECT_TRUE (rig.processor.noteStore.copyNotes().empty()) << "the drawing was the last step";
    rig.editor->setLookAndFeel (nullptr);
}

// A MIDI file that could not be read may hold notes: it is reported as not
// read, with why where that is known, and only one that was read says it
// holds no notes. The sketch stays as it was every time, and a lent file is
// refused at once.
TEST (OutsideFiles, ImportSaysWhenAMidiFileCouldNotBeReadRatherThanThatItHasNoNotes)
{
    RecordingLook look;
    MenuRig rig;
    rig.editor->setLookAndFeel (&look);
    const auto folder = pickFolder();
    const auto notesBefore = rig.processor.noteStore.copyNotes().size();

    const LeasedFile lent (writeBytes (folder, "lent.mid", midiNotesBytes ({ 60, 62 })));
    StuckPipe pipe (folder.getChildFile ("pipe.mid"));
    ASSERT_TRUE (pipe.isMade());
    auto damaged = midiNotesBytes ({ 60, 62 });
    damaged.resize (20);
    struct Case
    {
        const char* item;
        juce::File file;
        juce::String box;
    };
    std::vector<Case> cases = {
        { "Import MIDI / MPE...", pipe.getFile(), "Import: Could not read file: pipe.mid\nIt is not a regular file." },
        { "Import MIDI / MPE...", writeBytes (folder, "damaged.mid", damaged), "Import: No notes found in: damaged.mid" },
        { "Import MIDI / MPE...", writeBytes (folder, "empty.mid", midiNotesBytes ({})), "Import: No notes found in: empty.mid" },
    };
    if (lent.isLeased())
    {
        cases.push_back ({ "Import MIDI / MPE...", lent.getFile(), "Import: Could not read file: lent.mid\n" + lentFileReason() });
        cases.push_back ({ "Merge MIDI / MPE...", lent.getFile(), "Merge: Could not read file: lent.mid\n" + lentFileReason() });
    }
    LeasedFile::Clock::time_point lentRefused;
    for (const auto& c : cases)
    {
        expectPickSays (rig, look, c.item, c.file, c.box);
        if (c.file == lent.getFile())
            lentRefused = LeasedFile::Clock::now();
        EXPECT_EQ (rig.processor.noteStore.copyNotes().size(), notesBefore) << c.box;
    }
    EXPECT_FALSE (pipe.hadToRelease()) << "the pipe was opened";
    EXPECT_FALSE (lent.readerWaited (lentRefused)) << "the import waited for the lent file";
    rig.editor->setLookAndFeel (nullptr);
    if (! lent.isLeased())
        GTEST_SKIP() << "this file system gives no leases: the lent file was not tried";
}

// Forty pictures named in the old Windows character set ("Voil\xe0 - ...": a
// lead byte, then a space) in the folder the chooser opens on aborted the
// program while the chooser listed them. They are listed, each byte that is
// not UTF-8 shown as '?'. The chooser hands back the name as its text box
// holds it, which is not the name on disk: such a picture is never opened
// under a changed path; Open stays off and Cancel leaves everything as it was.
TEST (OutsideFiles, ImportImageListsPicturesWhoseNamesAreNotUtf8AndOpensNoneUnderAnotherName)
{
    MenuRig rig;
    const auto desktop = getUserFolders().getDesktopFolder();
    ASSERT_TRUE (desktop.createDirectory());
    struct Pictures
    {
        std::vector<std::string> paths;
        ~Pictures()
        {
            for (const auto& path : paths)
                ::unlink (path.c_str());
        }
    } pictures;
    const auto bmp = imageBytes::bmp (3, 2, 24);
    for (int i = 0; i < 40; ++i)
    {
        auto path = std::string (desktop.getFullPathName().toRawUTF8()) + "/Voil\xe0 - chorus sketch "
                    + std::to_string (10 + i) + ".bmp";
        std::ofstream (path, std::ios::binary).write (reinterpret_cast<const char*> (bmp.data()), (std::streamsize) bmp.size());
        pictures.paths.push_back (std::move (path));
    }
    // Ill-formed in the other ways, first by name: an encoded surrogate and
    // over-long forms of 'a'.
    const struct
    {
        const char* bytes;
        const char* shown;
    } otherNames[] { { "Attic 1 \xed\xa0\x80.bmp", "Attic 1 ???.bmp" },
                     { "Attic 2 \xc1\xa1.bmp", "Attic 2 ??.bmp" },
                     { "Attic 3 \xe0\x81\xa1.bmp", "Attic 3 ???.bmp" } };
    for (const auto& name : otherNames)
    {
        auto path = std::string (desktop.getFullPathName().toRawUTF8()) + "/" + name.bytes;
        std::ofstream (path, std::ios::binary).write (reinterpret_cast<const char*> (bmp.data()), (std::streamsize) bmp.size());
        pictures.paths.push_back (std::move (path));
    }

    auto dialog = rig.openChooser ("Import Image...");
    ASSERT_NE (dialog.browser, nullptr);
    auto* list = findChild<juce::FileListComponent> (*dialog.dialog);
    ASSERT_NE (list, nullptr);
    ASSERT_TRUE (waitFor ([list] { return list->getModel()->getNumRows() == 43; }, chooserTimeoutMs))
        << list->getModel()->getNumRows();
    ASSERT_EQ (dialog.browser->getRoot(), desktop);
    // The list's rows follow its folder a message later (see enterChooserRow).
    list->updateContent();

    clickThroughPeer (*list, list->getRowPosition (6, true).getCentre());
    auto* nameBox = findChild<juce::TextEditor> (*dialog.dialog);
    ASSERT_NE (nameBox, nullptr);
    // The browser takes the row's name a moment after the click.
    const auto showsName = [nameBox] (const juce::String& name) {
        return waitFor ([nameBox, name] { return nameBox->getText() == name; }, chooserTimeoutMs);
    };
    EXPECT_TRUE (showsName ("Voil? - chorus sketch 13.bmp")) << nameBox->getText();
    EXPECT_FALSE (dialog.browser->getSelectedFile (0).exists());

    const auto button = [&dialog] (const char* text) {
        return findChild<juce::TextButton> (*dialog.dialog, [text] (juce::TextButton& b) { return b.getButtonText() == text; });
    };
    ASSERT_NE (button ("Open"), nullptr);
    EXPECT_FALSE (button ("Open")->isEnabled());
    for (int row = 0; row < 3; ++row)
    {
        clickThroughPeer (*list, list->getRowPosition (row, true).getCentre());
        EXPECT_TRUE (showsName (otherNames[row].shown)) << nameBox->getText();
        EXPECT_FALSE (dialog.browser->getSelectedFile (0).exists()) << row;
        EXPECT_FALSE (button ("Open")->isEnabled()) << row;
    }
    ASSERT_NE (button ("Cancel"), nullptr);
    clickThroughPeer (*button ("Cancel"), button ("Cancel")->getLocalBounds().getCentre());
    ASSERT_TRUE (waitFor ([&dialog] { return topModal() != dialog.dialog; }, chooserTimeoutMs));
    runMessageLoopFor (20);
    EXPECT_FALSE (rig.roll().model.imageOverlay.visible);
    for (const auto& path : pictures.paths)
        EXPECT_EQ (::access (path.c_str(), F_OK), 0) << path;
}

namespace
{
// The raw names in `folder`, as they lie on disk.
std::vector<std::string> rawNames (const juce::File& folder)
{
    std::vector<std::string> names;
    if (auto* dir = ::opendir (folder.getFullPathName().toRawUTF8()))
    {
        while (const auto* entry = ::readdir (dir))
            if (std::string (entry->d_name) != "." && std::string (entry->d_name) != "..")
                names.emplace_back (entry->d_name);
        ::closedir (dir);
    }
    std::sort (names.begin(), names.end());
    return names;
}

void writeRaw (const juce::File& folder, const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const auto path = std::string (folder.getFullPathName().toRawUTF8()) + "/" + name;
    std::ofstream (path, std::ios::binary).write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
}

// Opens the chooser of a menu item of EXPORT or FILE, shows it `folder`
// as a person typing its path does, and waits for `rows` rows.
ChooserDialog openChooserOn (MenuRig& rig, juce::Component& menuButton, const juce::String& item, const juce::File& folder,
                             int rows)
{
    const auto at = rig.editor->getLocalArea (&menuButton, menuButton.getLocalBounds()).getCentre().toFloat();
    rig.mouse->click (at.x, at.y);
    EXPECT_TRUE (waitFor ([&item] { return openmenus::itemTexts().contains (item); }, 2000)) << item;
    EXPECT_TRUE (openmenus::choose (item)) << item;
    auto dialog = ChooserDialog::waitForOne();
    if (dialog.browser == nullptr)
        return dialog;
    dialog.browser->setRoot (folder);
    auto* list = findChild<juce::FileListComponent> (*dialog.dialog);
    EXPECT_TRUE (list != nullptr && waitFor ([list, rows] { return list->getModel()->getNumRows() == rows; }, chooserTimeoutMs))
        << item;
    return dialog;
}

// Clicks row `row` of the chooser's list, then its button `text`, through the window's peer.
void pickRowAndPress (const ChooserDialog& dialog, int row, const juce::String& text)
{
    auto* list = findChild<juce::FileListComponent> (*dialog.dialog);
    ASSERT_NE (list, nullptr);
    // The list's rows follow its folder a message later (see enterChooserRow).
    list->updateContent();
    clickThroughPeer (*list, list->getRowPosition (row, true).getCentre());
    auto* button = findChild<juce::TextButton> (*dialog.dialog, [&text] (juce::TextButton& b) { return b.getButtonText() == text; });
    ASSERT_NE (button, nullptr) << text;
    // The browser takes the row's name a moment after the click.
    ASSERT_TRUE (waitFor ([button] { return button->isEnabled(); }, chooserTimeoutMs)) << text;
    clickThroughPeer (*button, button->getLocalBounds().getCentre());
    ASSERT_TRUE (waitFor ([&dialog] { return topModal() != dialog.dialog; }, chooserTimeoutMs));
}
} // namespace

// A row named in the old Windows character set is listed with '?' for its
// stray byte, and the chooser hands back that '?' name: saving over the
// picked row wrote a second file under the name shown. Every save and export
// chooser now refuses it with a message and writes nothing.
TEST (OutsideFiles, SavingOverARowWhoseNameIsNotUtf8WritesNothingAndSaysWhy)
{
    RecordingLook look;
    MenuRig rig;
    rig.editor->setLookAndFeel (&look);
    rig.addNote (62, 0.0, 1.0);
    const struct
    {
        juce::Component* menuButton;
        const char* item;
        const char* extension;
    } cases[] = {
        { &rig.editor->exportButton, "Export MIDI (.mid)", ".mid" },
        { &rig.editor->exportButton, "Export MPE MIDI (.mpe)", ".mpe" },
        { &rig.editor->fileButton, "Save Sketch (.nv)...", ".nv" },
    };
    for (const auto& c : cases)
    {
        const auto folder = pickFolder();
        const auto name = std::string ("Voil\xe0 - chorus") + c.extension;
        writeRaw (folder, name, { 'x' });
        look.boxes.clear();

        auto dialog = openChooserOn (rig, *c.menuButton, c.item, folder, 1);
        ASSERT_NE (dialog.browser, nullptr) << c.item;
        pickRowAndPress (dialog, 0, "Save");
        ASSERT_TRUE (waitFor ([&] { return ! look.boxes.isEmpty(); }, chooserTimeoutMs)) << c.item;
        EXPECT_EQ (look.boxes[0], juce::String::fromUTF8 ((std::string ("Name not UTF-8: \"Voil? - chorus") + c.extension
                                                          + "\" is also how the list shows \"Voil\xef\xbf\xbd - chorus"
                                                          + c.extension + "\", a name that is not UTF-8 text, so which "
                                                          "file you meant is unknown and nothing was opened or written. "
                                                          "Rename that file and choose again.").c_str()));
        closeModals();
        runMessageLoopFor (50);
        EXPECT_EQ (rawNames (folder), std::vector<std::string> { name }) << c.item;
    }
    rig.editor->setLookAndFeel (nullptr);
}

// Two pictures whose names show alike, one of them not UTF-8: the list
// shows them as one row, and that row handed back the name of the one that
// is UTF-8 whichever was meant. Which one cannot be told, so neither opens.
TEST (OutsideFiles, ImportImageOpensNeitherOfTwoPicturesWhoseNamesShowAlike)
{
    RecordingLook look;
    MenuRig rig;
    rig.editor->setLookAndFeel (&look);
    const auto folder = pickFolder();
    const auto bmp = imageBytes::bmp (3, 2, 24);
    writeRaw (folder, "Voil\xe0 - chorus.bmp", bmp);
    writeRaw (folder, "Voil? - chorus.bmp", bmp);

    auto dialog = openChooserOn (rig, rig.editor->fileButton, "Import Image...", folder, 1);
    ASSERT_NE (dialog.browser, nullptr);
    pickRowAndPress (dialog, 0, "Open");
    ASSERT_TRUE (waitFor ([&] { return ! look.boxes.isEmpty(); }, chooserTimeoutMs));
    EXPECT_TRUE (look.boxes[0].startsWith ("Name not UTF-8: \"Voil? - chorus.bmp\" is also how the list shows"))
        << look.boxes[0];
    closeModals();
    runMessageLoopFor (50);
    EXPECT_FALSE (rig.roll().model.imageOverlay.visible);
    rig.editor->setLookAndFeel (nullptr);
}

namespace
{
// The first message box the answer brought up, once it is there; every box
// is closed again before the next row.
juce::String takeFirstBox (RecordingLook& look)
{
    EXPECT_TRUE (waitFor ([&] { return ! look.boxes.isEmpty(); }, chooserTimeoutMs));
    const auto first = look.boxes.isEmpty() ? juce::String() : look.boxes[0];
    closeModals();
    runMessageLoopFor (50);
    return first;
}

// Types `name` into the chooser's name box and presses `text`.
void typeAndPress (const ChooserDialog& dialog, const juce::String& name, const juce::String& text)
{
    dialog.browser->setFileName (name);
    auto* button = findChild<juce::TextButton> (*dialog.dialog, [&text] (juce::TextButton& b) { return b.getButtonText() == text; });
    ASSERT_NE (button, nullptr) << text;
    ASSERT_TRUE (waitFor ([button] { return button->isEnabled(); }, chooserTimeoutMs)) << text;
    clickThroughPeer (*button, button->getLocalBounds().getCentre());
    ASSERT_TRUE (waitFor ([&dialog] { return topModal() != dialog.dialog; }, chooserTimeoutMs));
}

// EXPORT's "Export Audio (.wav)", then "Save As..." of its result: the
// chooser, shown `folder`.
ChooserDialog openSaveAudioOn (MenuRig& rig, const juce::File& folder, int rows)
{
    const auto& button = rig.editor->exportButton;
    const auto at = rig.editor->getLocalArea (&button, button.getLocalBounds()).getCentre().toFloat();
    rig.mouse->click (at.x, at.y);
    EXPECT_TRUE (waitFor ([] { return openmenus::itemTexts().contains ("Export Audio (.wav)"); }, 2000));
    EXPECT_TRUE (openmenus::choose ("Export Audio (.wav)"));
    EXPECT_TRUE (waitFor ([&] { return rig.editor->audioExport.getResultPanel() != nullptr; }, 20000));
    auto* result = topModal();
    auto* saveAs = result != nullptr ? findChild<juce::TextButton> (*result, [] (juce::TextButton& b) { return b.getButtonText() == "Save As..."; })
                                     : nullptr;
    if (saveAs == nullptr)
        return {};
    clickInItsWindow (*saveAs);
    auto dialog = ChooserDialog::waitForOne();
    if (dialog.browser == nullptr)
        return dialog;
    dialog.browser->setRoot (folder);
    auto* list = findChild<juce::FileListComponent> (*dialog.dialog);
    EXPECT_TRUE (list != nullptr && waitFor ([list, rows] { return list->getModel()->getNumRows() == rows; }, chooserTimeoutMs));
    return dialog;
}

const juce::String notUtf8 = juce::String::fromUTF8 ("\xef\xbf\xbd");

// A save of the editor: the item a person chooses, and where it is.
struct SaveItem
{
    enum class From
    {
        fileMenu,
        exportMenu,
        audioExportResult,
        lfoDialog
    };
    From from;
    const char* item;
    const char* extension;
};

// Shows the chooser now opening `folder`, as a person typing its path
// does, and waits for its `rows` rows.
ChooserDialog showChooserOn (const juce::File& folder, int rows)
{
    auto dialog = ChooserDialog::waitForOne();
    if (dialog.browser == nullptr)
        return dialog;
    dialog.browser->setRoot (folder);
    auto* list = findChild<juce::FileListComponent> (*dialog.dialog);
    EXPECT_TRUE (list != nullptr && waitFor ([list, rows] { return list->getModel()->getNumRows() == rows; }, chooserTimeoutMs));
    return dialog;
}

// The LFO dialog's button `item` ("Export Waveform" or "Save LFO Preset"):
// the dialog opened as a person opens it, by selecting the notes and
// pressing L, then the button clicked.
ChooserDialog openLfoSaveOn (MenuRig& rig, const juce::String& item, const juce::File& folder, int rows)
{
    auto& dialogs = rig.roll().lfoDialogs;
    if (dialogs.getDialog() == nullptr)
    {
        rig.focusRoll();
        EXPECT_TRUE (rig.key ('a', juce::ModifierKeys::ctrlModifier, 'a'));
        EXPECT_TRUE (rig.key ('l', 0, 'l'));
    }
    auto* dialog = dialogs.getDialog();
    if (dialog == nullptr)
        return {};
    auto& button = item == "Export Waveform" ? static_cast<juce::Component&> (dialog->exportButton) : dialog->saveButton;
    const auto at = rig.editor->getLocalArea (&button, button.getLocalBounds()).getCentre().toFloat();
    rig.mouse->click (at.x, at.y);
    return showChooserOn (folder, rows);
}

// Opens the save's chooser as a person reaches it, shown `folder` with its `rows` rows.
ChooserDialog openSaveChooserOn (MenuRig& rig, const SaveItem& save, const juce::File& folder, int rows)
{
    switch (save.from)
    {
        case SaveItem::From::fileMenu: return openChooserOn (rig, rig.editor->fileButton, save.item, folder, rows);
        case SaveItem::From::exportMenu: return openChooserOn (rig, rig.editor->exportButton, save.item, folder, rows);
        case SaveItem::From::lfoDialog: return openLfoSaveOn (rig, save.item, folder, rows);
        case SaveItem::From::audioExportResult: break;
    }
    return openSaveAudioOn (rig, folder, rows);
}

// The saves that add their extension to a typed name.
const SaveItem everySave[] = {
    { SaveItem::From::exportMenu, "Export MIDI (.mid)", ".mid" },
    { SaveItem::From::exportMenu, "Export MPE MIDI (.mpe)", ".mpe" },
    { SaveItem::From::fileMenu, "Save Sketch (.nv)...", ".nv" },
    { SaveItem::From::audioExportResult, "Save As...", ".wav" },
    { SaveItem::From::lfoDialog, "Export Waveform", ".nvwav" },
    { SaveItem::From::lfoDialog, "Save LFO Preset", ".nvlfop" },
};
} // namespace

// The name typed as the list shows it, without its extension: the check
// looked at the typed name, which no row is shown as, and the save then
// wrote "Voil? - chorus.mid" beside the raw name; afterwards one row hid
// both. The check now looks at the name that will be written.
TEST (OutsideFiles, ASavedNameTypedWithoutItsExtensionIsJudgedAsItWillBeWritten)
{
    RecordingLook look;
    MenuRig rig;
    rig.editor->setLookAndFeel (&look);
    rig.addNote (62, 0.0, 1.0);
    for (const auto& save : everySave)
    {
        SCOPED_TRACE (save.item);
        const auto folder = pickFolder();
        const auto name = std::string ("Voil\xe0 - chorus") + save.extension;
        writeRaw (folder, name, { 'x' });
        look.boxes.clear();

        auto dialog = openSaveChooserOn (rig, save, folder, 1);
        ASSERT_NE (dialog.browser, nullptr);
        typeAndPress (dialog, "Voil? - chorus", "Save");
        EXPECT_EQ (takeFirstBox (look), "Name not UTF-8: \"Voil? - chorus" + juce::String (save.extension)
                                      + "\" is also how the list shows \"Voil" + notUtf8 + " - chorus" + save.extension
                                      + "\", a name that is not UTF-8 text, so which file you meant is unknown and "
                                        "nothing was opened or written. Rename that file and choose again.");
        EXPECT_EQ (rawNames (folder), std::vector<std::string> { name });
    }
    rig.editor->setLookAndFeel (nullptr);
}

// Twin folders, "Dossier \xe0" and "Dossier ?", show as one row. Entering it
// and picking a picture opened it from whichever folder the row held, and an
// export wrote into it. Through the row or by the typed name, the answer is
// refused and the message names the folder to rename.
TEST (OutsideFiles, TwinFoldersShownAsOneRowAreRefusedWhicheverIsMeant)
{
    RecordingLook look;
    MenuRig rig;
    rig.editor->setLookAndFeel (&look);
    rig.addNote (62, 0.0, 1.0);
    const auto bmp = imageBytes::bmp (3, 2, 24);
    const struct
    {
        const char* name;
        juce::Component* menuButton;
        const char* item;
        int rowsInside; // the twin's rows once entered through the list, or -1 for none
        const char* typed;
        const char* button;
    } cases[] = {
        { "open through the row", &rig.editor->fileButton, "Import Image...", 1, "pic.bmp", "Open" },
        { "save through the row", &rig.editor->exportButton, "Export MIDI (.mid)", 0, "take", "Save" },
        { "save through the typed folder", &rig.editor->exportButton, "Export MIDI (.mid)", -1, "Dossier ?/take", "Save" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto folder = pickFolder();
        const std::string raw = std::string (folder.getFullPathName().toRawUTF8()) + "/Dossier \xe0";
        ASSERT_EQ (::mkdir (raw.c_str(), 0700), 0);
        ASSERT_TRUE (folder.getChildFile ("Dossier ?").createDirectory());
        writeRaw (folder, "Dossier \xe0/pic.bmp", bmp);
        writeRaw (folder, "Dossier ?/pic.bmp", bmp);
        look.boxes.clear();

        auto dialog = openChooserOn (rig, *c.menuButton, c.item, folder, 1);
        ASSERT_NE (dialog.browser, nullptr);
        if (c.rowsInside >= 0)
            enterChooserRow (dialog, 0, c.rowsInside);
        typeAndPress (dialog, c.typed, c.button);
        EXPECT_EQ (takeFirstBox (look), "Name not UTF-8: The folder \"Dossier ?\" in " + folder.getFullPathName()
                                      + " is also how the list shows \"Dossier " + notUtf8
                                      + "\", a name that is not UTF-8 text, so which folder you meant is unknown and "
                                        "nothing was opened or written. Rename that folder and choose again.");
        EXPECT_FALSE (rig.roll().model.imageOverlay.visible);
        EXPECT_EQ (rawNames (juce::File (juce::String (juce::CharPointer_UTF8 (raw.c_str())))), std::vector<std::string> { "pic.bmp" });
        EXPECT_EQ (rawNames (folder.getChildFile ("Dossier ?")), std::vector<std::string> { "pic.bmp" });
    }
    rig.editor->setLookAndFeel (nullptr);
}

// A desktop chooser may read a name that is not UTF-8 in another character
// set and hand back that reading ("Voil\xc3\xa0" for the raw "Voil\xe0"), a
// name that is not there: a save wrote a second file under it, or into no
// folder at all. Such an answer is refused with a message.
TEST (OutsideFiles, ANameReadInAnotherCharacterSetIsRefused)
{
    RecordingLook look;
    MenuRig rig;
    rig.editor->setLookAndFeel (&look);
    rig.addNote (62, 0.0, 1.0);
    const auto latin1 = [] (const char* text) { return juce::String::fromUTF8 (text); };
    const struct
    {
        SaveItem save;
        std::string onDisk;
        bool isFolder;
        juce::String typed, message;
    } cases[] = {
        { everySave[0], "Voil\xe0 - chorus.mid", false, latin1 ("Voil\xc3\xa0 - chorus"),
          latin1 ("\"Voil\xc3\xa0 - chorus.mid\" may be how \"Voil") + notUtf8 + " - chorus.mid\", a name that is not "
              "UTF-8 text, reads in another character set, so which file you meant is unknown and nothing was opened "
              "or written. Rename that file and choose again." },
        { everySave[2], "Caf\xe9 \xe9t\xe9.nv", false, latin1 ("Caf\xc3\xa9 \xc3\xa9t\xc3\xa9.nv"),
          latin1 ("\"Caf\xc3\xa9 \xc3\xa9t\xc3\xa9.nv\" may be how \"Caf") + notUtf8 + " " + notUtf8 + "t" + notUtf8
              + ".nv\", a name that is not UTF-8 text, reads in another character set, so which file you meant is "
                "unknown and nothing was opened or written. Rename that file and choose again." },
        { everySave[0], "Dossier \xe0", true, latin1 ("Dossier \xc3\xa0/take"),
          latin1 ("The folder \"Dossier \xc3\xa0\" in FOLDER may be how \"Dossier ") + notUtf8 + "\", a name that is "
              "not UTF-8 text, reads in another character set, so which folder you meant is unknown and nothing was "
              "opened or written. Rename that folder and choose again." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.save.item);
        const auto folder = pickFolder();
        if (c.isFolder)
            ASSERT_EQ (::mkdir ((std::string (folder.getFullPathName().toRawUTF8()) + "/" + c.onDisk).c_str(), 0700), 0);
        else
            writeRaw (folder, c.onDisk, { 'x' });
        look.boxes.clear();

        auto dialog = openSaveChooserOn (rig, c.save, folder, 1);
        ASSERT_NE (dialog.browser, nullptr);
        typeAndPress (dialog, c.typed, "Save");
        EXPECT_EQ (takeFirstBox (look), "Name not UTF-8: " + c.message.replace ("FOLDER", folder.getFullPathName()));
        EXPECT_EQ (rawNames (folder), std::vector<std::string> { c.onDisk });
    }
    rig.editor->setLookAndFeel (nullptr);
}

namespace
{
// How long the window takes to handle a message posted now: what a person
// waits before a click or a key does anything.
double windowAnswersInMs()
{
    auto answered = std::make_shared<std::atomic<bool>> (false);
    const auto posted = std::chrono::steady_clock::now();
    juce::MessageManager::callAsync ([answered] { answered->store (true); });
    waitFor ([&answered] { return answered->load(); }, 20000);
    return msSince (posted);
}

// The notice a read that takes a while shows in `over`, or null.
juce::Component* readingNotice (juce::Component& over)
{
    return findChild<juce::Component> (over, [] (juce::Component& c)
                                       { return c.getName() == PickedFileReader::noticeName && c.isVisible(); });
}

// What a row of the table does once the window has answered.
enum class ThenWhat
{
    closeTheEditor,  // at once, without waiting for the read
    answerAndCheck,  // the share answers: the read's answer arrives
    cancel           // the notice's Cancel, clicked: nothing arrives
};

struct StalledRow
{
    const char* name;
    // Puts the file on the share and picks it as a person does.
    std::function<void (MenuRig&, StalledShare&, const juce::File& folder)> pick;
    ThenWhat then;
    // What the answer (or its absence) left; true when as it should.
    std::function<bool (MenuRig&)> settled;
};
} // namespace

// Reads of files on a share that stopped answering, picked through the
// editor createEditor builds: the window answers within a second, says what
// it reads once that takes a while, and lets the person cancel; closing it
// takes under half a second, however long the share stays silent; a second
// pick never waits behind the first.
TEST (OutsideFiles, ReadsOnAShareThatStoppedAnsweringNeverHoldTheWindow)
{
    const double answerMs = 1000.0 * sanitizerSlowdown, closeMs = 500.0 * sanitizerSlowdown;
    const auto bigPicture = [] (const juce::File& folder)
    { return writeBytes (folder, "noise.png", imageBytes::png (imageBytes::noise (256, 256))); };

    const StalledRow rows[] = {
        { "Import Image, then the editor closes",
          [&] (MenuRig& rig, StalledShare& share, const juce::File& folder)
          { rig.pick ("Import Image...", share.put ("picture.png", bigPicture (folder))); },
          ThenWhat::closeTheEditor, {} },
        { "a second Import Image while the first is held",
          [&] (MenuRig& rig, StalledShare& share, const juce::File& folder)
          {
              rig.pick ("Import Image...", share.put ("picture.png", bigPicture (folder)));
              ASSERT_TRUE (share.waitUntilHeld (1, 5000));
              rig.pick ("Import Image...", writeBytes (folder, "small.bmp", imageBytes::bmp (3, 2, 24)));
          },
          ThenWhat::closeTheEditor,
          [] (MenuRig& rig) { return rig.roll().model.imageOverlay.image.getWidth() == 3; } },
        { "Open Sketch of a file whose open is held",
          [&] (MenuRig& rig, StalledShare& share, const juce::File&)
          {
              NoctavelleAudioProcessor other;
              storeEdit (other.noteStore).createNote (71, 0.0, 1.0);
              juce::MemoryBlock state;
              other.getStateInformation (state);
              rig.pick ("Open Sketch (.nv)...", share.put ("stalled-open sketch.nv", state));
          },
          ThenWhat::closeTheEditor, {} },
        { "Import MIDI of 180 KB",
          [&] (MenuRig& rig, StalledShare& share, const juce::File&)
          {
              const auto bytes = largeNotesFiles::controllerMidi (60000);
              rig.pick ("Import MIDI / MPE...", share.put ("long.mid", juce::MemoryBlock (bytes.data(), bytes.size())));
          },
          ThenWhat::answerAndCheck,
          [] (MenuRig& rig)
          {
              const auto notes = rig.processor.noteStore.copyNotes();
              return notes.size() == 1 && notes[0].noteNumber == 60;
          } },
        { "LOAD of a WAV, then Cancel",
          [&] (MenuRig& rig, StalledShare& share, const juce::File&)
          {
              getAppSettings().showSynthQuickStart = false;
              rig.processor.output.builtInIsSampler.store (true);
              auto& tabButton = rig.editor->synthTabButton;
              const auto tab = rig.editor->getLocalArea (tabButton.getParentComponent(), tabButton.getBounds()).getCentre().toFloat();
              rig.mouse->pause();
              rig.mouse->click (tab.x, tab.y);
              auto& page = rig.editor->samplerPanel;
              ASSERT_TRUE (waitFor ([&page] { return page.isShowing(); }, 2000));
              const auto sound = share.put ("tone.wav", writeTone ("outside-files", "stalled tone.wav", 88200));
              page.chooseSampleFile = [sound] (std::function<void (const juce::File&)> done) { done (sound); };
              page.createComponentSnapshot (page.getLocalBounds());
              const auto load = rig.editor->getLocalPoint (&page, page.loadBounds.getCentre());
              rig.mouse->pause();
              rig.mouse->click (load.x, load.y);
          },
          ThenWhat::cancel,
          [] (MenuRig& rig)
          {
              return ! rig.processor.builtInSampler.hasSample() && rig.editor->samplerPanel.getLoadMessage().isEmpty();
          } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        StalledShare share;
        if (! share.isMounted())
            GTEST_SKIP() << share.whyNot();
        const auto folder = pickFolder();
        MenuRig rig;

        const auto picking = std::chrono::steady_clock::now();
        row.pick (rig, share, folder);
        ASSERT_TRUE (share.waitUntilHeld (1, 5000)) << "the read never reached the share";
        // The picks themselves: a few clicks, each answered at once.
        EXPECT_LT (msSince (picking), 2 * answerMs);
        EXPECT_LT (windowAnswersInMs(), answerMs);

        if (row.then == ThenWhat::cancel)
        {
            auto& page = rig.editor->samplerPanel;
            ASSERT_TRUE (waitFor ([&page] { return readingNotice (page) != nullptr; }, 2000)) << "no notice";
            auto* notice = readingNotice (page);
            EXPECT_TRUE (findChild<juce::Label> (*notice, [] (juce::Label& l) { return l.getText() == "Reading tone.wav..."; })
                         != nullptr);
            auto* cancel = findChild<juce::TextButton> (*notice, [] (juce::TextButton& b)
                                                        { return b.getButtonText() == PickedFileReader::cancelText; });
            ASSERT_NE (cancel, nullptr);
            const auto at = rig.editor->getLocalArea (notice, cancel->getBounds()).getCentre().toFloat();
            rig.mouse->pause();
            rig.mouse->click (at.x, at.y);
            EXPECT_TRUE (waitFor ([&page] { return readingNotice (page) == nullptr; }, 1000)) << "the notice stayed";
        }
        if (row.then == ThenWhat::closeTheEditor)
        {
            if (row.settled)
            {
                EXPECT_TRUE (waitFor ([&] { return row.settled (rig); }, 1000)) << "the second pick waited";
            }
            const auto closing = std::chrono::steady_clock::now();
            rig.editor.reset();
            EXPECT_LT (msSince (closing), closeMs);
        }
        else
        {
            share.answerNow();
            if (row.then == ThenWhat::answerAndCheck)
            {
                EXPECT_TRUE (waitFor ([&] { return row.settled (rig); }, 4000));
            }
            else
            {
                runMessageLoopFor (300);
                EXPECT_TRUE (row.settled (rig)) << "a cancelled read's answer arrived";
            }
        }
        EXPECT_FALSE (share.hadToAnswerForIt()) << "something waited on the share";
    }
}

// A file a file server has lent out is refused at once wherever a person
// picked it, and said in the one sentence LOAD and Import MIDI say too.
TEST (OutsideFiles, ALentPictureOrSketchIsRefusedAtOnceInTheWordsEveryPickUses)
{
    RecordingLook look;
    MenuRig rig;
    rig.editor->setLookAndFeel (&look);
    const auto folder = pickFolder();
    juce::MemoryBlock state;
    rig.processor.getStateInformation (state);
    const auto sketch = folder.getChildFile ("lent.nv");
    ASSERT_TRUE (sketch.replaceWithData (state.getData(), state.getSize()));
    const LeasedFile lentSketch (sketch, 3000);
    const LeasedFile lentPicture (writeBytes (folder, "lent.png", imageBytes::png (imageBytes::noise (8, 8))),
                                  3000);
    if (! lentSketch.isLeased() || ! lentPicture.isLeased())
        GTEST_SKIP() << "this file system gives no leases";

    rig.pick ("Import Image...", lentPicture.getFile());
    EXPECT_TRUE (waitFor ([&] { return rig.toast().active && rig.toast().title == "Image not loaded: lent.png"; }, 2000));
    EXPECT_EQ (rig.toast().subtitle, lentFileReason());
    const auto pictureRefused = LeasedFile::Clock::now();

    expectPickSays (rig, look, "Open Sketch (.nv)...", sketch,
                    "Open Sketch: Failed to read file:\n" + sketch.getFullPathName() + "\n" + lentFileReason());
    const auto sketchRefused = LeasedFile::Clock::now();
    EXPECT_FALSE (lentPicture.readerWaited (pictureRefused)) << "Import Image waited for the lent file";
    EXPECT_FALSE (lentSketch.readerWaited (sketchRefused)) << "Open Sketch waited for the lent file";
}
