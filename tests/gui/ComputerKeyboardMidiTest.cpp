#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteStore.h"
#include "gui/CreatedEditorRig.h"
#include "gui/DisplayInput.h"
#include "gui/DisplayKeyRepeat.h"
#include "gui/OpenMenus.h"
#include "gui/RepaintCounter.h"
#include "gui/generators/KeyboardMidiDialog.h"
#include "support/SanitizerSlowdown.h"
#include "support/TestBundles.h"

namespace
{
constexpr int shift = juce::ModifierKeys::shiftModifier;

// The editor from createEditor with computer-keyboard MIDI reached as a user
// reaches it: the Tools menu's "Computer Keyboard" item, then the dialog's
// switch. Keys go through the window's peer; the platform keyboard (the
// program's seam) answers which keys are still down when one goes up.
struct KeysRig : CreatedEditorRig
{
    // The program's own platform keyboard: the keys are the display's.
    KeysRig() { setHostKeyboardOverride (nullptr); }
    // A failed check must not leave keys down on the display for the next test.
    ~KeysRig()
    {
        display.releaseKeys ({ 'z', 's', 'x', 'm', ',', 'l', '.', ';', '/', 'q', '2', 'w', '5', 'i', '9', 'p', 'a', 'c',
                               'v', 'b', 'e', '=', '-' });
        display.releaseShift();
    }

    DisplayInput display;

    void clickInRoll (juce::Point<float> inRoll)
    {
        const auto at = fromRoll (inRoll.x, inRoll.y);
        mouse->pause();
        mouse->click (at.x, at.y);
    }

    void chooseTool (const juce::String& item)
    {
        ASSERT_TRUE (waitFor ([&] { return ! roll().paintedControls.toolsMenuButtonBounds.isEmpty(); }, 2000));
        clickInRoll (roll().paintedControls.toolsMenuButtonBounds.getCentre());
        ASSERT_TRUE (waitFor ([&] { return openmenus::choose (item); }, 2000)) << item;
    }

    KeyboardMidiDialog* dialog() { return roll().keyboardMidiDialog.getDialog(); }

    void clickDialog (juce::Rectangle<float> area)
    {
        auto* d = dialog();
        ASSERT_NE (d, nullptr);
        clickInRoll (roll().getLocalPoint (d, area.getCentre()));
    }

    void switchOn()
    {
        chooseTool ("Computer Keyboard");
        ASSERT_TRUE (waitFor ([&] { return dialog() != nullptr; }, 2000));
        // The dialog's controls exist once it has painted.
        ASSERT_TRUE (waitFor ([&] { return ! dialog()->enableBounds.isEmpty(); }, 2000));
        clickDialog (dialog()->enableBounds);
        ASSERT_TRUE (roll().model.keyboardMidi.enabled);
        // The Tools menu's window gives the focus back late: keys held
        // before that would be forgotten by the roll's focus loss.
        focusRoll (200);
        takePreviews();
    }

    // A key pressed on the display (with Shift around it when asked); the
    // platform keyboard then reads which keys are still down from the display.
    void hold (char key, int modifiers = 0)
    {
        if ((modifiers & shift) != 0)
            display.pressShift();
        display.pressKey (key);
        if ((modifiers & shift) != 0)
            display.releaseShift();
    }

    void release (char key) { display.releaseKey (key); }

    void tap (char key)
    {
        display.pressKey (key);
        display.releaseKey (key);
    }

    const ComputerKeyboardMidi& keys() { return roll().model.keyboardMidi; }
};

struct Sent
{
    bool noteOn;
    int channel, note;
};

// Note-ons and note-offs, in order, without the bends and controllers.
std::vector<Sent> notesOf (const std::vector<juce::MidiMessage>& messages)
{
    std::vector<Sent> notes;
    for (const auto& m : messages)
        if (m.isNoteOnOrOff())
            notes.push_back ({ m.isNoteOn(), m.getChannel(), m.getNoteNumber() });
    return notes;
}

bool bendsCentreOn (const std::vector<juce::MidiMessage>& messages, int channel)
{
    for (const auto& m : messages)
        if (m.isPitchWheel() && m.getChannel() == channel && m.getPitchWheelValue() == 8192)
            return true;
    return false;
}
} // namespace

