#include <gtest/gtest.h>

#include <juce_audio_devices/juce_audio_devices.h>

#include "engine/OutputMode.h"
#include "gui/CreatedEditorRig.h"
#include "gui/ModalWindows.h"
#include "gui/OpenMenus.h"
#include "gui/RepaintCounter.h"
#include "support/TestSynthHearing.h"
#include "support/TestBundles.h"

// "MIDI Routing" and "Record MPE Controller" on the editor createEditor
// builds, opened from the header's mode pill and the FILE menu with real
// presses, acting on the MIDI the processor renders, on settings.json and on
// a hosted synth.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

const juce::String synthPath = bundleOfBinary (NOCTEST_SYNTH_BINARY).getFullPathName();

struct RoutingRig : CreatedEditorRig
{
    RoutingRig()
    {
        processor.prepareToPlay (rate, blockSize);
        processor.transport.metronomeEnabled = false;
        midi.ensureSize (1 << 16);
    }

    ~RoutingRig() { closeModals(); }

    // One block; the MIDI that left the processor.
    std::vector<juce::MidiMessage> block()
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        midi.clear();
        processor.processBlock (audio, midi);
        std::vector<juce::MidiMessage> out;
        for (const auto m : midi)
            out.push_back (m.getMessage());
        return out;
    }

    RoutingDialog* dialog() { return editor->routingDialog.get(); }

    // The dialog paints before it can be pressed: its hit rectangles come from the paint.
    RoutingDialog& openFromPill()
    {
        const auto pill = editor->outputModePill.getBounds().getCentre().toFloat();
        mouse->click (pill.x, pill.y);
        return waitForPainted();
    }

    RoutingDialog& openFromFileMenu()
    {
        const auto file = editor->fileButton.getBounds().getCentre().toFloat();
        mouse->click (file.x, file.y);
        EXPECT_TRUE (waitFor ([] { return openmenus::choose ("MIDI Routing..."); }));
        return waitForPainted();
    }

    RoutingDialog& waitForPainted()
    {
        EXPECT_TRUE (waitFor ([this] { return dialog() != nullptr && dialog()->isVisible(); }));
        dialog()->boxBounds = {};
        dialog()->repaint();
        EXPECT_TRUE (waitFor ([this] { return ! dialog()->boxBounds.isEmpty(); }));
        return *dialog();
    }

    // A press in the middle of a rectangle of the dialog's last paint, then
    // a wait for the paint that follows it.
    void press (juce::Rectangle<float> r)
    {
        auto* d = dialog();
        ASSERT_NE (d, nullptr);
        const auto p = editor->getLocalPoint (d, r.getCentre());
        mouse->click (p.x, p.y);
        mouse->pause();
        if (auto* still = dialog(); still != nullptr && still->isVisible())
        {
            still->bendPillBounds = {};
            waitFor ([still] { return ! still->bendPillBounds[0].isEmpty(); });
        }
    }

    void pressBend (int semitones)
    {
        const auto& choices = RoutingDialog::bendChoices;
        const auto k = (size_t) (std::find (choices.begin(), choices.end(), semitones) - choices.begin());
        ASSERT_LT (k, choices.size());
        press (dialog()->bendPillBounds[k]);
    }

    juce::MidiBuffer midi;
};

// The value of the last data entry on `channel` for registered parameter
// `rpn`, or -1 when none went out.
int rpnValue (const std::vector<juce::MidiMessage>& messages, int channel, int rpn)
{
    int selected = -1, value = -1;
    for (const auto& m : messages)
    {
        if (! m.isController() || m.getChannel() != channel)
            continue;
        if (m.getControllerNumber() == 100)
            selected = m.getControllerValue();
        else if (m.getControllerNumber() == 6 && selected == rpn)
            value = m.getControllerValue();
    }
    return value;
}

int noteOnChannel (const std::vector<juce::MidiMessage>& messages)
{
    for (const auto& m : messages)
        if (m.isNoteOn())
            return m.getChannel();
    return -1;
}

