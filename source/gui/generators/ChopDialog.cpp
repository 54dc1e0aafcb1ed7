/*
 * Implements the chop generator panel, which turns its controls into slice boundaries and settings
 * for the opener. A Slices/Rhythm mode tab switches between a slice-count slider and a rhythm list
 * with a rate slider; the gap, the three curves and the follow-curve toggle apply in both modes.
 * Every edit goes through notifyChanged, which recomputes the curve slice boundaries from
 * makeRequest and previews them unless finished is set. finishWith runs Save, Bake or Cancel at
 * most once, buildChopSettings packs the whole state, and loadSettings restores a saved state
 * without reporting anything to the opener.
 */
#include "gui/generators/ChopDialog.h"

#include <algorithm>

#include "editor/Fonts.h"
#include "generators/RhythmFiles.h"
#include "gui/generators/DialogFrame.h"

namespace
{
// Presses above this height drag the dialog; lower presses are tested against the mode tabs.
constexpr int dragLimit = 52;
const juce::Colour violet { 0xffa78bfa };
const juce::Colour lightGreen { 0xff4ade80 };
const juce::Colour skyBlue { 0xff38bdf8 };

// The starting curve: two points at the ends, both at 1.0, which is the top of each canvas's 0 to
// 1 range.
std::vector<PitchPoint> flatAtOne()
{
    PitchPoint a, b;
    a.t = 0.0; a.v = 1.0;
    b.t = 1.0; b.v = 1.0;
    return { a, b };
}

// One decimal place and a trailing x, so a rate of 2.5 shows as "2.5x".
juce::String rateText (double rate) { return juce::String (rate, 1) + "x"; }

// The empty border lets the text start flush with the label's left edge.
void styleCaption (juce::Label& label, const juce::String& text, juce::Font font, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setBorderSize ({});
}
} // namespace