// The two rows and their sharps at the default octave 3 (Z plays note 36):
// each key sounds its note on the next channel of the rotation, and its
// release silences exactly that note on that channel.
TEST (ComputerKeyboardMidi, KeysPlayTheLayoutOnRotatingChannels)
{
    KeysRig rig;
    rig.switchOn();
    ASSERT_EQ (rig.roll().model.generators.keyboardOctave, 3);

    struct Case
    {
        char key;
        int note;
    };
    const Case cases[] = {
        { 'z', 36 }, { 's', 37 }, { 'x', 38 }, { 'm', 47 }, { ',', 48 }, { 'l', 49 }, { '.', 50 }, { ';', 51 },
        { '/', 52 }, { 'q', 48 }, { '2', 49 }, { 'w', 50 }, { '5', 54 }, { 'i', 60 }, { '9', 61 }, { 'p', 64 },
    };
    int expectedChannel = 2;
    for (const auto& c : cases)
    {
        rig.hold (c.key);
        auto sent = rig.takePreviews();
        const auto on = notesOf (sent);
        ASSERT_EQ (on.size(), 1u) << c.key;
        EXPECT_TRUE (on[0].noteOn) << c.key;
        EXPECT_EQ (on[0].note, c.note) << c.key;
        EXPECT_EQ (on[0].channel, expectedChannel) << c.key;
        const auto noteOn = std::find_if (sent.begin(), sent.end(), [] (const auto& m) { return m.isNoteOn(); });
        EXPECT_TRUE (bendsCentreOn ({ sent.begin(), noteOn }, expectedChannel)) << "a clean channel before the note: " << c.key;

        rig.release (c.key);
        sent = rig.takePreviews();
        const auto off = notesOf (sent);
        ASSERT_EQ (off.size(), 1u) << c.key;
        EXPECT_FALSE (off[0].noteOn) << c.key;
        EXPECT_EQ (off[0].note, c.note) << c.key;
        EXPECT_EQ (off[0].channel, expectedChannel) << c.key;
        EXPECT_TRUE (bendsCentreOn (sent, expectedChannel)) << c.key;
        expectedChannel = expectedChannel == 15 ? 2 : expectedChannel + 1;
    }
    EXPECT_TRUE (rig.keys().heldComputerKeys.empty());
}

// Shift changes the character a key types (Shift+2 types '@', Shift+,
// types '<'), not the note it plays; the key's release ends the note
// whether Shift goes up before it or after.
TEST (ComputerKeyboardMidi, ShiftedDigitAndPunctuationKeysPlayTheirOwnNotes)
{
    KeysRig rig;
    rig.switchOn();
    struct Case
    {
        char key;
        int note;
        bool shiftUpFirst;
    };
    const Case cases[] = { { '2', 49, false }, { ',', 48, true }, { '9', 61, true }, { ';', 51, false } };
    for (const auto& c : cases)
    {
        rig.display.pressShift();
        rig.display.pressKey (c.key);
        const auto on = notesOf (rig.takePreviews());
        ASSERT_EQ (on.size(), 1u) << c.key;
        EXPECT_TRUE (on[0].noteOn) << c.key;
        EXPECT_EQ (on[0].note, c.note) << c.key;
        EXPECT_EQ (rig.keys().heldComputerKeys.count (c.key), 1u) << "the dialog lights the key's own cap: " << c.key;

        if (c.shiftUpFirst)
            rig.display.releaseShift();
        rig.release (c.key);
        rig.display.releaseShift();
        const auto off = notesOf (rig.takePreviews());
        ASSERT_EQ (off.size(), 1u) << c.key;
        EXPECT_FALSE (off[0].noteOn) << c.key;
        EXPECT_EQ (off[0].note, c.note) << c.key;
    }
}

namespace
{
// The layout is the display's, shared by every window on it: only a test
// started on a display of its own (tests/own_display.sh) may change it.
bool onDisplayOfItsOwn()
{
    const char* own = std::getenv ("NOCTAVELLE_OWN_DISPLAY");
    const char* display = std::getenv ("DISPLAY");
    return own != nullptr && display != nullptr && std::strcmp (own, display) == 0;
}

bool switchLayout (const char* layout)
{
    juce::ChildProcess setxkbmap;
    return setxkbmap.start (juce::StringArray { "setxkbmap", "-layout", layout }, 0) && setxkbmap.waitForProcessToFinish (10000)
           && setxkbmap.getExitCode() == 0;
}
} // namespace