// Where in what the synth heard the last data entry of `value` for
// registered parameter `rpn` on `channel` lies; -1 when there is none.
int lastRpnEntry (const std::vector<Heard>& heard, int channel, int rpn, int value)
{
    int selected = -1, found = -1;
    for (size_t i = 0; i < heard.size(); ++i)
    {
        const auto& m = heard[i].message;
        if (! m.isController() || m.getChannel() != channel)
            continue;
        if (m.getControllerNumber() == 100)
            selected = m.getControllerValue();
        else if (m.getControllerNumber() == 6 && selected == rpn && m.getControllerValue() == value)
            found = (int) i;
    }
    return found;
}

int savedBendRange()
{
    const auto json = juce::JSON::parse (getSettingsFile());
    return json.hasProperty ("pitchBendRange") ? (int) json["pitchBendRange"] : -1;
}

constexpr int rpnBendRange = 0;
constexpr int rpnMpeConfiguration = 6;
} // namespace

// The whole road: the pill opens the dialog over the editor; ±12 in MPE mode,
// then Pitch Wheel and its ±12, each change the bytes of the next block, the
// settings file and what a hosted synth is told; a press on the veil closes.
TEST (RoutingDialog, PitchWheelAndABendRangeOf12ChangeTheRenderedMidiTheSettingsAndTheSynth)
{
    RoutingRig rig;
    auto& p = rig.processor;
    p.output.mpePitchBendRange = 48;
    p.output.monoBendRange = 48;
    getAppSettings().pitchBendRange = 48;
    getAppSettings().save();
    rig.addNote (60, 0.0, 64.0);

    ASSERT_TRUE (loadAndWait (p.pluginHost, synthPath));
    rig.block();

    p.togglePlayback (0.0);
    auto out = rig.block();
    EXPECT_EQ (rpnValue (out, 1, rpnMpeConfiguration), 14);
    EXPECT_EQ (rpnValue (out, 2, rpnBendRange), 48);
    EXPECT_EQ (noteOnChannel (out), 2);
    EXPECT_TRUE (rpnValue (rig.block(), 2, rpnBendRange) < 0) << "configured once";

    auto& dialog = rig.openFromPill();
    EXPECT_EQ (dialog.getBounds(), rig.editor->getLocalBounds()) << "over the whole editor";
    EXPECT_TRUE (dialog.hasKeyboardFocus (false));
    EXPECT_EQ (dialog.outputMode, mpeOutput);
    EXPECT_EQ (dialog.mpeBendRange, 48);

    rig.pressBend (12);
    EXPECT_EQ (p.output.mpePitchBendRange.load(), 12);
    EXPECT_EQ (savedBendRange(), 12);
    out = rig.block();
    EXPECT_EQ (rpnValue (out, 1, rpnMpeConfiguration), 14) << "the configuration goes out again";
    for (int channel = 2; channel <= 15; ++channel)
        EXPECT_EQ (rpnValue (out, channel, rpnBendRange), 12) << channel;

    rig.press (rig.dialog()->modePillBounds[1]);
    EXPECT_EQ (p.output.midiOutputMode.load(), pitchWheelOutput);
    EXPECT_EQ (p.output.mpePitchBendRange.load(), 12) << "the MPE range stays";
    out = rig.block();
    EXPECT_EQ (rpnValue (out, 1, rpnBendRange), 48);
    EXPECT_EQ (noteOnChannel (out), 1) << "the held note restarts on channel 1";

    // In pitch-wheel mode the same pills set the wheel's range.
    rig.pressBend (12);
    EXPECT_EQ (p.output.monoBendRange.load(), 12);
    EXPECT_EQ (p.output.mpePitchBendRange.load(), 12);
    out = rig.block();
    EXPECT_EQ (rpnValue (out, 1, rpnBendRange), 12);
    EXPECT_EQ (rpnValue (out, 2, rpnBendRange), -1);
    EXPECT_EQ (noteOnChannel (out), 1);

    // Back to MPE: the synth hears its zone again, and the member channels'
    // ranges after it (a zone message resets them).
    rig.press (rig.dialog()->modePillBounds[0]);
    EXPECT_EQ (p.output.midiOutputMode.load(), mpeOutput);
    out = rig.block();
    EXPECT_EQ (rpnValue (out, 2, rpnBendRange), 12);

    const auto heard = heardBy (*p.pluginHost.getPluginInstance());
    const int noZone = lastRpnEntry (heard, 1, rpnMpeConfiguration, 0);
    const int wheelRange = lastRpnEntry (heard, 1, rpnBendRange, 48);
    const int zone = lastRpnEntry (heard, 1, rpnMpeConfiguration, 15);
    const int memberRange = lastRpnEntry (heard, 2, rpnBendRange, 12);
    EXPECT_GE (noZone, 0) << "the synth is told its zone is gone in pitch-wheel mode";
    EXPECT_GT (wheelRange, noZone);
    EXPECT_GT (zone, wheelRange);
    EXPECT_GT (memberRange, zone);

    rig.press ({ 5.0f, 5.0f, 2.0f, 2.0f }); // the veil, outside the box
    EXPECT_TRUE (waitFor ([&] { return rig.dialog() == nullptr; }));
    EXPECT_EQ (p.output.monoBendRange.load(), 12);
}