// The order matters: the controls exist before wireControls hooks up their handlers, and the
// rhythm patterns are loaded before any layout measures the list. setSize then lays everything out
// at full size.
ChopDialog::ChopDialog()
    : reloadButton (juce::String (juce::CharPointer_UTF8 ("\xe2\x9f\xb3"))),
      folderButton (juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x93\x82")))
{
    buildControls();
    wireControls();
    loadRhythms();
    updateModeVisibility();
    setSize (520, 680);
}

// Detaches the shared look-and-feel from every slider it was given to, which JUCE requires before
// that look-and-feel object is destroyed.
ChopDialog::~ChopDialog()
{
    for (auto* slider : { &slicesSlider, &gapSlider, &rateSlider })
        slider->setLookAndFeel (nullptr);
}

void ChopDialog::buildControls()
{
    const std::pair<WaveformCanvas*, juce::Colour> canvases[] { { &speedCurve, violet }, { &gapCurve, lightGreen },
                                                                 { &velocityCurve, skyBlue } };
    for (auto [canvas, colour] : canvases)
    {
        canvas->minValue = 0.0;
        canvas->maxValue = 1.0;
        canvas->curveColour = colour;
        canvas->setPoints (flatAtOne());
        addAndMakeVisible (canvas);
    }

    // The sliders are added hidden. Only the gap slider is shown here; updateModeVisibility
    // decides between the slices slider and the rate slider.
    for (auto* slider : { &slicesSlider, &gapSlider, &rateSlider })
    {
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider->setLookAndFeel (&sliderLook);
        addChildComponent (slider);
    }
    gapSlider.setVisible (true);
    // The starting values arrive as asynchronous change notices, so each
    // handler runs once after the dialog is open, with whatever value the
    // opener may have set quietly meanwhile: that run is the first preview.
    slicesSlider.setRange (2.0, 64.0, 1.0);
    gapSlider.setRange (0.0, 90.0, 1.0);
    rateSlider.setRange (0.1, 8.0, 0.1);
    slicesSlider.setValue (4.0, juce::sendNotificationAsync);
    gapSlider.setValue (10.0, juce::sendNotificationAsync);
    rateSlider.setValue (1.0, juce::sendNotificationAsync);

    styleCaption (slicesCaption, "Slices", makeRegularFont (15.0f), juce::Colours::white);
    styleCaption (rateCaption, "Rate", makeBoldFont (11.0f), juce::Colour (0xff94a3b8));
    styleCaption (speedCaption, "Speed", makeRegularFont (13.0f), violet);
    styleCaption (gapCaption, "Gap", makeRegularFont (15.0f), juce::Colours::white);
    styleCaption (gapCurveCaption, "Gap Curve", makeRegularFont (13.0f), lightGreen);
    styleCaption (velocityCaption, "Velocity", makeRegularFont (13.0f), skyBlue);
    // The readouts start with text that matches the initial slider values (4, 10%, 1.0x), so
    // nothing looks blank before the asynchronous notices arrive.
    styleCaption (slicesReadout, "4", makeRegularFont (13.0f), lightGreen);
    styleCaption (gapReadout, "10%", makeRegularFont (13.0f), lightGreen);
    styleCaption (rateReadout, rateText (1.0), makeBoldFont (11.0f), juce::Colours::white);
    for (auto* readout : { &slicesReadout, &gapReadout })
        readout->setJustificationType (juce::Justification::centredRight);
    // The slice count can be typed after a single or double click, and the rate only after a
    // double click. Both edits come back through onTextChange.
    slicesReadout.setEditable (true, true);
    slicesReadout.setColour (juce::Label::textWhenEditingColourId, lightGreen);
    slicesReadout.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff1e293b));
    rateReadout.setEditable (false, true);
    for (auto* label : { &speedCaption, &gapCaption, &gapReadout, &gapCurveCaption, &velocityCaption })
        addAndMakeVisible (label);
    for (auto* label : { &slicesCaption, &rateCaption, &slicesReadout, &rateReadout })
        addChildComponent (label);

    // Follow-curve starts on and flips on each click. Its handler only re-previews; the state
    // itself is read in buildChopSettings.
    followCurveButton.setClickingTogglesState (true);
    followCurveButton.setToggleState (true, juce::dontSendNotification);
    followCurveButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1e293b));
    followCurveButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff22c55e));
    followCurveButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff94a3b8));
    followCurveButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    addAndMakeVisible (followCurveButton);

    // The viewport does not own the list and offers only a vertical scrollbar. The list keeps a
    // pointer back to this dialog.
    rhythmView.setViewedComponent (&rhythmContent, false);
    rhythmView.setScrollBarsShown (true, false);
    rhythmContent.dialog = this;
    addChildComponent (rhythmView);
    for (auto* button : { &reloadButton, &folderButton })
    {
        button->colour = juce::Colour (0xff6366f1);
        addChildComponent (button);
    }

    saveButton.colour = juce::Colour (0xff22c55e);
    saveButton.icon = 1;
    bakeButton.colour = juce::Colour (0xfff59e0b);
    bakeButton.icon = 1;
    cancelButton.colour = juce::Colour (0xffef4444);
    cancelButton.icon = 2;
    for (auto* button : { &saveButton, &bakeButton, &cancelButton })
        addAndMakeVisible (button);
}

void ChopDialog::wireControls()
{
    // Each slider handler first rewrites its readout quietly, so the text matches the snapped
    // value, and then reports the change.
    slicesSlider.onValueChange = [this]
    {
        slicesReadout.setText (juce::String ((int) slicesSlider.getValue()), juce::dontSendNotification);
        notifyChanged();
    };
    slicesReadout.onTextChange = [this] { onSlicesTyped(); };
    gapSlider.onValueChange = [this]
    {
        gapReadout.setText (juce::String ((int) gapSlider.getValue()) + "%", juce::dontSendNotification);
        notifyChanged();
    };
    rateSlider.onValueChange = [this]
    {
        // The rate is kept in a member as well as in the slider, because typed rates and loaded
        // settings set it directly.
        rate = rateSlider.getValue();
        rateReadout.setText (rateText (rate), juce::dontSendNotification);
        notifyChanged();
    };
    rateReadout.onTextChange = [this] { onRateTyped(); };
    for (auto* canvas : { &speedCurve, &gapCurve, &velocityCurve })
        canvas->onChange = [this] { notifyChanged(); };
    followCurveButton.onClick = [this] { notifyChanged(); };
    // Reloading can change the pattern count, so the list is resized before the boundaries are
    // recomputed against the new patterns.
    reloadButton.onClick = [this]
    {
        loadUserRhythms();
        resizeRhythmList();
        notifyChanged();
    };
    // When rhythmsFolder gives a default File, nothing happens. Otherwise the folder is created if
    // it is missing, so that it can be shown to the person.
    folderButton.onClick = []
    {
        const auto folder = rhythmsFolder();
        if (folder == juce::File())
            return;
        if (! folder.isDirectory())
            folder.createDirectory();
        folder.revealToUser();
    };
    // All three buttons go through finishWith, so only the first click on any of them reaches the
    // opener.
    saveButton.onClick = [this] { finishWith (onSave); };
    bakeButton.onClick = [this] { finishWith (onBake); };
    cancelButton.onClick = [this] { finishWith (onCancel); };
}