// On French and Belgian keyboards the digits are typed with Shift and the
// same keys type 'é', '"', '(', '-' ... alone; '/' is Shift with the key
// right of ';'. Keys are pressed by their place, so each layout types its
// own characters: the digit row plays the upper row's black keys as on a US
// keyboard, a key that plays alone plays the same note with Shift, and the
// release ends the note whether Shift goes up before the key or after.
TEST (KeyboardLayouts, ShiftedDigitRowAndSlashPlayOnAzertyAsOnUs)
{
    if (! onDisplayOfItsOwn())
        GTEST_SKIP() << "changes the display's keyboard layout: ctest runs it on a display of its own";
    KeysRig rig;
    rig.switchOn();
    struct Case
    {
        const char* layout;
        const char* place;
        bool shifted;
        int note;
        bool shiftUpFirst;
    };
    const Case cases[] = {
        { "fr", "AE02", true, 49, false },  // 2 ('é' alone)
        { "fr", "AE03", true, 51, true },   // 3
        { "fr", "AE05", true, 54, false },  // 5
        { "fr", "AE06", true, 56, true },   // 6 ('-' alone moves the octave)
        { "fr", "AE07", true, 58, false },  // 7
        { "fr", "AE09", true, 61, true },   // 9
        { "fr", "AE10", true, 63, false },  // 0
        { "fr", "AB09", true, 52, true },   // '/' (':' alone)
        { "fr", "AB08", true, 51, false },  // '.', the ';' key
        { "fr", "AB08", false, 51, false }, // ';'
        { "fr", "AB07", false, 48, false }, // ','
        { "fr", "AD02", false, 36, false }, // 'z'
        { "fr", "AC10", false, 47, false }, // 'm'
        { "be", "AE02", true, 49, true },   // 2
        { "be", "AE06", true, 56, false },  // 6 ('§' alone)
        { "us", "AE02", true, 49, true },   // '@'
        { "us", "AE10", true, 63, false },  // ')'
        { "us", "AB10", true, 52, true },   // '?'
        { "us", "AB08", true, 48, false },  // '<'
        { "us", "AE02", false, 49, false }, // 2
        { "us", "AD01", false, 48, false }, // 'q'
    };
    const char* layout = "";
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.layout) + " " + c.place + (c.shifted ? " with Shift" : ""));
        if (std::strcmp (layout, c.layout) != 0)
        {
            ASSERT_TRUE (switchLayout (c.layout));
            layout = c.layout;
            rig.display.settle (100);
        }
        if (c.shifted)
            rig.display.pressShift();
        ASSERT_TRUE (rig.display.pressKeyAt (c.place));
        const auto on = notesOf (rig.takePreviews());
        ASSERT_EQ (on.size(), 1u);
        EXPECT_TRUE (on[0].noteOn);
        EXPECT_EQ (on[0].note, c.note);

        if (c.shiftUpFirst)
        {
            rig.display.releaseShift();
            EXPECT_TRUE (rig.takePreviews().empty()) << "the key is still down";
        }
        rig.display.releaseKeyAt (c.place);
        rig.display.releaseShift();
        const auto off = notesOf (rig.takePreviews());
        ASSERT_EQ (off.size(), 1u);
        EXPECT_FALSE (off[0].noteOn);
        EXPECT_EQ (off[0].note, c.note);
        EXPECT_EQ (off[0].channel, on[0].channel);
    }
    EXPECT_TRUE (rig.keys().heldComputerKeys.empty());
}

namespace
{
// The program keeps up with the display's repeats as it does on a person's
// machine: a sanitizer build's slowdown stretches them, and the holds with them.
int slower (int ms)
{
    return (int) (ms * sanitizerSlowdown);
}

// The keyboard switched on, the display repeating held keys.
struct RepeatingKeysRig : KeysRig
{
    RepeatingKeysRig() { switchOn(); }

    DisplayKeyRepeat repeat { *editor->getPeer(), slower (150), slower (25) };
};
} // namespace