// The switches and Escape, from the FILE menu's item: a switch changes its
// value only, and neither resends the configuration nor restarts a note.
TEST (RoutingDialog, SwitchesChangeOnlyTheirValueAndEscapeCloses)
{
    RoutingRig rig;
    auto& p = rig.processor;
    rig.addNote (60, 0.0, 64.0);
    p.togglePlayback (0.0);
    rig.block();

    auto& dialog = rig.openFromFileMenu();
    rig.press (dialog.toggleBounds[1]);
    EXPECT_FALSE (p.output.internalAudioEnabled.load());
    EXPECT_TRUE (p.output.midiOutputEnabled.load());
    rig.press (dialog.toggleBounds[0]);
    EXPECT_FALSE (p.output.midiOutputEnabled.load());
    rig.press (dialog.toggleBounds[0]);
    EXPECT_TRUE (p.output.midiOutputEnabled.load());

    const auto out = rig.block();
    EXPECT_EQ (rpnValue (out, 1, rpnMpeConfiguration), -1);
    EXPECT_EQ (noteOnChannel (out), -1);

    const auto before = p.output.mpePitchBendRange.load();
    rig.press ({ dialog.boxBounds.getX() + 200, dialog.boxBounds.getY() + 450, 2, 2 }); // inside, on nothing
    EXPECT_NE (rig.dialog(), nullptr);
    EXPECT_EQ (p.output.mpePitchBendRange.load(), before);

    EXPECT_FALSE (rig.key (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier));
    EXPECT_NE (rig.dialog(), nullptr) << "Shift+Escape is not the close key";
    EXPECT_TRUE (rig.key (juce::KeyPress::escapeKey));
    EXPECT_TRUE (waitFor ([&] { return rig.dialog() == nullptr; }));
    EXPECT_FALSE (p.output.internalAudioEnabled.load()) << "closing keeps what was clicked";

    // Opened again, it shows the processor's values; the cross closes it.
    auto& again = rig.openFromPill();
    EXPECT_FALSE (again.internalAudio);
    rig.press (again.closeBounds);
    EXPECT_TRUE (waitFor ([&] { return rig.dialog() == nullptr; }));
}

// A range the dialog does not offer (from a sketch) stays as it is in the
// processor; the settings keep the next common range up.
TEST (RoutingDialog, TheSettingsRoundTheMpeRangeUpToACommonOne)
{
    const std::pair<int, int> cases[] { { 30, 48 }, { 2, 12 }, { 100, 96 }, { 24, 24 } };
    RoutingRig rig;
    for (const auto& [range, saved] : cases)
    {
        rig.processor.output.mpePitchBendRange = range;
        auto& dialog = rig.openFromPill();
        rig.press (dialog.toggleBounds[1]);
        EXPECT_EQ (rig.processor.output.mpePitchBendRange.load(), range);
        EXPECT_EQ (savedBendRange(), saved) << range;
        EXPECT_TRUE (rig.key (juce::KeyPress::escapeKey));
        ASSERT_TRUE (waitFor ([&] { return rig.dialog() == nullptr; }));
    }
}

