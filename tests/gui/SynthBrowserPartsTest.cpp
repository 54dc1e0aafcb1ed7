/*
 * Checks the synth browser's parts one at a time: how the MPE guide dialog splits its text and
 * which presses and keys close it, how the list box colours its badges and hit-tests rows and "?"
 * buttons, how guides and badges are picked, and how HostedPluginEditor fills its panels from a
 * scan cache and hosts a plug-in's editor. The helpers paint into an off-screen image and build
 * mouse events that go straight to the handlers, so no window or real mouse is needed. Some bounds
 * the tests read are only checked after such a paint.
 */
#include <gtest/gtest.h>

#include "gui/WaitFor.h"
#include "gui/hosting/HostedPluginEditor.h"
#include "gui/hosting/MpeGuideDialog.h"
#include "gui/hosting/SynthGuide.h"
#include "gui/hosting/TierPanel.h"
#include "hosting/scan/PluginScanner.h"
#include "hosting/scan/ScanCache.h"
#include "support/TestEnvironment.h"

namespace
{
void paintOnce (juce::Component& c)
{
    // An Image needs a positive size, so a zero-sized component is still painted into a 1x1 image.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, false);
}

juce::MouseEvent eventAt (juce::Component& c, juce::Point<float> p)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // The event has c as both its component and originator, the same point as its down position,
    // and a click count of 1.
    return { source, p, {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
             &c, &c, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false };
}

// Every entry gets the same path and the Verified tier; only the name and the guide vary.
SynthEntry entry (const char* name, const char* guide) { return { name, "/vst3/x.vst3", CompatTier::Verified, guide }; }
} // namespace

TEST (MpeGuideDialog, SplitsTheGuideIntoStepsAndPicksTheMode)
{
    struct Case
    {
        const char* guide;
        juce::StringArray steps;
        bool pitchWheel;
    };
    // The rows expect the text to split at commas with blank pieces dropped and each step trimmed.
    // A text with no non-blank piece stays whole as one step. Pitch-wheel mode follows "no MPE" in
    // any letter case, not the words "pitch wheel".
    const Case cases[] = {
        { "Enable MPE in settings, Set bend range to 48, Load an MPE preset",
          { "Enable MPE in settings", "Set bend range to 48", "Load an MPE preset" }, false },
        { "Use the pitch wheel,,", { "Use the pitch wheel" }, false },
        { "MPE ready out of the box", { "MPE ready out of the box" }, false },
        { "", { "" }, false },
        { " , ", { " , " }, false },
        { "no MPE - use pitch wheel mode", { "no MPE - use pitch wheel mode" }, true },
        { "Sadly NO mpe, sorry", { "Sadly NO mpe", "sorry" }, true },
    };
    for (const auto& c : cases)
    {
        // A fresh dialog for each case, so no steps carry over between rows.
        const MpeGuideDialog dialog ("Synth", c.guide);
        EXPECT_EQ (dialog.steps, c.steps) << c.guide;
        EXPECT_EQ (dialog.pitchWheelMode, c.pitchWheel) << c.guide;
    }
}

// The box sits in the middle; presses on the cross, on OK (lip included)
// and on the dim overlay close, a press on the box does not; Escape and
// Return close only without modifiers.
TEST (MpeGuideDialog, ClosesFromTheCrossOkOverlayAndPlainKeysOnly)
{
    MpeGuideDialog dialog ("Zebra2", "MPE ready out of the box");
    dialog.setBounds (0, 0, 900, 700);
    paintOnce (dialog);
    // A 540x200 box centred in 900x700 gives x = (900 - 540) / 2 = 180 and y = (700 - 200) / 2 =
    // 250.
    EXPECT_EQ (dialog.boxBounds, juce::Rectangle<float> (180.0f, 250.0f, 540.0f, 200.0f));

    int closed = 0;
    dialog.onClose = [&closed] { ++closed; };
    const auto ok = dialog.okBounds;
    // A press 28.5 below OK's top still closes, so the lip counts as OK. A press exactly on
    // okBounds' bottom counts as the box. (5, 5) lies on the overlay, outside the box.
    const struct
    {
        juce::Point<float> at;
        int closes;
    } presses[] = {
        { dialog.closeBounds.getCentre(), 1 },
        { { ok.getCentreX(), ok.getY() + 28.5f }, 1 }, // the lip below the face
        { { ok.getCentreX(), ok.getBottom() }, 0 },    // just below: the box
        { { dialog.boxBounds.getX() + 10.0f, dialog.boxBounds.getY() + 100.0f }, 0 },
        { { 5.0f, 5.0f }, 1 },
    };
    for (const auto& p : presses)
    {
        // Reset for every press, so each row is judged on its own count.
        closed = 0;
        dialog.mouseDown (eventAt (dialog, p.at));
        EXPECT_EQ (closed, p.closes) << p.at.toString();
    }

    // Plain Escape and Return are consumed and close the dialog. The same keys with Ctrl or Shift,
    // and any other key, are not consumed and close nothing.
    const struct
    {
        juce::KeyPress key;
        bool used;
    } keys[] = {
        { juce::KeyPress (juce::KeyPress::escapeKey), true },
        { juce::KeyPress (juce::KeyPress::returnKey), true },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0), false },
        { juce::KeyPress ('a'), false },
    };
    for (const auto& k : keys)
    {
        closed = 0;
        EXPECT_EQ (dialog.keyPressed (k.key), k.used) << k.key.getTextDescription();
        EXPECT_EQ (closed, k.used ? 1 : 0) << k.key.getTextDescription();
    }
}