void ChopDialog::onSlicesTyped()
{
    // Read as a whole number from the leading digits; out of range changes
    // nothing and the typed text stays.
    const int typed = slicesReadout.getText().getIntValue();
    // An in-range count is set with a synchronous notice, so the slider handler rewrites the
    // readout to the clean number and previews at once. A typed "100" is refused and stays as
    // typed.
    if (typed >= 2 && typed <= 64)
        slicesSlider.setValue (typed, juce::sendNotificationSync);
}

void ChopDialog::onRateTyped()
{
    // Spaces and either case of x are stripped first, so "2.5x", "2.5 X" and "2.5" all read as
    // 2.5.
    const auto typed = rateReadout.getText().removeCharacters ("xX ").getDoubleValue();
    if (typed >= 0.1 && typed <= 8.0)
    {
        rate = typed;
        // The slider is moved quietly and notifyChanged is called directly, so one edit previews
        // only once.
        rateSlider.setValue (typed, juce::dontSendNotification);
        notifyChanged();
    }
    // The readout is always rewritten from rate, so a refused entry such as "12x" reverts to the
    // text of the current value.
    rateReadout.setText (rateText (rate), juce::dontSendNotification);
}

void ChopDialog::finishWith (const std::function<void()>& callback)
{
    // The opener closes the dialog on a later turn of the message loop; a
    // second click before that must not save, bake or restore again.
    if (finished)
        return;
    finished = true;
    if (callback)
        callback();
}

//==============================================================================
ChopSliceRequest ChopDialog::makeRequest() const
{
    // Collects the inputs the shared slice calculators need; the gap and velocity curves are not
    // part of it.
    ChopSliceRequest request;
    request.mode = mode;
    request.sliceCount = slicesSlider.getValue();
    request.speedCurve = speedCurve.getPoints();
    request.rhythmIndex = selectedRhythm;
    request.rate = rate;
    return request;
}

std::vector<double> ChopDialog::computeCurveSlices() const
{
    // Qualified with :: so that it reaches the free function of the same name instead of calling
    // this member again.
    return ::computeCurveSlices (makeRequest(), rhythms.getPatterns());
}

std::vector<ChopRange> ChopDialog::computeRhythmSlices() const
{
    return ::computeRhythmSlices (makeRequest(), rhythms.getPatterns());
}

ChopSettings ChopDialog::buildChopSettings() const
{
    ChopSettings s;
    s.mode = mode;
    s.slices = (int) slicesSlider.getValue();
    s.gap = gapSlider.getValue() / 100.0;
    s.curve = followCurveButton.getToggleState();
    s.CSP = speedCurve.getPoints();
    s.CVP = velocityCurve.getPoints();
    s.CGP = gapCurve.getPoints();
    s.CSlice = computeCurveSlices();
    // The rhythm fields are filled only in Rhythm mode. When the selected index lies outside the
    // pattern list, the rhythm length falls back to 4.0.
    if (mode == 1)
    {
        s.CRG = computeRhythmSlices();
        const auto& patterns = rhythms.getPatterns();
        s.rlen = selectedRhythm >= 0 && selectedRhythm < (int) patterns.size() ? patterns[(size_t) selectedRhythm].length : 4.0;
        s.rrate = rate;
    }
    return s;
}

void ChopDialog::loadSettings (const ChopSettings& s)
{
    // Setting the curves reports a change; none of it may reach the opener.
    const juce::ScopedValueSetter<bool> quiet (finished, true);
    // The setter holds finished true only for the rest of this function and then restores it.
    // While it is held, notifyChanged previews nothing and Save, Bake or Cancel are refused.
    slicesSlider.setValue (s.slices, juce::dontSendNotification);
    slicesReadout.setText (juce::String ((int) slicesSlider.getValue()), juce::dontSendNotification);
    gapSlider.setValue (s.gap * 100.0, juce::dontSendNotification);
    // The slider's own value, on its whole-number steps: 0.29 x 100 lies a
    // hair below 29.
    gapReadout.setText (juce::String ((int) gapSlider.getValue()) + "%", juce::dontSendNotification);
    followCurveButton.setToggleState (s.curve, juce::dontSendNotification);
    // An empty point list keeps the curve already shown instead of clearing it.
    if (! s.CSP.empty())
        speedCurve.setPoints (s.CSP);
    if (! s.CVP.empty())
        velocityCurve.setPoints (s.CVP);
    if (! s.CGP.empty())
        gapCurve.setPoints (s.CGP);
    // Any positive mode counts as Rhythm, and zero or less counts as Slices.
    mode = s.mode > 0 ? 1 : 0;
    updateModeVisibility();
    // The stored rate is clamped to the slider's 0.1 to 8 range, so a saved 12 loads as 8.
    rate = juce::jlimit (0.1, 8.0, s.rrate);
    rateSlider.setValue (rate, juce::dontSendNotification);
    rateReadout.setText (rateText (rate), juce::dontSendNotification);
    // The boundaries are refreshed for painting, but nothing is previewed, because notifyChanged
    // is not called.
    boundaries = computeCurveSlices();
}