//==============================================================================
namespace
{
juce::AlertWindow* openRecordMpe (RoutingRig& rig)
{
    const auto file = rig.editor->fileButton.getBounds().getCentre().toFloat();
    rig.mouse->click (file.x, file.y);
    rig.mouse->pause();
    const auto item = juce::String::fromUTF8 (rig.processor.mpeRecordEnabled.load() ? "\xe2\x9c\x93 Record MPE Controller"
                                                                                    : "Record MPE Controller...");
    EXPECT_TRUE (waitFor ([&] { return openmenus::choose (item); })) << item;
    waitFor ([] { return dynamic_cast<juce::AlertWindow*> (topModal()) != nullptr; });
    return dynamic_cast<juce::AlertWindow*> (topModal());
}

// A press and release in the middle of a child of a window, through the window's peer.
void clickIn (juce::Component& child)
{
    auto* window = child.getTopLevelComponent();
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto at = window->getLocalPoint (&child, child.getLocalBounds().getCentre()).toFloat();
    static juce::int64 time = juce::Time::currentTimeMillis();
    const auto send = [&] (juce::ModifierKeys mods) {
        time += 400;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    };
    send ({});
    send (juce::ModifierKeys::leftButtonModifier);
    send ({});
}

void pick (juce::AlertWindow& window, const juce::String& comboName, const juce::String& item)
{
    auto* combo = window.getComboBoxComponent (comboName);
    ASSERT_NE (combo, nullptr);
    clickIn (*combo);
    ASSERT_TRUE (waitFor ([&] { return openmenus::choose (item); })) << item;
    ASSERT_TRUE (waitFor ([&] { return combo->getText() == item; })) << item;
}

// The window's buttons, left to right.
std::vector<juce::TextButton*> buttonsOf (juce::AlertWindow& window)
{
    std::vector<juce::TextButton*> buttons;
    for (auto* child : window.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
            buttons.push_back (b);
    std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
    return buttons;
}

juce::TextButton* buttonOf (juce::AlertWindow& window, const juce::String& text)
{
    for (auto* b : buttonsOf (window))
        if (b->getButtonText() == text)
            return b;
    return nullptr;
}

juce::StringArray buttonTexts (juce::AlertWindow& window)
{
    juce::StringArray texts;
    for (auto* b : buttonsOf (window))
        texts.add (b->getButtonText());
    return texts;
}

juce::String statusText (juce::AlertWindow& window)
{
    for (auto* child : window.getChildren())
        if (auto* t = dynamic_cast<juce::TextEditor*> (child); t != nullptr && t->getText().startsWith ("Status:"))
            return t->getText();
    return {};
}

void pressButton (juce::AlertWindow& window, const juce::String& text)
{
    auto* b = buttonOf (window, text);
    ASSERT_NE (b, nullptr) << text;
    // The result is handled just before the window is deleted.
    const juce::Component::SafePointer<juce::Component> alive (&window);
    clickIn (*b);
    ASSERT_TRUE (waitFor ([&] { return alive == nullptr; })) << text;
}
} // namespace

// Enable with a hardware preset, update with Custom and a range, disable:
// each from the FILE menu, the window showing the state it was opened in.
TEST (RecordMpeDialog, PresetsAndRangesDecideWhatIsRecordedAndTheWindowShowsTheState)
{
    RoutingRig rig;
    auto& p = rig.processor;
    p.mpeRecordBendRange = 36;

    auto* window = openRecordMpe (rig);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Record MPE Controller");
    EXPECT_EQ (window->getComboBoxComponent ("pbrange")->getText(), "48 semitones (default)") << "36 is not offered";
    EXPECT_EQ (window->getComboBoxComponent ("preset")->getText(), "Custom");
    EXPECT_EQ (statusText (*window), "Status: Disabled");
    EXPECT_EQ (buttonTexts (*window), juce::StringArray ({ "Enable MPE Recording", "Cancel" }));

    // A hardware controller always records with its own range of 48.
    pick (*window, "preset", "ROLI Seaboard");
    pick (*window, "pbrange", "12 semitones");
    pressButton (*window, "Enable MPE Recording");
    EXPECT_EQ (p.mpeControllerPreset.load(), 1);
    EXPECT_EQ (p.mpeRecordBendRange.load(), 48);
    EXPECT_TRUE (p.mpeRecordEnabled.load());
    EXPECT_TRUE (p.recordArmed.load());

    window = openRecordMpe (rig);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getComboBoxComponent ("preset")->getText(), "ROLI Seaboard");
    EXPECT_EQ (statusText (*window), juce::String::fromUTF8 ("Status: ARMED \xe2\x80\x94 play your controller to record"));
    EXPECT_EQ (buttonTexts (*window), juce::StringArray ({ "Disable MPE Recording", "Update Settings", "Cancel" }));
    pick (*window, "preset", "Custom");
    pick (*window, "pbrange", "96 semitones");
    pressButton (*window, "Update Settings");
    EXPECT_EQ (p.mpeControllerPreset.load(), 0);
    EXPECT_EQ (p.mpeRecordBendRange.load(), 96);