// A key held past the display's repeat delay comes again and again, named
// each time by what it types then: with Shift let go, the French 6 key
// types '-', the octave key, the Belgian one '§', and the German 7 key
// types '/', a note key, while Shift is held. It is still the key that
// sounds: its note lasts the whole hold, the octave stays, and the note ends
// as that key comes up.
TEST (KeyboardLayouts, AHeldKeyRepeatsAsItselfWhateverItTypesNow)
{
    if (! onDisplayOfItsOwn())
        GTEST_SKIP() << "changes the display's keyboard layout and key repeat: ctest runs it on a display of its own";
    RepeatingKeysRig rig;
    auto& repeat = rig.repeat;
    ASSERT_TRUE (repeat.isOn());
    enum class Shift
    {
        none,
        upWhileRepeating,
        upAfterTheKey
    };
    struct Case
    {
        const char* layout;
        const char* place;
        Shift shift;
        int note;
    };
    const Case cases[] = {
        { "fr", "AE06", Shift::upWhileRepeating, 56 }, // '6', then '-'
        { "fr", "AE06", Shift::upAfterTheKey, 56 },    // '6' throughout
        { "be", "AE06", Shift::upWhileRepeating, 56 }, // '6', then '§'
        { "de", "AE07", Shift::upWhileRepeating, 58 }, // '/', then '7'
        { "us", "AE06", Shift::upWhileRepeating, 56 }, // '^', then '6'
        { "us", "AB01", Shift::none, 36 },             // 'z'
    };
    const char* layout = "";
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.layout) + " " + c.place);
        if (std::strcmp (layout, c.layout) != 0)
        {
            ASSERT_TRUE (switchLayout (c.layout));
            layout = c.layout;
            rig.display.settle (100);
        }
        repeat.takePresses();
        if (c.shift != Shift::none)
            rig.display.pressShift();
        ASSERT_TRUE (rig.display.pressKeyAt (c.place));
        const auto on = notesOf (rig.takePreviews());
        ASSERT_EQ (on.size(), 1u);
        EXPECT_TRUE (on[0].noteOn);
        EXPECT_EQ (on[0].note, c.note);

        // Past the delay with Shift held, then as long again after it.
        runMessageLoopFor (slower (300));
        if (c.shift == Shift::upWhileRepeating)
            rig.display.releaseShift();
        runMessageLoopFor (slower (300));
        EXPECT_GE (repeat.takePresses(), 10) << "the display repeated the key";
        EXPECT_TRUE (notesOf (rig.takePreviews()).empty()) << "one note the whole hold";
        EXPECT_EQ (rig.roll().model.generators.keyboardOctave, 3);

        rig.display.releaseKeyAt (c.place);
        const auto off = notesOf (rig.takePreviews());
        ASSERT_EQ (off.size(), 1u) << "the note ends as its key comes up";
        EXPECT_FALSE (off[0].noteOn);
        EXPECT_EQ (off[0].note, c.note);
        EXPECT_EQ (off[0].channel, on[0].channel);
        rig.display.releaseShift();
        runMessageLoopFor (50);
        EXPECT_TRUE (notesOf (rig.takePreviews()).empty()) << "nothing after the release";
    }
    EXPECT_TRUE (rig.keys().heldComputerKeys.empty());
}

// A window busy (a long paint, a sketch loading) when a held key is let go
// reads the key's queued repeats after the display let it go: the note ends
// then, and the repeats still read are no new presses, neither a second
// note nor, on a French keyboard with Shift let go, the octave key.
TEST (KeyboardLayouts, RepeatsReadAfterTheKeyWasLetGoSoundNothing)
{
    if (! onDisplayOfItsOwn())
        GTEST_SKIP() << "changes the display's keyboard layout and key repeat: ctest runs it on a display of its own";
    RepeatingKeysRig rig;
    ASSERT_TRUE (rig.repeat.isOn());
    const struct
    {
        const char* layout;
        const char* place;
        bool shift;
        int note;
    } cases[] = {
        { "us", "AB01", false, 36 }, // 'z'
        { "fr", "AE06", true, 56 },  // '6', then '-' once Shift is up
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.layout);
        ASSERT_TRUE (switchLayout (c.layout));
        rig.display.settle (100);
        rig.takePreviews();
        if (c.shift)
            rig.display.pressShift();
        ASSERT_TRUE (rig.display.pressKeyAt (c.place));
        runMessageLoopFor (slower (300));
        if (c.shift)
            rig.display.releaseShift();

        // The window reads nothing while the key repeats and is let go.
        juce::Thread::sleep (slower (400));
        rig.display.releaseKeyAt (c.place);
        runMessageLoopFor (slower (200));
        const auto sent = notesOf (rig.takePreviews());
        ASSERT_EQ (sent.size(), 2u) << "one note, from the press to the release";
        EXPECT_TRUE (sent[0].noteOn);
        EXPECT_EQ (sent[0].note, c.note);
        EXPECT_FALSE (sent[1].noteOn);
        EXPECT_EQ (sent[1].note, c.note);
        EXPECT_EQ (rig.roll().model.generators.keyboardOctave, 3);
        EXPECT_TRUE (rig.keys().heldComputerKeys.empty());
    }
}

// Auto-repeat presses a held key again; other keys going up leave it held.
TEST (ComputerKeyboardMidi, AHeldKeySoundsOnceUntilItsOwnRelease)
{
    KeysRig rig;
    rig.switchOn();
    rig.hold ('z');
    rig.hold ('z');
    rig.hold ('c');
    EXPECT_EQ (CreatedEditorRig::noteOns (rig.takePreviews()), (std::vector<std::pair<int, int>> { { 2, 36 }, { 3, 40 } }));

    rig.release ('c');
    auto off = notesOf (rig.takePreviews());
    ASSERT_EQ (off.size(), 1u);
    EXPECT_EQ (off[0].note, 40);
    EXPECT_EQ (rig.keys().heldComputerKeys.count ('Z'), 1u) << "Z is still down";

    rig.release ('z');
    off = notesOf (rig.takePreviews());
    ASSERT_EQ (off.size(), 1u);
    EXPECT_EQ (off[0].note, 36);
    EXPECT_EQ (off[0].channel, 2);
}

