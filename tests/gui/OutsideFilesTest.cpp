#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <unistd.h>

#include "editor/FileMenu.h"
#include "gui/ChooserDialog.h"
#include "gui/CreatedEditorRig.h"
#include "gui/ModalWindows.h"
#include "gui/OpenMenus.h"
#include "gui/RecordingLook.h"
#include "files/MidiFileImport.h"
#include "files/MpeNotesFile.h"
#include "platform/UserFolders.h"
#include "support/GifBytes.h"
#include "support/ImageBytes.h"
#include "support/LargeNotesFiles.h"
#include "support/MidiNotesBytes.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"
#include "support/CutShortFile.h"
#include "support/LeasedFile.h"
#include "support/StuckPipe.h"
#include "support/TestEnvironment.h"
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
    EXPECT_LT (rig.pick (item, file), 2000.0) << box;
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
        EXPECT_LT (ms, 2000.0) << r.file.getFileName();
        const auto title = "Image not loaded: " + r.file.getFileName();
        EXPECT_TRUE (waitFor ([&] { return rig.toast().active && rig.toast().title == title; },
                             (int) (4000 * sanitizerSlowdown))) << title;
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
// The picture reader's threads still running, by the name each gives itself.
int imageReaderThreads()
{
    int count = 0;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == "image reader")
            ++count;
    return count;
}

double msSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

// A picture at the limits takes seconds to decode. A newer pick does not
// wait for it, and closing the editor stops it, joins its thread and
// leaves none behind, inside a host that may unload the plug-in next.
TEST (OutsideFiles, ImportImageStopsAReadThatIsSupersededOrLeftWhenTheEditorCloses)
{
    const auto folder = pickFolder();
    const auto slow = writeBytes (folder, "large.png", imageBytes::slowPng (8192, 8192));
    const auto small = writeBytes (folder, "small.bmp", imageBytes::bmp (3, 2, 24));
    const double boundMs = 250.0 * sanitizerSlowdown;
    MenuRig rig;
    const auto& overlay = rig.roll().model.imageOverlay;

    rig.pick ("Import Image...", slow);
    ASSERT_TRUE (waitFor ([] { return imageReaderThreads() == 1; }, chooserTimeoutMs));
    rig.pick ("Import Image...", small);
    const auto picked = std::chrono::steady_clock::now();
    ASSERT_TRUE (waitFor ([&overlay] { return overlay.image.getWidth() == 3; }, chooserTimeoutMs));
    EXPECT_LT (msSince (picked), boundMs);
    EXPECT_TRUE (waitFor ([] { return imageReaderThreads() == 0; }, chooserTimeoutMs));

    rig.pick ("Import Image...", slow);
    ASSERT_TRUE (waitFor ([] { return imageReaderThreads() == 1; }, chooserTimeoutMs));
    runMessageLoopFor (100); // well inside the decode
    const auto closing = std::chrono::steady_clock::now();
    rig.editor.reset();
    EXPECT_LT (msSince (closing), boundMs);
    EXPECT_EQ (imageReaderThreads(), 0);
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
        EXPECT_LT (ms, 2000.0) << c.name;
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
    const CutShortFile cut (flac, flac.getSize() / 2, (int) (3000 * sanitizerSlowdown));
    ASSERT_TRUE (cut.isWatched());
    const LeasedFile lent (writeNoiseFlac ("outside-files", "lent.flac", 1.0), (int) (3000 * sanitizerSlowdown));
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
    EXPECT_TRUE (cut.wasCut());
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
    EXPECT_TRUE (waitFor ([&] { return ! scanner.isBusy(); }, (int) (1000 * sanitizerSlowdown))) << "Analyzing... "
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
    const juce::String notOpened = "\nIt could not be opened or read: another program may hold it, or it is not readable.";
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
        cases.push_back ({ "Import MIDI / MPE...", lent.getFile(), "Import: Could not read file: lent.mid" + notOpened });
        cases.push_back ({ "Merge MIDI / MPE...", lent.getFile(), "Merge: Could not read file: lent.mid" + notOpened });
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