void ChopDialog::notifyChanged()
{
    // The boundaries are recomputed even after finishing, so the panel keeps drawing the current
    // slices; only the preview is held back.
    boundaries = computeCurveSlices();
    repaint();
    if (! finished && onPreview)
        onPreview (boundaries);
}

void ChopDialog::selectMode (int newMode)
{
    mode = newMode;
    updateModeVisibility();
    notifyChanged();
}

void ChopDialog::selectRhythm (int index)
{
    // Picking a rhythm also switches to Rhythm mode, so the pick always takes effect.
    mode = 1;
    selectedRhythm = index;
    updateModeVisibility();
    notifyChanged();
    rhythmContent.repaint();
}

//==============================================================================
void ChopDialog::loadRhythms()
{
    rhythms.loadRhythms();
    resizeRhythmList();
}

void ChopDialog::loadUserRhythms()
{
    rhythms.loadUserRhythms();
}

void ChopDialog::addRhythm (const juce::String& name, const RhythmPattern& pattern)
{
    rhythms.addRhythm (name, pattern);
}

void ChopDialog::resizeRhythmList()
{
    const int count = (int) rhythms.getPatterns().size();
    // The list is at least 100 pixels wide and as tall as its rows, with a 10-pixel minimum height
    // when no pattern is loaded; its position is kept.
    rhythmContent.setBounds (rhythmContent.getX(), rhythmContent.getY(), std::max (100, rhythmView.getWidth() - 12),
                             std::max (10, RhythmListContent::rowHeight * count));
    rhythmContent.dialog = this;
    rhythmContent.repaint();
}

void ChopDialog::updateModeVisibility()
{
    const bool rhythm = mode == 1;
    for (juce::Component* c : std::initializer_list<juce::Component*> { &slicesSlider, &slicesCaption, &slicesReadout })
        c->setVisible (! rhythm);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &rhythmView, &reloadButton, &folderButton,
                                                                         &rateSlider, &rateCaption, &rateReadout })
        c->setVisible (rhythm);
    // The layout depends on the mode, so it is redone here. The rhythm list is sized only when it
    // is shown.
    resized();
    if (rhythm)
        resizeRhythmList();
    repaint();
}

void ChopDialog::resized()
{
    const int w = getWidth();
    const bool rhythm = mode == 1;
    // c is the top of the gap row and d is the top of the slices or rate row. Rhythm mode pushes
    // both down by 124 pixels to make room for the 120-pixel-high rhythm list at y 104. The bottom
    // buttons therefore land at 452 in Slices mode and at 576 in Rhythm mode, both within the
    // 680-pixel-high dialog.
    const int c = rhythm ? 356 : 232;
    const int d = rhythm ? 228 : 104;

    reloadButton.setBounds (w - 72, 10, 30, 26);
    folderButton.setBounds (w - 38, 10, 30, 26);
    rhythmView.setBounds (12, 104, w - 24, 120);
    (rhythm ? rateCaption : slicesCaption).setBounds (12, d, 80, 32);
    (rhythm ? rateSlider : slicesSlider).setBounds (92, d, w - 158, 32);
    (rhythm ? rateReadout : slicesReadout).setBounds (w - 62, d, 50, 32);
    speedCaption.setBounds (12, d + 36, 60, 16);
    speedCurve.setBounds (12, c - 74, w - 24, 60);
    gapCaption.setBounds (12, c, 80, 32);
    gapSlider.setBounds (92, c, w - 158, 32);
    gapReadout.setBounds (w - 62, c, 50, 32);
    gapCurveCaption.setBounds (12, c + 36, 80, 16);
    gapCurve.setBounds (12, c + 54, w - 24, 60);
    velocityCaption.setBounds (12, c + 128, 60, 16);
    velocityCurve.setBounds (12, c + 146, w - 24, 60);
    followCurveButton.setBounds (12, c + 220, 120, 36);
    saveButton.setBounds (w - 324, c + 220, 100, 36);
    bakeButton.setBounds (w - 218, c + 220, 100, 36);
    cancelButton.setBounds (w - 112, c + 220, 100, 36);
    // The tabs are laid out here so that tabAt works before the first paint.
    layoutTabs();
}