// Esc's panic silences everything on the audio thread; the held keys are
// forgotten with it, so their later releases send nothing.
TEST (ComputerKeyboardMidi, EscapeForgetsTheHeldKeys)
{
    KeysRig rig;
    rig.switchOn();
    rig.hold ('z');
    rig.takePreviews();
    ASSERT_TRUE (rig.key (juce::KeyPress::escapeKey));
    EXPECT_TRUE (rig.processor.transport.panicRequested.load());
    EXPECT_TRUE (rig.keys().heldComputerKeys.empty());
    rig.release ('z');
    EXPECT_TRUE (notesOf (rig.takePreviews()).empty());
    EXPECT_TRUE (rig.keys().enabled) << "the keyboard keeps playing";
}

// While the keyboard plays, letter keys never reach the tools, with or
// without Shift on a note key; switched off, they choose tools again.
TEST (ComputerKeyboardMidi, LetterKeysPlayOrStayQuietInsteadOfChoosingTools)
{
    KeysRig rig;
    rig.switchOn();
    const auto tool = rig.roll().model.tools.currentTool;

    rig.hold ('p', shift);   // Shift+P still plays its note
    EXPECT_EQ (CreatedEditorRig::noteOns (rig.takePreviews()), (std::vector<std::pair<int, int>> { { 2, 64 } }));
    EXPECT_EQ (rig.roll().model.tools.currentTool, tool) << "the Point tool's key plays instead";

    rig.hold ('a');   // a key without a note is taken and does nothing
    EXPECT_TRUE (rig.takePreviews().empty());
    EXPECT_EQ (rig.roll().model.tools.currentTool, tool);

    rig.clickDialog (rig.dialog()->enableBounds);
    ASSERT_FALSE (rig.keys().enabled);
    rig.release ('p');
    rig.release ('a');
    rig.hold ('p');   // switched off, p is the Point tool's key again
    EXPECT_EQ (rig.roll().model.tools.currentTool, (int) pointTool);
}

// "+" and "-" move the octave within 0..8; every move first silences what
// the keys hold. The dialog's buttons stop at the same ends.
TEST (ComputerKeyboardMidi, OctaveKeysAndButtonsStayWithinZeroToEight)
{
    KeysRig rig;
    rig.switchOn();
    auto& octave = rig.roll().model.generators.keyboardOctave;

    rig.hold ('q');
    rig.takePreviews();
    rig.tap ('+');
    EXPECT_EQ (octave, 4);
    const auto off = notesOf (rig.takePreviews());
    ASSERT_EQ (off.size(), 1u);
    EXPECT_FALSE (off[0].noteOn);
    EXPECT_EQ (off[0].note, 48);
    EXPECT_TRUE (rig.keys().heldComputerKeys.empty());
    rig.release ('q');
    EXPECT_TRUE (notesOf (rig.takePreviews()).empty()) << "the key's note was already stopped";

    rig.hold ('z');
    EXPECT_EQ (CreatedEditorRig::noteOns (rig.takePreviews()).at (0).second, 48);
    rig.release ('z');

    struct Case
    {
        const char* name;
        int start;
        std::function<void (KeysRig&)> step;
        int expected;
    };
    const Case cases[] = {
        { "+ at 8", 8, [] (KeysRig& r) { r.tap ('+'); }, 8 },
        { "= at 7", 7, [] (KeysRig& r) { r.tap ('='); }, 8 },
        { "- at 0", 0, [] (KeysRig& r) { r.tap ('-'); }, 0 },
        { "- at 1", 1, [] (KeysRig& r) { r.tap ('-'); }, 0 },
        { "button + at 8", 8, [] (KeysRig& r) { r.clickDialog (r.dialog()->octaveUpBounds); }, 8 },
        { "button + at 2", 2, [] (KeysRig& r) { r.clickDialog (r.dialog()->octaveUpBounds); }, 3 },
        { "button - at 0", 0, [] (KeysRig& r) { r.clickDialog (r.dialog()->octaveDownBounds); }, 0 },
        { "button - at 5", 5, [] (KeysRig& r) { r.clickDialog (r.dialog()->octaveDownBounds); }, 4 },
    };
    for (const auto& c : cases)
    {
        octave = c.start;
        c.step (rig);
        EXPECT_EQ (octave, c.expected) << c.name;
    }
}