TEST (SynthListBox, ColoursTheGuideButtonByTheGuidesWords)
{
    // The last row gets the same colour as "Effect plugin", so the effect wording decides even
    // beside "ready", in either letter case.
    const struct
    {
        const char* guide;
        juce::uint32 colour;
    } cases[] = {
        { "No MPE support - use pitch wheel mode", 0xffef4444 },
        { "MPE presets included", 0xff22c55e },
        { "Effect plugin", 0xff38bdf8 },
        { "", 0xff64748b },
        { "Supports MPE via settings", 0xfff59e0b },
        { "effect plugin, ready", 0xff38bdf8 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SynthListBox::badgeColourFor (c.guide).getARGB(), c.colour) << c.guide;
}

// A release on a row's "?" (grown by 4 pixels) reports the guide, with a
// built text when the guide is empty; elsewhere on the row its path; below
// the rows nothing.
TEST (SynthListBox, ReleasesPickTheGuideOrTheRow)
{
    TierPanel panel;
    panel.list.rowHeight = 44.0f;
    panel.setBounds (0, 0, 400, 300);
    panel.setEntries ({ SynthEntry { "Zebra2", "/vst3/Zebra2.vst3", CompatTier::Unknown, "" },
                        SynthEntry { "Diva", "/vst3/Diva.vst3", CompatTier::Unknown, "MPE ready" },
                        SynthEntry { "Pigments", "/vst3/Pigments.vst3", CompatTier::Unknown, "" } });
    auto& list = panel.list;
    // Three rows of height 44 are expected to give 46 * 3 + 4 = 142 pixels.
    EXPECT_EQ (list.getHeight(), 46 * 3 + 4);
    paintOnce (list);
    // The button rectangles are filled by the paint above, one per row.
    ASSERT_EQ (list.guideButtons.size(), 3u);

    juce::String guideName, guideText, selected;
    list.onGuide = [&] (const juce::String& name, const juce::String& guide) { guideName = name; guideText = guide; };
    list.onSelect = [&] (const juce::File& file) { selected = file.getFullPathName(); };

    // Zebra2 has an empty guide, so a hit on its button reports the built text that names the
    // synth. The "?" hit area grows by 4, so right + 3 still hits and right + 5 selects the row's
    // path instead.
    const auto circle = list.guideButtons[0];
    list.mouseUp (eventAt (list, { circle.getRight() + 3.0f, circle.getCentreY() }));
    EXPECT_EQ (guideName, "Zebra2");
    EXPECT_EQ (guideText, "Zebra2 may or may not be MPE compatible.\nPlease refer to Zebra2's documentation for MPE setup instructions.");
    EXPECT_TRUE (selected.isEmpty());

    list.mouseUp (eventAt (list, { circle.getRight() + 5.0f, circle.getCentreY() }));
    EXPECT_EQ (selected, "/vst3/Zebra2.vst3");

    // Diva's own guide is reported as it stands.
    list.mouseUp (eventAt (list, { list.guideButtons[1].getCentreX(), list.rowTop (1) + 22.0f }));
    EXPECT_EQ (guideText, "MPE ready");

    selected.clear();
    // A release 30 pixels below the last row's bottom selects nothing; y = 1 still maps to row 0.
    list.mouseUp (eventAt (list, { 20.0f, list.rowTop (2) + list.rowHeight + 30.0f }));
    EXPECT_TRUE (selected.isEmpty());
    EXPECT_EQ (list.rowAt (1.0f), 0);
}

TEST (TierPanel, AnEmptyListKeepsItsMinimumHeight)
{
    TierPanel panel;
    panel.setBounds (0, 0, 300, 100);
    panel.setEntries ({});
    // With no entries the list keeps a height of 20, and a 300-wide panel gives it a width of 292.
    EXPECT_EQ (panel.list.getHeight(), 20);
    EXPECT_EQ (panel.list.getWidth(), 292);
}

// The strip's guide for a loaded synth: the exact entry's guide, else the
// longest entry name inside the plug-in's name, else a built text; the
// badge comes from the guide's words.
TEST (SynthGuide, PicksTheGuideAndItsBadge)
{
    // "Di" and "Vit" are names contained in longer ones, so they can match only by containment.
    const juce::Array<SynthEntry> entries { entry ("Serum 2", "MPE ready out of the box"),
                                            entry ("Diva", "Enable MPE in settings"),
                                            entry ("Di", "Wrong match"),
                                            entry ("Vital", ""),
                                            entry ("Vit", "Shorter name wins only as fallback") };
    // The exact name wins regardless of letter case. Otherwise the longest contained name wins, so
    // "Diva" beats "Di". An exact entry with an empty guide ("Vital") falls through to the "Vit"
    // entry's guide. No match at all gives the built text.
    const struct
    {
        const char* plugin;
        juce::String guide;
        int badge;
    } cases[] = {
        { "Serum 2", "MPE ready out of the box", CompatTier::Verified },
        { "serum 2", "MPE ready out of the box", CompatTier::Verified },
        { "Diva (x64)", "Enable MPE in settings", CompatTier::Compatible },
        { "Vital", "Shorter name wins only as fallback", CompatTier::Compatible },
        { "Foo", "Foo may or may not be MPE compatible.\nPlease refer to Foo's documentation for MPE setup instructions.",
          CompatTier::Unknown },
    };
    for (const auto& c : cases)
    {
        const auto guide = pickSynthGuide (entries, c.plugin);
        EXPECT_EQ (guide, c.guide) << c.plugin;
        EXPECT_EQ (badgeTypeForGuide (guide), c.badge) << c.plugin;
    }
    // A text opening "No native MPE" still gets Compatible, and "Basic MIDI only" gets NotSynth.
    EXPECT_EQ (badgeTypeForGuide ("No native MPE  --  requires multi-channel routing, library must support per-channel pitch bend"),
               CompatTier::Compatible);
    EXPECT_EQ (badgeTypeForGuide ("Basic MIDI only"), CompatTier::NotSynth);
}

namespace
{
juce::StringArray namesOf (const TierPanel& panel)
{
    juce::StringArray names;
    for (const auto& e : panel.list.entries)
        names.add (e.name);
    return names;
}

// A page over a scanner that reads `cacheText` and scans no folder.
struct BrowserPage
{
    // The scanner is fully configured before the page is given it: the cache file holds cacheText,
    // no scan folders exist, and the service base URL is empty.
    explicit BrowserPage (const juce::String& cacheText)
    {
        cache.replaceWithText (cacheText);
        scanner.cacheFile = cache;
        scanner.scanFolders = [] { return juce::Array<juce::File>(); };
        scanner.serviceBaseUrl = [] { return juce::String(); };
        page.setScanner (&scanner);
        page.setBounds (0, 0, 900, 700);
    }
    ~BrowserPage() { cache.deleteFile(); }

    // Kept under the test root and deleted by the destructor.
    juce::File cache = NoctavelleTestEnvironment::getRoot().getChildFile ("page.cache");
    PluginScanner scanner;
    HostedPluginEditor page;
};
} // namespace

// Shown the first time, the page reads the cache: the program's own synth
// heads the MPE panel, then the synths whose guide says ready, then the
// rest, each by name; the other tiers keep the scanner's order. A second
// showing reads nothing again.
TEST (HostedPluginEditor, TheFirstShowingFillsThePanelsFromTheCache)
{
    // Each line holds a number, a name, a path and a guide, separated by pipes. Lines starting 0
    // land in panel 0, 1 in panel 1, 3 in panel 2 and 2 in panel 3.
    BrowserPage b ("0|zeta|/v/zeta.vst3|MPE ready\r\n0|Mid|/v/Mid.vst3|Enable MPE\r\n0|Alpha|/v/Alpha.vst3|MPE presets\r\n"
                   "1|Basic|/v/Basic.vst3|\r\n3|Odd|/v/Odd.vst3|\r\n2|Verb|/v/Verb.vst3|Effect plugin\r\n");
    b.page.setVisible (true);
    // Alpha ("MPE presets") and zeta ("MPE ready") sit before Mid ("Enable MPE"), and Alpha
    // precedes zeta, so the names within a group sort ignoring letter case.
    EXPECT_EQ (namesOf (b.page.getPanel (0)), (juce::StringArray { "Noctavelle Synth", "Alpha", "zeta", "Mid" }));
    EXPECT_EQ (namesOf (b.page.getPanel (1)), juce::StringArray { "Basic" });
    EXPECT_EQ (namesOf (b.page.getPanel (2)), juce::StringArray { "Odd" });
    EXPECT_EQ (namesOf (b.page.getPanel (3)), juce::StringArray { "Verb" });
    // A usable cache counts as a full scan, so no quick scan starts.
    EXPECT_TRUE (b.scanner.hasFullScan());
    EXPECT_FALSE (b.page.isQuickScanRunning());

    // On 900x700 the two columns are 438 wide with 8-pixel margins and gap (8 + 438 + 8 + 438 + 8
    // = 900). The lower row starts at 42 + 349 + 8 = 399 and is 285 high.
    EXPECT_EQ (b.page.getPanel (0).getBounds(), juce::Rectangle<int> (8, 42, 438, 349));
    EXPECT_EQ (b.page.getPanel (1).getBounds(), juce::Rectangle<int> (454, 42, 438, 349));
    EXPECT_EQ (b.page.getPanel (2).getBounds(), juce::Rectangle<int> (8, 399, 438, 285));
    EXPECT_EQ (b.page.getBrowseButton().getBounds(), juce::Rectangle<int> (754, 4, 100, 26));

    // The cache now holds another synth, yet panel 0 keeps its 4 entries, so only the first
    // showing reads it.
    b.cache.replaceWithText ("0|Other|/v/Other.vst3|MPE ready\r\n");
    b.page.setVisible (false);
    b.page.setVisible (true);
    EXPECT_EQ (b.page.getPanel (0).list.entries.size(), 4);
}

// A cache without a usable line shows the built-in synth alone and starts a
// quick scan; the button reads "Scanning..." until the scan is in.
TEST (HostedPluginEditor, AnUnusableCacheStartsAQuickScan)
{
    // This line has too few fields, so the cache holds nothing usable.
    BrowserPage b ("1|X\r\n");
    b.page.setVisible (true);
    EXPECT_EQ (namesOf (b.page.getPanel (0)), juce::StringArray { "Noctavelle Synth" });
    EXPECT_TRUE (b.page.isQuickScanRunning());
    EXPECT_EQ (b.page.getQuickScanButton().getButtonText(), "Scanning...");
    EXPECT_FALSE (b.page.getQuickScanButton().isEnabled());
    EXPECT_TRUE (b.page.getDeepScanButton().isEnabled());
    // The scan runs off the message loop; waitFor polls until it ends, after which the button's
    // text and enabled state come back.
    ASSERT_TRUE (waitFor ([&b] { return ! b.page.isQuickScanRunning(); }));
    EXPECT_EQ (b.page.getQuickScanButton().getButtonText(), "Quick Scan");
    EXPECT_TRUE (b.page.getQuickScanButton().isEnabled());
}

// With a plug-in's editor in place the browser's controls hide and the
// editor sits centred at the top; an overlay of the program hides it until
// the overlay closes, whatever the page does meanwhile; "Reset Size" answers
// only inside its button.
TEST (HostedPluginEditor, CarriesThePluginEditorAndHidesItUnderOverlays)
{
    BrowserPage b ("0|A|/v/A.vst3|\r\n");
    b.page.setVisible (true);
    auto window = std::make_unique<juce::Component>();
    window->setSize (600, 300);
    auto* shown = window.get();
    b.page.setBounds (0, 0, 1000, 700);
    b.page.installPluginWindow (std::move (window));
    EXPECT_EQ (shown->getParentComponent(), &b.page);
    // A 600-wide window on a 1000-wide page is centred at (1000 - 600) / 2 = 200, at the top.
    EXPECT_EQ (shown->getPosition(), juce::Point<int> (200, 0));
    EXPECT_TRUE (shown->isVisible());
    EXPECT_FALSE (b.page.getBrowseButton().isVisible());
    EXPECT_FALSE (b.page.getPanel (0).isVisible());

    b.page.setHiddenByOverlay (true);
    EXPECT_FALSE (shown->isVisible());
    // Hiding and showing the page again does not bring the editor back while the overlay flag is
    // set.
    b.page.setVisible (false);
    b.page.setVisible (true);
    EXPECT_FALSE (shown->isVisible());
    b.page.setHiddenByOverlay (false);
    EXPECT_TRUE (shown->isVisible());

    paintOnce (b.page);
    int resets = 0;
    b.page.onResetSize = [&resets] { ++resets; };
    // At y = 680 the press at x = 913 misses "Reset Size" and the one at x = 914 hits it, so the
    // button's hit area starts 86 pixels from the right edge.
    b.page.mouseDown (eventAt (b.page, { 1000.0f - 86.0f - 1.0f, 700.0f - 20.0f }));
    EXPECT_EQ (resets, 0);
    b.page.mouseDown (eventAt (b.page, { 1000.0f - 86.0f, 700.0f - 20.0f }));
    EXPECT_EQ (resets, 1);

    // Closing drops the hosted window and brings the browser's controls back.
    b.page.closePluginWindow();
    EXPECT_EQ (b.page.getPluginWindow(), nullptr);
    EXPECT_TRUE (b.page.getBrowseButton().isVisible());
}