    // Cancel changes nothing, whatever was picked.
    window = openRecordMpe (rig);
    ASSERT_NE (window, nullptr);
    pick (*window, "pbrange", "12 semitones");
    pressButton (*window, "Cancel");
    EXPECT_EQ (p.mpeRecordBendRange.load(), 96);

    p.recordArmed = false;
    p.recorder.freeClockRunning = true;
    p.recorder.freeClockBeat = 3.0;
    window = openRecordMpe (rig);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (statusText (*window), juce::String::fromUTF8 ("Status: MPE mode active \xe2\x80\x94 arm recording to capture"));
    pressButton (*window, "Disable MPE Recording");
    EXPECT_FALSE (p.mpeRecordEnabled.load());
    EXPECT_FALSE (p.recorder.freeClockRunning.load());
    EXPECT_EQ (p.recorder.freeClockBeat.load(), 0.0);
    EXPECT_EQ (p.mpeRecordBendRange.load(), 96) << "disabling keeps the range";
}

// Live input follows what the window recorded: a controller's bend on a
// member channel becomes a pitch curve scaled by the chosen range.
TEST (RecordMpeDialog, TheChosenRangeScalesTheRecordedBend)
{
    RoutingRig rig;
    auto& p = rig.processor;
    auto* window = openRecordMpe (rig);
    ASSERT_NE (window, nullptr);
    pick (*window, "pbrange", "24 semitones");
    pressButton (*window, "Enable MPE Recording");
    ASSERT_EQ (p.mpeRecordBendRange.load(), 24);

    p.togglePlayback (0.0);
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 0);
    in.addEvent (juce::MidiMessage::pitchWheel (2, 16383), 10);
    p.processBlock (audio, in);
    for (int b = 0; b < 20; ++b)
    {
        juce::MidiBuffer none;
        p.processBlock (audio, none);
    }
    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::noteOff (2, 60), 0);
    p.processBlock (audio, off);

    // The editor's timer moves the finished note into the sketch.
    ASSERT_TRUE (waitFor ([&] { return ! p.noteStore.copyNotes().empty(); }));
    const auto recorded = p.noteStore.copyNotes().front();
    ASSERT_FALSE (recorded.pitchPoints.empty());
    double highest = 0.0;
    for (const auto& point : recorded.pitchPoints)
        highest = std::max (highest, point.v);
    EXPECT_NEAR (highest, 24.0, 0.1);
}