// Switching off while Q and 2 are held silences both, lower key code first,
// each on the channel it sounds on; the keys are forgotten and not lit.
TEST (ComputerKeyboardMidi, SwitchingOffSendsEachHeldNoteOffOnItsChannel)
{
    KeysRig rig;
    rig.switchOn();
    rig.hold ('q');
    rig.hold ('2');
    EXPECT_EQ (CreatedEditorRig::noteOns (rig.takePreviews()), (std::vector<std::pair<int, int>> { { 2, 48 }, { 3, 49 } }));

    rig.clickDialog (rig.dialog()->enableBounds);
    EXPECT_FALSE (rig.keys().enabled);
    const auto off = notesOf (rig.takePreviews());
    ASSERT_EQ (off.size(), 2u);
    EXPECT_TRUE (! off[0].noteOn && off[0].note == 49 && off[0].channel == 3);
    EXPECT_TRUE (! off[1].noteOn && off[1].note == 48 && off[1].channel == 2);
    EXPECT_TRUE (rig.keys().heldComputerKeys.empty());
    EXPECT_TRUE (rig.keys().heldComputerKeyChannels.empty());

    rig.clickDialog (rig.dialog()->enableBounds);
    EXPECT_TRUE (rig.keys().enabled);
    EXPECT_TRUE (rig.takePreviews().empty()) << "switching on sends nothing";

    rig.clickDialog (rig.dialog()->closeBounds);
    EXPECT_EQ (rig.dialog(), nullptr);
    EXPECT_TRUE (rig.keys().enabled) << "closing keeps the switch";
    runMessageLoopFor (30);   // the posted deletion
}

// Another window taking the focus: the roll can no longer see the keys go up,
// so everything it started stops: the held keys, the key strip's note, and
// all notes of the member channels.
TEST (ComputerKeyboardMidi, LosingTheFocusSilencesEveryPreview)
{
    KeysRig rig;
    rig.switchOn();
    rig.hold ('z');
    rig.hold ('e');

    auto& r = rig.roll();
    const auto onStrip = rig.fromRoll (RollView::keyStripWidth / 2.0f, r.pitchToY (60) + r.getRowHeight() / 2.0f);
    rig.mouse->pause();
    rig.mouse->press (onStrip.x, onStrip.y);
    ASSERT_GE (r.model.overlays.keyStripNote, 0);
    const auto stripNote = r.model.overlays.keyStripNote;
    rig.takePreviews();

    rig.editor->getPeer()->handleFocusLoss();
    const auto sent = rig.takePreviews();

    int allNotesOff = 0;
    for (const auto& m : sent)
        if (m.isControllerOfType (123))
            ++allNotesOff;
    EXPECT_EQ (allNotesOff, 14) << "channels 2 to 15";
    std::vector<std::pair<int, int>> offs;
    for (const auto& n : notesOf (sent))
        if (! n.noteOn)
            offs.push_back ({ n.channel, n.note });
    const std::vector<std::pair<int, int>> expected { { 16, stripNote }, { 3, 52 }, { 2, 36 } };
    EXPECT_EQ (offs, expected) << "the key strip, then the keys in key-code order (E before Z)";
    EXPECT_TRUE (rig.keys().heldComputerKeys.empty());
    EXPECT_EQ (r.model.overlays.keyStripNote, -1);

    rig.mouse->release (onStrip.x, onStrip.y);
    rig.release ('z');
    rig.release ('e');
    EXPECT_TRUE (notesOf (rig.takePreviews()).empty()) << "nothing is left to release";
}

// An open popup menu takes the key events from the roll's window, so the
// roll never hears a key go up; the note still ends as the key is released,
// while the menu stays open.
TEST (ComputerKeyboardMidi, AKeyReleasedWhileAMenuIsOpenEndsItsNote)
{
    KeysRig rig;
    rig.switchOn();
    rig.hold ('z');
    rig.takePreviews();
    rig.clickInRoll (rig.roll().paintedControls.toolsMenuButtonBounds.getCentre());
    ASSERT_TRUE (waitFor ([] { return openPopupMenus() > 0; }, 2000));
    runMessageLoopFor (100);
    ASSERT_EQ (rig.keys().heldComputerKeys.count ('Z'), 1u) << "the opening menu leaves the note sounding";
    ASSERT_TRUE (notesOf (rig.takePreviews()).empty());

    rig.release ('z');
    std::vector<Sent> sent;
    const auto ended = waitFor ([&]
                                {
                                    const auto more = notesOf (rig.takePreviews());
                                    sent.insert (sent.end(), more.begin(), more.end());
                                    return ! sent.empty();
                                },
                                250);
    EXPECT_TRUE (ended) << "ended within a quarter second of the release";
    EXPECT_GT (openPopupMenus(), 0) << "with the menu still open";
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_TRUE (! sent[0].noteOn && sent[0].note == 36 && sent[0].channel == 2);
    EXPECT_TRUE (rig.keys().heldComputerKeys.empty());
    juce::PopupMenu::dismissAllActiveMenus();
    runMessageLoopFor (50);
}