//==============================================================================
void ChopDialog::layoutTabs()
{
    const auto font = makeRegularFont (11.0f);
    const float right = (float) getWidth() - 12.0f;
    float x = 12.0f, y = 68.0f;
    const char* texts[] { "Slices", "Rhythm" };
    for (int i = 0; i < 2; ++i)
    {
        // Each tab is its text width plus 14. A tab that would cross the right edge wraps to a row
        // 22 pixels lower, except the first tab, which always stays on the first row.
        const float width = font.getStringWidthFloat (texts[i]) + 14.0f;
        if (i > 0 && x + width > right)
        {
            x = 12.0f;
            y += 22.0f;
        }
        tabBoxes[i] = { x, y, width, 18.0f };
        x += width + 4.0f;
    }
}

int ChopDialog::tabAt (juce::Point<int> position) const noexcept
{
    // The first tab box that paintedControlContains accepts wins; -1 means the point is on no tab.
    for (int i = 0; i < 2; ++i)
        if (paintedControlContains (tabBoxes[i], position))
            return i;
    return -1;
}

void ChopDialog::paint (juce::Graphics& g)
{
    const int w = getWidth();
    drawDialogPanel (g, w, getHeight(), false, "Chop Generator", "Click: add  |  Right: del  |  Shift: snap", lightGreen);
    g.setFont (makeRegularFont (11.0f));
    g.setColour (violet);
    g.drawText ("MODE", juce::Rectangle<float> (12.0f, 52.0f, 40.0f, 14.0f), juce::Justification::centredLeft);
    paintTabs (g);
    // The separator positions use the same c offset as resized, so they sit between the control
    // blocks in both modes.
    const float c = mode == 1 ? 356.0f : 232.0f;
    for (float y : { 96.0f, c - 8.0f, c + 120.0f, c + 212.0f })
        drawSeparator (g, w, y);
}

void ChopDialog::paintTabs (juce::Graphics& g)
{
    layoutTabs();
    g.setFont (makeRegularFont (11.0f));
    const char* texts[] { "Slices", "Rhythm" };
    for (int i = 0; i < 2; ++i)
    {
        const auto box = tabBoxes[i];
        // The selected tab is filled and the others are outlined. Only an unselected tab shows the
        // hover fill.
        if (i == mode)
        {
            g.setColour (violet);
            g.fillRoundedRectangle (box, 9.0f);
            g.setColour (juce::Colours::white);
        }
        else
        {
            if (i == hoveredTab)
            {
                g.setColour (juce::Colour (0x20ffffff));
                g.fillRoundedRectangle (box, 9.0f);
            }
            g.setColour (juce::Colour (0xff64748b));
            // Inset by half a pixel so that the 0.8-pixel outline lies inside the 18-pixel-high
            // box.
            g.drawRoundedRectangle (box.getX() + 0.5f, box.getY() + 0.5f, box.getWidth() - 1.0f, 17.0f, 9.0f, 0.8f);
            g.setColour (juce::Colour (0xffcbd5e1));
        }
        g.drawText (texts[i], box, juce::Justification::centred);
    }
}

void ChopDialog::mouseDown (const juce::MouseEvent& e)
{
    // Presses above dragLimit start moving the dialog and never reach the tabs.
    if (e.y < dragLimit)
    {
        dragger.startDraggingComponent (this, e);
        dragging = true;
        return;
    }
    // Clicking the tab that is already selected still runs selectMode, which recomputes and
    // previews again.
    if (const int tab = tabAt (e.getPosition()); tab >= 0)
        selectMode (tab);
}

void ChopDialog::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

void ChopDialog::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void ChopDialog::mouseMove (const juce::MouseEvent& e)
{
    const int tab = tabAt (e.getPosition());
    // Repaints only when the pointer moves onto another tab or off all of them.
    if (tab != hoveredTab)
    {
        hoveredTab = tab;
        repaint();
    }
}