// With no MIDI input to record from, the window and the status line say so
// and say where inputs are opened.
TEST (RecordMpeDialog, SaysWhenNoMidiInputIsOpen)
{
    if (! juce::MidiInput::getAvailableDevices().isEmpty())
        GTEST_SKIP() << "this display's machine has MIDI inputs";
    RoutingRig rig;
    auto* window = openRecordMpe (rig);
    ASSERT_NE (window, nullptr);
    bool said = false;
    for (auto* child : window->getChildren())
        if (auto* t = dynamic_cast<juce::TextEditor*> (child))
            said = said || (t->getText().contains ("No MIDI input is open") && t->getText().contains ("Options > Audio/MIDI Settings"));
    EXPECT_TRUE (said);
    pressButton (*window, "Cancel");
    EXPECT_TRUE (waitFor ([&] { return rig.editor->statusBar.message.contains ("No MIDI input is open"); }));
}

// MPE recording's badge and the pitch-wheel pill, each turned on by a person
// through its window, then the window dragged down to the width "Reset Size"
// picks: the header's row still runs left to right without an overlap,
// clear of the logo and status texts.
TEST (RecordMpeDialog, TheBadgeAndThePitchWheelPillFitTheHeaderAt900)
{
    RoutingRig rig;
    auto& e = *rig.editor;

    auto* window = openRecordMpe (rig);
    ASSERT_NE (window, nullptr);
    pressButton (*window, "Enable MPE Recording");
    rig.openFromPill();
    rig.press (rig.dialog()->modePillBounds[1]);
    rig.press ({ 5.0f, 5.0f, 2.0f, 2.0f }); // the veil, outside the box
    ASSERT_TRUE (waitFor ([&] { return rig.dialog() == nullptr; }));
    ASSERT_TRUE (waitFor ([&] { return e.recordButton.mpeBadge && e.outputModePill.isPitchWheel; }))
        << "the editor's timer takes both in";

    // The window's corner, dragged to the size "Reset Size" picks.
    const float right = (float) e.getWidth() - 3.0f, bottom = (float) e.getHeight() - 3.0f;
    rig.mouse->press (right, bottom);
    rig.mouse->move (right - 150.0f, bottom - 50.0f);
    rig.mouse->move (897.0f, 697.0f);
    rig.mouse->release (897.0f, 697.0f);
    ASSERT_EQ (e.getWidth(), 900);
    ASSERT_EQ (e.getHeight(), 700);

    const juce::Component* row[] = { &e.outputModePill, &e.soundButton, &e.playButton, &e.recordButton,
                                     &e.metronomeButton, &e.bpmDisplay, &e.followButton, &e.revealButton,
                                     &e.exportButton, &e.undoButton, &e.redoButton, &e.fileButton,
                                     &e.synthTabButton };
    EXPECT_GE (row[0]->getX(), e.headerTextEnd() + 8);
    for (size_t i = 1; i < std::size (row); ++i)
        EXPECT_LE (row[i - 1]->getRight(), row[i]->getX()) << i;
    EXPECT_LE (e.synthTabButton.getRight(), e.getWidth());
}

// Where the badge takes the version's room (the window keeps its size, the
// pitch-wheel pill is already shown), the header's texts are painted again:
// the version goes and the status moves left, with nothing left behind.
TEST (RecordMpeDialog, TheHeaderTextsArePaintedAgainWhenTheBadgeTakesTheVersionsRoom)
{
    RoutingRig rig;
    auto& e = *rig.editor;
    rig.processor.output.midiOutputMode = pitchWheelOutput;
    e.setSize (1040, 800);
    ASSERT_TRUE (waitFor ([&] { return e.outputModePill.isPitchWheel; }));
    ASSERT_TRUE (e.headerVersionShown);

    auto* window = openRecordMpe (rig);
    ASSERT_NE (window, nullptr);
    const RepaintCounter repaints (e);
    pressButton (*window, "Enable MPE Recording");
    ASSERT_TRUE (waitFor ([&] { return e.recordButton.mpeBadge; }));
    EXPECT_FALSE (e.headerVersionShown);
    EXPECT_TRUE (repaints.area().containsRectangle ({ 0, 17, e.headerTextEnd (true), 16 }))
        << "the row of the logo, the version and the status";
}