// Another window taking the focus silences the held keys, and the keyboard
// dialog, which lit them, repaints to show them released.
TEST (ComputerKeyboardMidi, TheDialogRepaintsWhenTheFocusGoesElsewhere)
{
    KeysRig rig;
    rig.switchOn();
    rig.hold ('z');
    ASSERT_EQ (rig.keys().heldComputerKeys.count ('Z'), 1u);
    RepaintCounter dialogRepaints (*rig.dialog());

    juce::Component other;
    other.setWantsKeyboardFocus (true);
    other.setBounds (1300, 100, 200, 200);
    other.addToDesktop (0);
    other.setVisible (true);
    other.toFront (true);
    other.grabKeyboardFocus();
    ASSERT_TRUE (waitFor ([&] { return rig.keys().heldComputerKeys.empty(); }, 2000)) << "the focus went elsewhere";
    EXPECT_GT (dialogRepaints.count(), 0);
    rig.release ('z');
}

// A menu opened over a playing sketch takes the focus: the keyboard's own
// notes stop, but no all-notes-off goes to the member channels the sketch
// is sounding on.
TEST (ComputerKeyboardMidi, LosingTheFocusWhileTheSketchPlaysStopsOnlyThePreviews)
{
    KeysRig rig;
    rig.processor.togglePlayback (0.0);
    ASSERT_TRUE (waitFor ([&] { return rig.roll().isPlaying; }, 2000));
    rig.switchOn();
    rig.hold ('z');
    rig.takePreviews();

    rig.editor->getPeer()->handleFocusLoss();
    const auto sent = rig.takePreviews();
    for (const auto& m : sent)
        EXPECT_FALSE (m.isControllerOfType (123)) << "channel " << m.getChannel();
    std::vector<std::pair<int, int>> offs;
    for (const auto& n : notesOf (sent))
        if (! n.noteOn)
            offs.push_back ({ n.channel, n.note });
    const std::vector<std::pair<int, int>> expected { { 2, 36 } };
    EXPECT_EQ (offs, expected);
    rig.release ('z');
}

// With recording armed by the record button, each released key leaves a note
// from its press to its release on the playhead (at least 1/32 beat); what
// one key-up releases arrives in one tick and is one undo step. A key held
// 64 beats or more records nothing.
TEST (ComputerKeyboardMidi, KeysPlayedWhileRecordingBecomeNotesInOneUndoStep)
{
    KeysRig rig;
    rig.switchOn();
    auto& record = rig.editor->recordButton;
    const auto recordAt = rig.editor->getLocalArea (&record, record.getLocalBounds()).getCentre().toFloat();
    rig.mouse->pause();
    rig.mouse->click (recordAt.x, recordAt.y);
    ASSERT_TRUE (rig.processor.isRecordArmed());
    rig.focusRoll (200);

    // The host's transport stands in for the audio thread's position; the
    // editor's own tick carries it to the roll.
    auto& transport = rig.processor.transport;
    transport.hostPlaying = true;
    const auto playheadAt = [&] (double beat)
    {
        transport.hostPpq = beat;
        return waitFor ([&] { return rig.roll().playheadBeat == beat; }, 2000);
    };
    auto& store = rig.processor.noteStore;
    const auto stepsBefore = store.getUndoStepCount();

    ASSERT_TRUE (playheadAt (2.0));
    rig.hold ('z');
    rig.hold ('c');
    ASSERT_TRUE (playheadAt (3.5));
    rig.hold ('v');
    rig.display.releaseKeys ({ 'z', 'c', 'v' });

    ASSERT_TRUE (waitFor ([&] { return store.copyNotes().size() == 3; }, 2000));
    auto notes = store.copyNotes();
    std::sort (notes.begin(), notes.end(), [] (const NoteData& a, const NoteData& b) { return a.noteNumber < b.noteNumber; });
    struct Expected
    {
        int note;
        double start, length;
    };
    const Expected expected[] = { { 36, 2.0, 1.5 }, { 40, 2.0, 1.5 }, { 41, 3.5, 0.03125 } };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (notes[i].noteNumber, expected[i].note);
        EXPECT_DOUBLE_EQ (notes[i].startBeat, expected[i].start) << expected[i].note;
        EXPECT_DOUBLE_EQ (notes[i].lengthBeats, expected[i].length) << expected[i].note;
        EXPECT_EQ (notes[i].velocity, 100);
    }
    EXPECT_EQ (store.getUndoStepCount(), stepsBefore + 1);

    rig.hold ('b');
    ASSERT_TRUE (playheadAt (70.0));
    rig.release ('b');
    runMessageLoopFor (100);
    EXPECT_EQ (store.copyNotes().size(), 3u) << "a key held 64 beats is a stuck key";

    store.undo();
    EXPECT_TRUE (store.copyNotes().empty());
    transport.hostPlaying = false;
}

