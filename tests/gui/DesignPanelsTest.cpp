/*
 * Drives the editor the processor creates, through real window mouse and key events, to check the
 * DESIGN, Camera Settings, MPE defaults, custom colours and scan panels: how each opens and
 * closes, what each control sets, which presses make undo steps, and what survives in the settings
 * file and the processor state. PanelRig adds clicks in roll coordinates and helpers that rebuild
 * each panel's control rectangles from its layout function, given the roll's size and the panel's
 * current state. ScopedGlobals, a member of every PanelRig, puts the process-wide theme table,
 * camera settings and settings file back when the rig goes, so cases do not leak into one another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <juce_audio_formats/juce_audio_formats.h>

#include "support/ToneFile.h"
#include "support/StoreEdit.h"
#include "editor/ThemeManager.h"
#include "engine/NoteStore.h"
#include "files/AudioScanner.h"
#include "gui/CreatedEditorRig.h"
#include "gui/OpenMenus.h"
#include "pianoroll/model/CameraPanelLayout.h"
#include "pianoroll/model/CustomColourLayout.h"
#include "pianoroll/model/DesignPanelLayout.h"
#include "pianoroll/model/DesignSwatches.h"
#include "pianoroll/model/ExpressionDefaultsLayout.h"
#include "pianoroll/model/ScanPanelLayout.h"
#include "support/TestEnvironment.h"

namespace
{
// The theme table and the settings record are the process's: both go back
// to what they were, however the test ends. The settings file too.
class ScopedGlobals
{
public:
    // Takes its copies at construction, after the rig's base has already been built. The
    // initialisers run in declaration order, so `settings` is bound before the three camera fields
    // read through it, and `file` is set before its text is loaded; reordering the member
    // declarations would break that.
    ScopedGlobals()
        : theme (getThemeManager().createThemeXml()),
          settings (getAppSettings()),
          smoothing (settings.cameraFollowSmoothing),
          shake (settings.cameraShakeAmount),
          follow (settings.cameraRightClickFollow),
          file (getSettingsFile()),
          fileText (file.loadFileAsString())
    {
    }

    // Runs before the base rig's destructor, since members of PanelRig are destroyed before its
    // base.
    ~ScopedGlobals()
    {
        // Puts back the theme table as captured at construction, whatever theme or custom colours
        // the test chose.
        getThemeManager().readThemeXml (*theme);
        settings.cameraFollowSmoothing = smoothing;
        settings.cameraShakeAmount = shake;
        settings.cameraRightClickFollow = follow;
        // Rewrites the file with its earlier text, undoing any save a panel made while the test
        // ran.
        file.replaceWithText (fileText);
    }

private:
    // An owned copy of the theme table, read back in the destructor.
    std::unique_ptr<juce::XmlElement> theme;
    AppSettings& settings;
    // The camera values as they were at construction; restored field by field.
    const float smoothing, shake;
    const bool follow;
    const juce::File file;
    const juce::String fileText;
};

// The base rig with the globals guard and helpers that map panel layouts onto real clicks and
// drags.
struct PanelRig : CreatedEditorRig
{
    // Takes a point in the roll's own coordinates, converts it to the editor's (the window's) and
    // clicks there, with the right button when asked.
    void click (juce::Point<float> inRoll, bool right = false)
    {
        const auto at = fromRoll (inRoll.x, inRoll.y);
        mouse->pause();
        mouse->click (at.x, at.y, right);
    }

    // Both ends are given in roll coordinates; the drag itself is the base rig's press, four moves
    // and release.
    void dragIn (juce::Point<float> from, juce::Point<float> to)
    {
        mouse->pause();
        drag (fromRoll (from.x, from.y), fromRoll (to.x, to.y), false);
    }

    // Opens the editor's file menu with a real click, then polls for up to 2000 ms until
    // openmenus::choose finds and picks the item; false means it never appeared in time.
    bool chooseFileItem (const juce::String& text)
    {
        const auto at = editor->getLocalArea (&editor->fileButton, editor->fileButton.getLocalBounds()).getCentre().toFloat();
        mouse->pause();
        mouse->click (at.x, at.y);
        return waitFor ([&] { return openmenus::choose (text); }, 2000);
    }

    // Recomputed on every call, so a press that picks a custom colour slot (slot 0 or higher)
    // gives the layout with that flag set; a rectangle taken earlier may be out of date.
    DesignPanelLayout design()
    {
        return layoutDesignPanel (roll().getWidth(), roll().getHeight(), getThemeManager().getNumThemes(),
                                  roll().model.panels.design.customColourSlot >= 0);
    }

    // The layout depends on the gradient and naming modes, on whether the edited note has a point
    // colour, and on the number of saved designs. With the panel closed the note id is -1,
    // findNote finds nothing, and that counts as no point colour.
    CustomColourLayout colours()
    {
        const auto& s = roll().model.panels.customColours;
        const auto* note = processor.noteStore.findNote (s.noteId);
        return layoutCustomColours ({ roll().getWidth(), roll().getHeight(), s.gradient, s.naming,
                                      note != nullptr && note->hasPointColour,
                                      (int) roll().model.design.savedDesigns.size() });
    }

    // The camera and expression layouts depend only on the roll's size.
    CameraPanelLayout camera() { return CameraPanelLayout::of (roll().getWidth(), roll().getHeight()); }
    ExpressionDefaultsLayout expression() { return ExpressionDefaultsLayout::of (roll().getWidth(), roll().getHeight()); }

    // The store's undo step count; tests take it before a press and compare after.
    size_t steps() { return processor.noteStore.getUndoStepCount(); }

    // Built after the base constructor has run and destroyed before the base destructor, so it
    // brackets only what the test itself does.
    ScopedGlobals globals;
};

// A point a fraction along a rectangle, at its vertical middle.
juce::Point<float> along (juce::Rectangle<float> r, float fraction)
{
    // The fraction may lie outside 0 to 1 to reach past an end: on a rectangle at x 10 and 100
    // wide, 1.4 gives x 150 and -0.4 gives x -30.
    return { r.getX() + r.getWidth() * fraction, r.getCentreY() };
}

} // namespace

// Each panel is opened the way a person would (file menu, tools menu, a note's context menu) and
// closed by its own control, Escape or Cancel.
TEST (DesignPanels, EachPanelOpensFromItsMenuItemAndCloses)
{
    PanelRig rig;
    auto& panels = rig.roll().model.panels;

    ASSERT_TRUE (rig.chooseFileItem ("Design..."));
    ASSERT_TRUE (waitFor ([&] { return panels.designPanelOpen; }, 2000));
    // The key goes through the window's peer; key returns true only when something handled it.
    EXPECT_TRUE (rig.key (juce::KeyPress::escapeKey));
    EXPECT_FALSE (panels.designPanelOpen);

    ASSERT_TRUE (rig.chooseFileItem (juce::String::fromUTF8 ("\xf0\x9f\x8e\xa5 Camera Settings...")));
    ASSERT_TRUE (waitFor ([&] { return panels.cameraSettingsOpen; }, 2000));
    rig.click (rig.camera().close.getCentre());
    EXPECT_FALSE (panels.cameraSettingsOpen);

    // The tools button's rectangle stays empty until the roll records it, so the click waits for
    // it to be set.
    ASSERT_TRUE (waitFor ([&] { return ! rig.roll().paintedControls.toolsMenuButtonBounds.isEmpty(); }, 2000));
    rig.click (rig.roll().paintedControls.toolsMenuButtonBounds.getCentre());
    ASSERT_TRUE (waitFor ([] { return openmenus::choose ("MPE Defaults  (Auto)"); }, 2000));
    auto& defaults = rig.roll().model.expressionDefaults;
    ASSERT_TRUE (waitFor ([&] { return defaults.open; }, 2000));
    rig.click (rig.expression().close.getCentre());
    EXPECT_FALSE (defaults.open);

    // A note from beat 1 to beat 3 on pitch 60; beat 2 at row 60's middle lands on it for the
    // right click.
    const auto id = rig.addNote (60, 1.0, 2.0);
    const auto onNote = rig.at (60, 2.0);
    rig.mouse->pause();
    rig.mouse->click (onNote.x, onNote.y, true);
    ASSERT_TRUE (waitFor ([] { return openmenus::choose ("Change Design..."); }, 2000));
    auto& colours = panels.customColours;
    ASSERT_TRUE (waitFor ([&] { return colours.open; }, 2000));
    // The panel opened for the right-clicked note; Cancel must close it and clear the id back to
    // -1.
    EXPECT_EQ (colours.noteId, id);
    rig.click (rig.colours().cancelButton.getCentre());
    EXPECT_FALSE (colours.open);
    EXPECT_EQ (colours.noteId, -1);
}

// Each row: how the panel opens, where the press goes (and where the drag
// ends, when it drags), and the value that must result.
TEST (DesignPanels, ControlsSetTheirValues)
{
    using Read = std::function<double (PanelRig&)>;
    using Where = std::function<juce::Rectangle<float> (PanelRig&)>;
    // One row of the table; `control` is read only after `open` has run, so it sees the open
    // panel's layout.
    struct Case
    {
        const char* name;
        std::function<void (PanelRig&)> open;
        Where control;
        float from, to;          // fractions along the control; equal for a click
        Read read;
        double expected;
    };
    // The open steps set the model's flags directly rather than going through menus; the previous
    // test covers the menus.
    const auto design = [] (PanelRig& r) { r.roll().model.panels.designPanelOpen = true; };
    const auto camera = [] (PanelRig& r) { r.roll().model.panels.cameraSettingsOpen = true; };
    // Mode 1 is the manual tab, as the "manual tab" row below expects after clicking it.
    const auto manual = [] (PanelRig& r)
    {
        r.roll().model.expressionDefaults.open = true;
        r.roll().model.expressionDefaults.mode = 1;
    };
    // Leaves the mode as the rig starts it; the last row expects a slider press there to leave the
    // manual value at 0.5.
    const auto automatic = [] (PanelRig& r) { r.roll().model.expressionDefaults.open = true; };
    // Reads a RollDesign member through a pointer to member and widens it to double, so switch
    // members compare as 0 or 1.
    const auto look = [] (auto member) { return [member] (PanelRig& r) { return (double) (r.roll().model.design.*member); }; };
    // Looks the slider's rectangle up again on each call, by index into the DESIGN layout.
    const auto slider = [] (int s) { return [s] (PanelRig& r) { return r.design().sliders[(size_t) s]; }; };
    // Drags past an end check clamping: note thickness dragged to 1.4 or -0.4 of its track must
    // stop at 2.0 and 0.1, point size dragged past the left end at 0.
    const Case cases[] = {
        { "grid opacity", design, slider (0), 0.25f, 0.25f, look (&RollDesign::gridOpacity), 0.25 },
        { "note thickness to the right end", design, slider (1), 0.5f, 1.4f, look (&RollDesign::noteWidthFactor), 2.0 },
        { "note thickness to the left end", design, slider (1), 0.5f, -0.4f, look (&RollDesign::noteWidthFactor), 0.1 },
        { "point size off", design, slider (2), 0.5f, -1.0f, look (&RollDesign::pitchPointSize), 0.0 },
        { "playhead opacity", design, slider (3), 0.75f, 0.75f, look (&RollDesign::playheadOpacity), 0.75 },
        { "playhead swatch", design, [] (PanelRig& r) { return r.design().playheadSwatches[3]; }, 0.5f, 0.5f,
          [] (PanelRig& r) { return (double) r.roll().model.design.playheadColour; }, (double) designSwatches::playhead[3] },
        { "clean ui", design, [] (PanelRig& r) { return r.design().cleanUiSwitch; }, 0.5f, 0.5f, look (&RollDesign::cleanUi), 1.0 },
        { "flat background", design, [] (PanelRig& r) { return r.design().flatSwitch; }, 0.5f, 0.5f,
          look (&RollDesign::flatBackground), 1.0 },
        { "follow smoothing past the left end", camera, [] (PanelRig& r) { return r.camera().smoothingSlider; }, 0.5f, -0.2f,
          [] (PanelRig&) { return (double) getAppSettings().getCameraFollowSmoothing(); }, 0.0 },
        { "camera shake past the right end", camera, [] (PanelRig& r) { return r.camera().shakeSlider; }, 0.5f, 1.2f,
          [] (PanelRig&) { return (double) getAppSettings().getCameraShakeAmount(); }, 1.0 },
        { "right-click follow", camera, [] (PanelRig& r) { return r.camera().followRow; }, 0.5f, 0.5f,
          [] (PanelRig&) { return getAppSettings().getCameraRightClickFollow() ? 1.0 : 0.0; }, 0.0 },
        { "manual tab", automatic, [] (PanelRig& r) { return r.expression().manualTab; }, 0.5f, 0.5f,
          [] (PanelRig& r) { return (double) r.roll().model.expressionDefaults.mode; }, 1.0 },
        { "manual pressure", manual, [] (PanelRig& r) { return r.expression().sliders[0]; }, 0.25f, 0.25f,
          [] (PanelRig& r) { return r.roll().model.expressionDefaults.manualExpression[0]; }, 0.25 },
        { "manual pan dragged", manual, [] (PanelRig& r) { return r.expression().sliders[2]; }, 0.25f, 0.75f,
          [] (PanelRig& r) { return r.roll().model.expressionDefaults.manualExpression[2]; }, 0.75 },
        { "auto ignores the sliders", automatic, [] (PanelRig& r) { return r.expression().sliders[1]; }, 0.1f, 0.1f,
          [] (PanelRig& r) { return r.roll().model.expressionDefaults.manualExpression[1]; }, 0.5 },
    };
    // Each row gets a fresh rig, so no value or open panel carries over; the globals guard
    // restores the settings between rows.
    for (const auto& c : cases)
    {
        PanelRig rig;
        // A known start for the follow switch, so one click on its row must give 0.
        getAppSettings().cameraRightClickFollow = true;
        c.open (rig);
        const auto r = c.control (rig);
        // Equal fractions mean a click at that point; different ones a drag from the first to the
        // second.
        if (c.from == c.to)
            rig.click (along (r, c.from));
        else
            rig.dragIn (along (r, c.from), along (r, c.to));
        // The pixel grid allows one pixel's error on a slider.
        EXPECT_NEAR (c.read (rig), c.expected, 2.0 / r.getWidth() * 2.0 + 1e-6) << c.name;
        // A press the panel takes must not also reach the roll's tools underneath and make a note.
        EXPECT_TRUE (rig.processor.noteStore.copyNotes().empty()) << c.name << ": the press reached no tool";
    }
}

// While the slider moves only the in-memory value changes; the file is written when the mouse is
// released.
TEST (DesignPanels, ACameraDragWritesTheSettingsFileOnceAtTheRelease)
{
    PanelRig rig;
    rig.roll().model.panels.cameraSettingsOpen = true;
    const auto file = getSettingsFile();
    const auto before = file.loadFileAsString();
    const auto slider = rig.camera().shakeSlider;
    const auto from = rig.fromRoll (along (slider, 0.1f).x, slider.getCentreY());
    const auto to = rig.fromRoll (along (slider, 0.6f).x, slider.getCentreY());
    // Pressed at a tenth of the track and moved to six tenths, with no release yet.
    rig.mouse->press (from.x, from.y);
    rig.mouse->move (to.x, to.y);
    EXPECT_EQ (file.loadFileAsString(), before) << "no write while the slider moves";
    EXPECT_GT (getAppSettings().getCameraShakeAmount(), 0.4f) << "the value is live";
    rig.mouse->release (to.x, to.y);

    // A missing key reads as -1, which cannot match the saved value.
    const auto written = juce::JSON::parse (file.loadFileAsString());
    const auto saved = (double) written.getProperty ("cameraShakeAmount", -1.0);
    EXPECT_NEAR (saved, getAppSettings().getCameraShakeAmount(), 1e-6);
    // A fresh load, as the next run does, reads it back.
    getAppSettings().cameraShakeAmount = 0.0f;
    // Zeroing the field first means the value compared can only have come from the file.
    getAppSettings().load();
    EXPECT_NEAR (getAppSettings().getCameraShakeAmount(), saved, 1e-6);
}

// Switching themes drops the custom colour from any note that has either of the old theme's
// default colours, without making an undo step.
TEST (DesignPanels, ThemeSwitchFreesDefaultColouredNotesWithoutAnUndoStep)
{
    PanelRig rig;
    auto& themes = getThemeManager();
    // Theme 0 first, so the default colours read below are theme 0's.
    themes.setCurrentIndex (0);
    auto& store = rig.processor.noteStore;
    const auto defaultColoured = storeEdit (store).createNote (60, 0.0, 1.0);
    const auto lightColoured = storeEdit (store).createNote (62, 1.0, 1.0);
    const auto ownColoured = storeEdit (store).createNote (64, 2.0, 1.0);
    // Only colour A matches the theme's note colour; the next note matches only on the light
    // colour, and the third matches neither.
    storeEdit (store).setColours (defaultColoured, themes.getNoteColour().getARGB(), 0xff123456);
    storeEdit (store).setColours (lightColoured, 0xff654321, themes.getNoteLightColour().getARGB());
    storeEdit (store).setColours (ownColoured, 0xff123456, 0xff654321);
    rig.roll().refreshFromStore();
    // Counted after the setup edits, so only the switch is measured.
    const auto steps = rig.steps();

    rig.roll().model.panels.designPanelOpen = true;
    rig.click (rig.design().tiles[3].getCentre());
    EXPECT_EQ (themes.getCurrentIndex(), 3);
    EXPECT_FALSE (store.findNote (defaultColoured)->hasColour);
    EXPECT_FALSE (store.findNote (lightColoured)->hasColour);
    EXPECT_TRUE (store.findNote (ownColoured)->hasColour);
    EXPECT_EQ (rig.steps(), steps) << "a theme switch is no undo step";
    // The roll's own copy of the first note changes without another refreshFromStore call.
    EXPECT_FALSE (rig.roll().notes[0].hasColour) << "the roll shows it at once";

    // A bar on a built-in theme turns it into Custom with the same colours.
    const auto header = themes.getCurrentTheme().header;
    // Picking a custom swatch changes the layout, so design() is called again before the bar is
    // found.
    rig.click (rig.design().customSwatches[2].getCentre());
    rig.click (along (rig.design().bars[0], 0.5f));
    EXPECT_EQ (themes.getCurrentIndex(), themes.getCustomIndex());
    EXPECT_EQ (themes.getCurrentTheme().header, header);
    // Bar 0 pressed at its middle sets the accent's hue to 0.5, within 0.01, while the header
    // colour is kept.
    EXPECT_NEAR (juce::Colour (themes.getCurrentTheme().accent).getHue(), 0.5f, 0.01f);
    EXPECT_EQ (rig.steps(), steps);
}

// Apply, Cancel, gradient, thickness and point colour presses on the custom colours panel, and
// which of them count as undo steps.
TEST (DesignPanels, CustomColoursApplyCancelAndTheirUndoSteps)
{
    PanelRig rig;
    auto& store = rig.processor.noteStore;
    const auto id = rig.addNote (60, 0.0, 2.0);
    const auto other = rig.addNote (64, 3.0, 2.0);
    auto& model = rig.roll().model;
    // Only the other note is selected; Apply must reach both it and the note the panel was opened
    // for.
    model.selection.selectedNotes = { other };
    auto& state = model.panels.customColours;
    // Recomputes the layout on each call, so a gradient switch is followed.
    const auto preset = [&] (int k) { return rig.colours().presets[(size_t) k].getCentre(); };

    // Cancel writes nothing.
    rig.roll().dialogs.openCustomColours (id);
    rig.click (preset (0));
    rig.click (rig.colours().cancelButton.getCentre());
    EXPECT_FALSE (store.findNote (id)->hasColour);

    // Solid: colour A on both ends, on the note and the selection, no undo step.
    const auto steps = rig.steps();
    rig.roll().dialogs.openCustomColours (id);
    rig.click (preset (1));
    rig.click (rig.colours().applyButton.getCentre());
    EXPECT_FALSE (state.open);
    for (const auto target : { id, other })
    {
        EXPECT_EQ (store.findNote (target)->colA, designSwatches::presets[1].colourA);
        EXPECT_EQ (store.findNote (target)->colB, designSwatches::presets[1].colourA);
    }
    EXPECT_EQ (rig.steps(), steps) << "Apply pushes no undo step";

    // Gradient keeps both colours.
    rig.roll().dialogs.openCustomColours (id);
    // Gradient mode changes the layout, and preset (4) is looked up after that change.
    rig.click (rig.colours().gradient.getCentre());
    rig.click (preset (4));
    rig.click (rig.colours().applyButton.getCentre());
    EXPECT_EQ (store.findNote (id)->colB, designSwatches::presets[4].colourB);
    EXPECT_EQ (rig.steps(), steps);

    // The thickness drag is one undo step; it reaches the selection too.
    rig.roll().dialogs.openCustomColours (id);
    const auto strip = rig.colours().thicknessStrip;
    // A drag from 0.3 of the strip to 1.5, past its right end, stops at the largest thickness,
    // 2.0, on both notes.
    rig.dragIn (along (strip, 0.3f), along (strip, 1.5f));
    EXPECT_FLOAT_EQ (store.findNote (id)->lineW, 2.0f);
    EXPECT_FLOAT_EQ (store.findNote (other)->lineW, 2.0f);
    // The whole drag, press through release, makes a single undo step.
    EXPECT_EQ (rig.steps(), steps + 1);
    rig.click (rig.colours().thicknessToggle.getCentre());
    EXPECT_LT (store.findNote (id)->lineW, 0.0f) << "back to the global thickness";
    // The selected note gets a point colour too; with the edited note now having one, the layout
    // shows the point swatches used next.
    rig.click (rig.colours().pointCustom.getCentre());
    EXPECT_TRUE (store.findNote (other)->hasPointColour);
    rig.click (rig.colours().pointSwatches[1].getCentre());
    EXPECT_EQ (store.findNote (id)->ptCol, designSwatches::playhead[1]);
    // The drag plus three presses (thickness toggle, custom point, point swatch), each one undo
    // step.
    EXPECT_EQ (rig.steps(), steps + 4) << "one step per press";
    // One undo takes back only the last press, the swatch, leaving the default point colour.
    store.undo();
    EXPECT_EQ (store.findNote (id)->ptCol, designSwatches::defaultPointColour);
}

// Names are typed through the window's keys, capped in length, given a numbered default when left
// empty, and deleted by their boxes.
TEST (DesignPanels, SavedDesignsAreNamedByKeysAndCapped)
{
    PanelRig rig;
    const auto id = rig.addNote (60, 0.0, 2.0);
    auto& designs = rig.roll().model.design.savedDesigns;
    auto& state = rig.roll().model.panels.customColours;
    rig.roll().dialogs.openCustomColours (id);

    // Save switches the panel into naming, which changes its layout.
    rig.click (rig.colours().saveButton.getCentre());
    ASSERT_TRUE (state.naming);
    // 24 characters, each sent as a key press with that character typed.
    for (const auto c : juce::String ("Warm sunset over the bay"))
        rig.key (c, 0, c);
    // A key that types nothing; the text checked next must be unchanged by it.
    rig.key (juce::KeyPress::F5Key);
    EXPECT_EQ (state.nameText, "Warm sunset over the") << "20 characters at most";
    // Backspace takes one character from the 20, leaving 19 for Return to save.
    rig.key (juce::KeyPress::backspaceKey);
    rig.key (juce::KeyPress::returnKey);
    ASSERT_EQ (designs.size(), 1u);
    EXPECT_EQ (designs[0].name, "Warm sunset over th");

    rig.click (rig.colours().saveButton.getCentre());
    // OK with nothing typed saves under a numbered default name; as the second design it is
    // "Design 2".
    rig.click (rig.colours().okButton.getCentre());
    ASSERT_EQ (designs.size(), 2u);
    EXPECT_EQ (designs[1].name, "Design 2");
    EXPECT_TRUE (state.open) << "the keys stayed in the panel";

    // Deleting the first design leaves the second, which keeps its name.
    rig.click (rig.colours().deleteBoxes[0].getCentre());
    ASSERT_EQ (designs.size(), 1u);
    EXPECT_EQ (designs[0].name, "Design 2");
}

// Scans a generated tone file, then presses the scan panel's controls and checks each value in the
// scanner.
TEST (DesignPanels, TheScanPanelSetsTheScannersDisplayAndAudio)
{
    PanelRig rig;
    auto& scanner = rig.processor.audioScanner;
    // The tone file is written at 44100 Hz; the scan runs in the background.
    scanner.startScan (writeTone ("design-panels", "tone.wav", 44100).getFullPathName(), 120.0, 0.0);
    // Up to 20 seconds for the scan to finish, longer than the other waits.
    ASSERT_TRUE (waitFor ([&] { return scanner.hasScan() && ! scanner.isBusy(); }, 20000));
    rig.roll().repaint();
    // The panel's rectangle is known only once the roll has recorded it after a repaint.
    ASSERT_TRUE (waitFor ([&] { return ! rig.roll().paintedControls.scanPanelBounds.isEmpty(); }, 2000));
    const auto l = ScanPanelLayout::of (rig.roll().paintedControls.scanPanelBounds);

    // The middle of the threshold slider gives about -30 dB, within 1 dB.
    rig.click (along (l.sliders[0], 0.5f));
    EXPECT_NEAR (scanner.thresholdDb.load(), -30.0f, 1.0f);
    // Dragged to twice the track's width, past its right end, opacity stops at 1.
    rig.dragIn (along (l.sliders[1], 0.5f), along (l.sliders[1], 2.0f));
    EXPECT_FLOAT_EQ (scanner.opacity.load(), 1.0f);
    rig.click (along (l.sliders[2], 0.25f));
    EXPECT_NEAR (scanner.brightness.load(), 1.0f, 0.05f);
    rig.click (l.audioSwitch.getCentre());
    EXPECT_TRUE (scanner.audioEnabled.load()) << "the file is heard under the sketch";
    // The left end of the level slider gives a gain of about 0.
    rig.click (along (l.levelSlider, 0.0f));
    EXPECT_NEAR (scanner.gain.load(), 0.0f, 0.05f);
    EXPECT_TRUE (rig.processor.noteStore.copyNotes().empty()) << "the presses reached no tool";

    // Clearing drops the scan and turns its audio off.
    rig.click (l.clear.getCentre());
    EXPECT_FALSE (scanner.hasScan());
    EXPECT_FALSE (scanner.audioEnabled.load());
}

// Look values, the theme and a saved design are set through the panels, written into processor
// state, and read back by a new processor and editor.
TEST (DesignPanels, LookValuesThemeAndDesignsSurviveARestart)
{
    juce::MemoryBlock state;
    std::uint32_t themeAccent = 0;
    {
        PanelRig rig;
        // Theme 0 first, so picking tile 5 is a real change.
        getThemeManager().setCurrentIndex (0);
        rig.roll().model.panels.designPanelOpen = true;
        rig.click (along (rig.design().sliders[0], 0.25f));
        rig.click (rig.design().cleanUiSwitch.getCentre());
        rig.click (rig.design().playheadSwatches[2].getCentre());
        rig.click (rig.design().tiles[5].getCentre());
        // Kept to check the restored theme is the same theme, not only the same index.
        themeAccent = getThemeManager().getCurrentTheme().accent;
        rig.click (rig.design().close.getCentre());

        const auto id = rig.addNote (60, 0.0, 1.0);
        rig.roll().dialogs.openCustomColours (id);
        rig.click (rig.colours().saveButton.getCentre());
        rig.click (rig.colours().okButton.getCentre());
        // The mouse goes before the editor it works on; the state is read only after the editor is
        // gone.
        rig.mouse.reset();
        rig.editor.reset();
        rig.processor.getStateInformation (state);
    }
    // Set back to 0, so index 5 after the load can only come from the state.
    getThemeManager().setCurrentIndex (0);

    // The new rig's own editor is dropped, the state loaded, and a fresh editor made, so the
    // editor is built from the loaded state.
    PanelRig restarted;
    restarted.mouse.reset();
    restarted.editor.reset();
    restarted.processor.setStateInformation (state.getData(), (int) state.getSize());
    restarted.editor.reset (dynamic_cast<NoctavelleAudioProcessorEditor*> (restarted.processor.createEditor()));
    const auto& look = restarted.roll().model.design;
    EXPECT_NEAR (look.gridOpacity, 0.25f, 0.01f);
    EXPECT_TRUE (look.cleanUi);
    EXPECT_EQ (look.playheadColour, designSwatches::playhead[2]);
    ASSERT_EQ (look.savedDesigns.size(), 1u);
    // The design was saved with OK and no name, so it has the first default name.
    EXPECT_EQ (look.savedDesigns[0].name, "Design 1");
    EXPECT_EQ (getThemeManager().getCurrentIndex(), 5);
    EXPECT_EQ (getThemeManager().getCurrentTheme().accent, themeAccent);
}

// A state loaded while the editor is open replaces the editor's saved designs, and closing the
// editor must not hand the processor its earlier list.
TEST (DesignPanels, AStateLoadedWhileTheEditorIsOpenKeepsItsSavedDesigns)
{
    NoctavelleAudioProcessor source;
    // A second processor exists only to produce a state with one known saved design.
    source.viewState.savedDesigns = { SavedDesign { "Loaded", 0xff111111, 0xff222222, true } };
    juce::MemoryBlock state;
    source.getStateInformation (state);

    PanelRig rig;
    const auto id = rig.addNote (60, 0.0, 1.0);
    rig.roll().dialogs.openCustomColours (id);
    rig.click (rig.colours().saveButton.getCentre());
    rig.click (rig.colours().okButton.getCentre());
    // The editor holds its own design before the load.
    ASSERT_EQ (rig.roll().model.design.savedDesigns.size(), 1u);

    rig.processor.setStateInformation (state.getData(), (int) state.getSize());
    // Polled, since the editor may take up the loaded list some time after the load.
    ASSERT_TRUE (waitFor ([&] { return rig.roll().model.design.savedDesigns == source.viewState.savedDesigns; }, 2000));
    rig.mouse.reset();
    rig.editor.reset();
    EXPECT_EQ (rig.processor.viewState.savedDesigns, source.viewState.savedDesigns) << "closing handed back no older list";
}

// Camera Settings' "Right-Click Follow" decides whether a note's menu offers
// "Follow Note", as its caption says.
TEST (DesignPanels, RightClickFollowDecidesWhetherTheNoteMenuOffersToFollow)
{
    PanelRig rig;
    getAppSettings().cameraRightClickFollow = true;
    getAppSettings().setRightClickMode (0); // the menu opens on a right click
    // Only geometry is read here, so computing the point before the note exists is fine.
    const auto onNote = rig.at (60, 2.0);
    rig.addNote (60, 1.0, 2.0);
    // Right-clicks the note, copies the open menu's item texts, then closes it and waits until no
    // menu is open, so the next call starts clean.
    const auto noteMenu = [&]
    {
        rig.mouse->pause();
        rig.mouse->click (onNote.x, onNote.y, true);
        waitFor ([] { return ! openmenus::itemTexts().isEmpty(); }, 2000);
        const auto items = openmenus::itemTexts();
        juce::PopupMenu::dismissAllActiveMenus();
        waitFor ([] { return openmenus::itemTexts().isEmpty(); }, 2000);
        return items;
    };
    // Opens Camera Settings from the file menu, flips the follow row once and closes the panel.
    const auto toggleFollow = [&]
    {
        ASSERT_TRUE (rig.chooseFileItem (juce::String::fromUTF8 ("\xf0\x9f\x8e\xa5 Camera Settings...")));
        ASSERT_TRUE (waitFor ([&] { return rig.roll().model.panels.cameraSettingsOpen; }, 2000));
        rig.click (rig.camera().followRow.getCentre());
        rig.click (rig.camera().close.getCentre());
    };

    ASSERT_TRUE (noteMenu().contains ("Follow Note"));
    toggleFollow();
    // One toggle from the true set above gives false.
    ASSERT_FALSE (getAppSettings().getCameraRightClickFollow());
    const auto without = noteMenu();
    EXPECT_TRUE (without.contains ("Change Design...")) << "the menu itself still opens";
    EXPECT_FALSE (without.contains ("Follow Note"));
    toggleFollow();
    EXPECT_TRUE (noteMenu().contains ("Follow Note"));
}