// While the keys play notes a banner at the foot of the note area says that
// some shortcuts are off; the quick-start card (the help button) hides it,
// and switching the keyboard off takes it away.
TEST (ComputerKeyboardMidi, ItsBannerShowsWhileOnAndGivesWayToTheHelp)
{
    KeysRig rig;
    rig.switchOn();
    const auto banner = [&] { return rig.roll().paintedControls.keyboardBannerBounds; };
    ASSERT_TRUE (waitFor ([&] { return ! banner().isEmpty(); }, 2000));
    const auto notes = rig.roll().getNoteAreaBounds();
    EXPECT_FLOAT_EQ (banner().getCentreX(), notes.getCentreX());
    EXPECT_FLOAT_EQ (banner().getBottom(), notes.getBottom() - 32.0f);

    const auto help = rig.roll().paintedControls.helpButtonBounds.getCentre();
    rig.clickInRoll (help);
    ASSERT_TRUE (rig.roll().model.panels.quickStartOpen);
    EXPECT_TRUE (waitFor ([&] { return banner().isEmpty(); }, 2000));
    rig.clickInRoll (help);
    EXPECT_TRUE (waitFor ([&] { return ! banner().isEmpty(); }, 2000));

    rig.clickDialog (rig.dialog()->enableBounds);
    EXPECT_TRUE (waitFor ([&] { return banner().isEmpty(); }, 2000));
}

// The banner is the way back to the keyboard's switch: a press on it opens
// the closed dialog (and takes the press: no note is placed under it).
TEST (ComputerKeyboardMidi, APressOnItsBannerOpensTheKeyboardDialog)
{
    KeysRig rig;
    rig.switchOn();
    rig.clickDialog (rig.dialog()->closeBounds);
    ASSERT_EQ (rig.dialog(), nullptr);
    runMessageLoopFor (30);   // the posted deletion
    const auto banner = [&] { return rig.roll().paintedControls.keyboardBannerBounds; };
    ASSERT_TRUE (waitFor ([&] { return ! banner().isEmpty(); }, 2000));

    rig.clickInRoll (banner().getCentre());
    EXPECT_TRUE (waitFor ([&] { return rig.dialog() != nullptr; }, 2000));
    EXPECT_TRUE (rig.processor.noteStore.copyNotes().empty());
}

// The key strip lights the keys the computer keyboard holds, whichever
// instrument plays them: the built-in one or a hosted synth.
TEST (ComputerKeyboardMidi, HeldKeysLightTheKeyStrip)
{
    for (const bool hosted : { false, true })
    {
        SCOPED_TRACE (hosted ? "hosted synth" : "built-in synth");
        KeysRig rig;
        if (hosted)
        {
            ASSERT_TRUE (loadAndWait (rig.processor.pluginHost, bundleOfBinary (NOCTEST_SYNTH_BINARY).getFullPathName()));
        }
        rig.switchOn();
        auto& r = rig.roll();
        // Row 60 in the middle of the view.
        r.model.view.scrollY = 127.0f - 60.0f - r.model.view.getVisibleRows() / 2.0f;
        r.repaint();
        const auto rowCentre = [&r] (int pitch) { return r.pitchToY (pitch) + r.getRowHeight() / 2.0f; };
        ASSERT_TRUE (r.getNoteAreaBounds().contains (50.0f, rowCentre (60))) << "row 60 in view";
        const auto keyAt = [&] (int pitch)
        {
            const auto image = r.createComponentSnapshot (r.getLocalBounds(), true, 1.0f);
            return image.getPixelAt (5, (int) rowCentre (pitch));   // left of the label
        };
        const auto unlit = keyAt (60);
        const auto neighbour = keyAt (62);

        rig.hold ('i');   // note 60 at octave 3
        ASSERT_EQ (CreatedEditorRig::noteOns (rig.takePreviews()), (std::vector<std::pair<int, int>> { { 2, 60 } }));
        EXPECT_NE (keyAt (60), unlit) << "the held key lights";
        EXPECT_EQ (keyAt (62), neighbour) << "the others stay";

        rig.release ('i');
        EXPECT_EQ (keyAt (60), unlit) << "released, it goes dark";
    }
}
