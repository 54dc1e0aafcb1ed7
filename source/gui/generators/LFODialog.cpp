/*
 * Edits a pitch LFO laid over one segment of a pitch curve and previews it live. The owner hands
 * in the segment and any existing LFO through setSegment and loadFromLfo. Every edit ends in
 * generateAndPreview, whether it comes from the shape canvas, the depth and speed envelopes, the
 * cycles and depth sliders or their readouts. generateAndPreview packs the current controls into a
 * PitchLfo, renders it against baseCurve and passes the points to onPreview. Presets come from a
 * built-in table, a random generator, or user files listed by buildPresetMenu. File choosers and
 * saves run asynchronously and reach the dialog only through safe pointers; Apply and Cancel are
 * passed straight on to the owner.
 */
#include "gui/generators/LFODialog.h"

#include <optional>

#include "engine/OutsideText.h"

#include <cmath>
#include <sstream>

#include "editor/Fonts.h"
#include "gui/files/ChosenFile.h"
#include "gui/files/SaveTarget.h"
#include "gui/files/FileChoosers.h"
#include "generators/GeneratorCurves.h"
#include "generators/LfoPresetFiles.h"
#include "generators/UserFileListing.h"
#include "platform/UserFolders.h"

namespace
{
const char* const waveformExtension = ".nvwav";
const char* const presetExtension = ".nvlfop";

// A save's chosen name, asked about or refused as every save's is, then
// written by `write`. The question and the refusals go to the window the
// dialog lives in; an answer that comes after the dialog closed writes
// nothing.
void saveAs (LFODialog& dialog, const juce::File& chosen, const char* title, const char* extension,
             bool (LFODialog::*write) (const juce::File&))
{
    saveToChosenName (chosen, { title, extension, dialog.getTopLevelComponent() },
                      [safe = juce::Component::SafePointer<LFODialog> (&dialog), write] (const juce::File& file)
                      {
                          if (auto* open = safe.getComponent())
                              (open->*write) (file);
                      });
}

// Menu ids are the table index plus 1. The order of this table therefore decides which presets
// applyPresetChoice's ids 3 to 5 (Vibrato, Wide Vibrato, Trill) match and where the menu's
// separators fall.
struct BuiltInPreset
{
    const char* name;
    std::vector<std::pair<float, float>> shape; // empty: a shape builder
    int builder; // 0 none, 1 sine, 2 square, 3 saw
    bool tied;
    double cycles, depth;
};

// Widens each float pair to a point's t and v; the point's other fields keep PitchPoint's
// defaults.
std::vector<PitchPoint> fromPairs (const std::vector<std::pair<float, float>>& pairs)
{
    std::vector<PitchPoint> points;
    for (auto [t, v] : pairs)
    {
        PitchPoint p;
        p.t = (double) t;
        p.v = (double) v;
        points.push_back (p);
    }
    return points;
}

const std::vector<BuiltInPreset>& builtInPresets()
{
    // Stepped presets hold values as fractions whose denominators match their depth: 2/7 and 4/7
    // with depth 7, 1/3 and 7/12 with depth 12. Each flat run ends just before its jump (0.24 to
    // 0.26), so every step is a short ramp rather than two points at one time.
    static const std::vector<BuiltInPreset> presets {
        { "Slide Up (7st)", {}, 3, true, 1, 7 },
        { "Slide Down (7st)", { { 0.0f, 1.0f }, { 0.48f, -1.0f }, { 0.52f, 1.0f }, { 1.0f, 0.0f } }, 0, true, 1, 7 },
        { "Vibrato", {}, 1, true, 4, 0.5 },
        { "Wide Vibrato", {}, 1, true, 3, 2 },
        { "Trill", {}, 2, true, 8, 1 },
        { "Ramp Up (7st)", { { 0.0f, -1.0f }, { 1.0f, 1.0f } }, 0, false, 1, 7 },
        { "5th Steps (Root-M2-M3-P5)", { { 0.0f, 0.0f }, { 0.24f, 0.0f }, { 0.26f, 2.0f / 7 }, { 0.49f, 2.0f / 7 }, { 0.51f, 4.0f / 7 }, { 0.74f, 4.0f / 7 }, { 0.76f, 1.0f }, { 1.0f, 1.0f } }, 0, false, 1, 7 },
        { "Arp Up (Root-M3-P5-Oct)", { { 0.0f, 0.0f }, { 0.25f, 1.0f / 3 }, { 0.5f, 7.0f / 12 }, { 0.75f, 1.0f }, { 1.0f, 1.0f } }, 0, false, 1, 12 },
        { "Blues Bend (m3)", { { 0.0f, 0.0f }, { 0.15f, 0.8f }, { 0.35f, 1.0f }, { 0.65f, 1.0f }, { 0.85f, 0.3f }, { 1.0f, 0.0f } }, 0, false, 1, 3 },
        { "Octave Drop (Oct-P5-M3-Root)", { { 0.0f, 1.0f }, { 0.24f, 1.0f }, { 0.26f, 7.0f / 12 }, { 0.49f, 7.0f / 12 }, { 0.51f, 1.0f / 3 }, { 0.74f, 1.0f / 3 }, { 0.76f, 0.0f }, { 1.0f, 0.0f } }, 0, false, 1, 12 },
    };
    return presets;
}

std::vector<PitchPoint> presetShape (const BuiltInPreset& preset)
{
    // A builder shape takes precedence; the preset's pair list is used only for builder 0.
    switch (preset.builder)
    {
        case 1: return makeSineShape();
        case 2: return makeSquareShape();
        case 3: return makeSawShape();
        default: return fromPairs (preset.shape);
    }
}
} // namespace

LFODialog::LFODialog()
{
    depthCanvas.minValue = 0.0;
    depthCanvas.maxValue = 1.0;
    depthCanvas.curveColour = juce::Colour (0xff38bdf8);
    depthCanvas.setPoints (makeFlatEnvelope());
    speedCanvas.minValue = 0.0;
    speedCanvas.maxValue = 1.0;
    speedCanvas.curveColour = juce::Colour (0xffa78bfa);
    speedCanvas.setPoints (makeFlatEnvelope());
    // Four snap steps match the starting depth of 2, since onDepthChanged's rule, 2 ×
    // round(depth), gives 4.
    shapeCanvas.tiedEnds = true;
    shapeCanvas.snapStepsY = 4;

    for (juce::Component* c : std::initializer_list<juce::Component*> { &shapeCanvas, &depthCanvas, &speedCanvas, &cyclesSlider, &depthSlider,
                                                                         &cyclesReadout, &depthReadout, &rateReadout, &presetBox,
                                                                         &saveButton, &applyButton, &cancelButton, &shapeLabel, &flipLabel,
                                                                         &cyclesLabel, &speedLabel, &depthLabel, &depthEnvLabel })
        addAndMakeVisible (c);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &shapeButtons[0], &shapeButtons[1], &shapeButtons[2], &shapeButtons[3],
                                                                         &flipHButton, &flipVButton, &importButton, &exportButton })
        addAndMakeVisible (c);
    styleControls();
    wireControls();
    buildPresetMenu();
    // The starting values arrive as an asynchronous notice: their handlers
    // run once shortly after the dialog is shown, with whatever values the
    // opener has loaded by then, and settle the readouts and the preview.
    cyclesSlider.setValue (4.0, juce::sendNotificationAsync);
    depthSlider.setValue (2.0, juce::sendNotificationAsync);
    setSize (340, 440);
}

void LFODialog::styleControls()
{
    for (auto* slider : { &cyclesSlider, &depthSlider })
    {
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider->setLookAndFeel (&sliderLook);
    }
    // These ranges are the same bounds the readout checks in wireControls use: 0.1..64 cycles and
    // 0..12 depth, both in steps of 0.1.
    cyclesSlider.setRange (0.1, 64.0, 0.1);
    depthSlider.setRange (0.0, 12.0, 0.1);
    cyclesReadout.setText ("4.0", juce::dontSendNotification);
    depthReadout.setText ("2.0", juce::dontSendNotification);
    for (auto* label : { &cyclesReadout, &depthReadout })
    {
        // Editable on a single or a double click; a committed edit reaches the slider through the
        // readout's onTextChange.
        label->setEditable (true, true);
        label->setFont (makeRegularFont (11.0f));
        label->setJustificationType (juce::Justification::centredRight);
        label->setColour (juce::Label::textColourId, juce::Colour (0xff4ade80));
        label->setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xff4ade80));
        label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff1e293b));
    }
    const auto style = [] (juce::Label& label, float size, juce::uint32 colour, juce::Justification justification)
    {
        label.setFont (makeRegularFont (size));
        label.setColour (juce::Label::textColourId, juce::Colour (colour));
        label.setJustificationType (justification);
        // Captions, including the rate readout, let presses pass through to the dialog beneath
        // them.
        label.setInterceptsMouseClicks (false, false);
    };
    style (shapeLabel, 11.0f, 0xffffffff, juce::Justification::centredLeft);
    style (flipLabel, 10.0f, 0xff94a3b8, juce::Justification::centredRight);
    style (cyclesLabel, 12.0f, 0xffffffff, juce::Justification::centredLeft);
    style (speedLabel, 11.0f, 0xffa78bfa, juce::Justification::centredLeft);
    style (rateReadout, 10.0f, 0xffa78bfa, juce::Justification::centredRight);
    style (depthLabel, 12.0f, 0xffffffff, juce::Justification::centredLeft);
    style (depthEnvLabel, 11.0f, 0xff38bdf8, juce::Justification::centredLeft);

    // The miniatures are fixed drawings, not the shapes' own points.
    const std::vector<std::vector<juce::Point<float>>> icons {
        { { 0, 0 }, { 0.08f, 0.5f }, { 0.17f, 0.87f }, { 0.25f, 1 }, { 0.33f, 0.87f }, { 0.42f, 0.5f }, { 0.5f, 0 },
          { 0.58f, -0.5f }, { 0.67f, -0.87f }, { 0.75f, -1 }, { 0.83f, -0.87f }, { 0.92f, -0.5f }, { 1, 0 } },
        { { 0, 0 }, { 0.25f, 1 }, { 0.5f, 0 }, { 0.75f, -1 }, { 1, 0 } },
        { { 0, 0 }, { 0.48f, 1 }, { 0.52f, -1 }, { 1, 0 } },
        { { 0, 1 }, { 0.245f, 1 }, { 0.255f, -1 }, { 0.745f, -1 }, { 0.755f, 1 }, { 1, 1 } },
    };
    for (int i = 0; i < 4; ++i)
        shapeButtons[i].setPoints (icons[(size_t) i]);
    // Starts with the first button, the sine, shown as chosen.
    shapeButtons[0].selected = true;

    presetBox.setTextWhenNothingSelected ("Presets...");
    presetBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff1e293b));
    presetBox.setColour (juce::ComboBox::textColourId, juce::Colour (0xfffbbf24));
    presetBox.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xfffbbf24));
    presetBox.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff334155));
    saveButton.colour = juce::Colour (0xfffbbf24);
    applyButton.colour = juce::Colour (0xff22c55e);
    applyButton.icon = 1;
    cancelButton.colour = juce::Colour (0xffef4444);
    cancelButton.icon = 2;
}

LFODialog::~LFODialog()
{
    // The sliders point at the member look-and-feel. Detaching them here keeps JUCE from finding a
    // look-and-feel destroyed while it is still in use.
    cyclesSlider.setLookAndFeel (nullptr);
    depthSlider.setLookAndFeel (nullptr);
}

void LFODialog::wireControls()
{
    // Gives the speed for the rate label: the selected envelope point's value, or 1.0 when no
    // point is selected or the index is out of range.
    const auto speedOfSelection = [this]
    {
        const int i = speedCanvas.getSelectedPoint();
        return i >= 0 && i < (int) speedCanvas.getPoints().size() ? speedCanvas.getPoints()[(size_t) i].v : 1.0;
    };
    shapeCanvas.onChange = [this] { generateAndPreview(); };
    depthCanvas.onChange = [this] { generateAndPreview(); };
    speedCanvas.onChange = [this, speedOfSelection] { updateRateLabel (speedOfSelection()); generateAndPreview(); };
    // While a speed point is being dragged, only the label follows the dragged value; previewing
    // is left to onChange.
    speedCanvas.onPointDragged = [this] (int, double, double v) { updateRateLabel (v); };
    cyclesSlider.onValueChange = [this, speedOfSelection] { updateRateLabel (speedOfSelection()); generateAndPreview(); };
    depthSlider.onValueChange = [this] { onDepthChanged(); };
    cyclesReadout.onTextChange = [this]
    {
        const auto x = cyclesReadout.getText().getDoubleValue();
        // A committed edit is taken only if, once trimmed, it holds nothing but digits, points and
        // minus signs and lies in the slider's range; otherwise the slider stays as it was and the
        // typed text remains. A taken value goes through the slider synchronously, so the usual
        // handlers run and rewrite the readout.
        if (cyclesReadout.getText().trim().containsOnly ("0123456789.-") && x >= 0.1 && x <= 64.0)
            cyclesSlider.setValue (x, juce::sendNotificationSync);
    };
    depthReadout.onTextChange = [this]
    {
        const auto x = depthReadout.getText().getDoubleValue();
        if (depthReadout.getText().trim().containsOnly ("0123456789.-") && x >= 0.0 && x <= 12.0)
            depthSlider.setValue (x, juce::sendNotificationSync);
    };
    // Same order as the icons in styleControls: sine, triangle, saw, square.
    std::vector<PitchPoint> (*const builders[4])() = { makeSineShape, makeTriangleShape, makeSawShape, makeSquareShape };
    for (int i = 0; i < 4; ++i)
        shapeButtons[i].onClick = [this, i, builder = builders[i]]
        {
            shapeCanvas.setPoints (builder());
            selectShapeButton (i);
        };
    // Mirroring leaves a shape that no button stands for, so every button is cleared.
    flipHButton.onClick = [this] { shapeCanvas.mirrorCurve(); selectShapeButton (-1); };
    flipVButton.onClick = [this] { flipVertically(); };
    // A save names the extension it adds, so the chosen name is judged as
    // it will be written.
    const auto choose = [this] (const char* title, int chooserFlags, const char* pattern, const juce::String& extensionAdded,
                                std::function<void (LFODialog&, const juce::File&)> use)
    {
        // Held here: a desktop chooser still open when the dialog closes goes with it.
        chooser = std::make_unique<juce::FileChooser> (title, lfoPresetFolder(), "*" + juce::String (pattern));
        // The callback checks the safe pointer first, then lets chosenFile judge the pick; an
        // empty result skips `use`.
        chooser->launchAsync (chooserFlags, [safe = juce::Component::SafePointer<LFODialog> (this), extensionAdded, use] (const juce::FileChooser& fc)
                              {
                                  if (auto* dialog = safe.getComponent())
                                      if (const auto file = chosenFile (fc, dialog, extensionAdded); file != juce::File())
                                          use (*dialog, file);
                              });
    };
    importButton.onClick = [choose]
    {
        // An import adds no extension, so the file is read exactly as chosen.
        choose ("Import Waveform", openFileFlags, waveformExtension, {},
                [] (LFODialog& d, const juce::File& f) { d.importWaveformFrom (f); });
    };
    exportButton.onClick = [choose]
    {
        choose ("Export Waveform", saveFileFlags, waveformExtension, waveformExtension,
                [] (LFODialog& d, const juce::File& f) { saveAs (d, f, "Export Waveform", waveformExtension, &LFODialog::exportWaveformTo); });
    };
    saveButton.onClick = [choose]
    {
        choose ("Save LFO Preset", saveFileFlags, presetExtension, presetExtension,
                [] (LFODialog& d, const juce::File& f) { saveAs (d, f, "Save LFO Preset", presetExtension, &LFODialog::savePresetTo); });
    };
    presetBox.onChange = [this] { applyPresetChoice (presetBox.getSelectedId()); };
    applyButton.onClick = [this] { if (onApply) onApply(); };
    cancelButton.onClick = [this] { if (onCancel) onCancel(); };
}

void LFODialog::selectShapeButton (int index)
{
    // An index of -1 clears every button, and shapeChoice records the same value.
    shapeChoice = index;
    for (int i = 0; i < 4; ++i)
    {
        shapeButtons[i].selected = i == index;
        shapeButtons[i].repaint();
    }
}

void LFODialog::flipVertically()
{
    auto points = shapeCanvas.getPoints();
    for (auto& p : points)
    {
        // Values are negated and clamped to the canvas range. The y parts of the handle offsets
        // are negated too, so curved segments mirror along with their points.
        p.v = juce::jlimit (shapeCanvas.minValue, shapeCanvas.maxValue, -p.v);
        p.hiy = -p.hiy;
        p.hoy = -p.hoy;
    }
    shapeCanvas.setPoints (std::move (points));
    selectShapeButton (-1);
}

// Every file of this dialog comes from the user's own choice, so a refusal
// is said out loud: a silent one looks like a dialog that ignored the click.
void LFODialog::reportFileFailure (const juce::String& title, const juce::String& message)
{
    // Tied to the window the dialog lives in, which outlasts the dialog.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle (title)
                                      .withMessage (message)
                                      .withAssociatedComponent (getTopLevelComponent())
                                      .withButton (TRANS ("OK")),
                                  nullptr);
}

void LFODialog::importWaveformFrom (const juce::File& file)
{
    using Points = std::optional<std::vector<PitchPoint>>;
    waveformReads.read<Points> (
        file, [file] (const OutsideReads::Stop&) { return readWaveformFile (file); },
        [this, file] (Points points)
        {
            // A failed read reports the path through textFromOutside and leaves the shape as it
            // was.
            if (! points)
            {
                const auto path = file.getFullPathName();
                reportFileFailure ("Import Waveform",
                                   "Failed to read file:\n" + textFromOutside (path.toRawUTF8(), path.getNumBytesAsUTF8()));
                return;
            }
            shapeCanvas.setPoints (*points);
            selectShapeButton (-1);
            generateAndPreview();
        });
}

bool LFODialog::exportWaveformTo (const juce::File& file)
{
    // The extension is added before writing, so any report names the file that was actually tried.
    const auto target = withExtensionAdded (file, waveformExtension);
    juce::String why;
    if (writeWaveformFile (target, shapeCanvas.getPoints(), &why))
        return true;
    reportFileFailure ("Export Waveform", "Failed to write file:\n" + target.getFullPathName() + "\n\n" + why);
    return false;
}

void LFODialog::onDepthChanged()
{
    const auto depth = depthSlider.getValue();
    // Snap steps are twice the rounded depth, kept between 2 and 24: depth 0 gives 2, 2.4 gives 4
    // and 12 gives 24.
    shapeCanvas.snapStepsY = juce::jlimit (2, 24, 2 * std::max (1, (int) std::round (depth)));
    shapeCanvas.repaint();
    depthReadout.setText (juce::String (depth, 1), juce::dontSendNotification);
    generateAndPreview();
}

void LFODialog::setSegment (double t0, double p0, double t1, double p1)
{
    // The segment sets the range that is rendered, so a new one previews at once.
    segT0 = t0; segP0 = p0; segT1 = t1; segP1 = p1;
    generateAndPreview();
}

void LFODialog::updateRateLabel (double speed)
{
    // A span under 0.001 counts as 1, and so does a beat count under 0.001. Example: with span 1,
    // spanBeats 4, tempo 120, 4 cycles and speed 1, the segment lasts 4 × 60 / 120 = 2 seconds, so
    // the label reads 2.00 Hz and 1.00 cy/beat.
    double span = segT1 - segT0 < 0.001 ? 1.0 : segT1 - segT0;
    double beats = span * spanBeats;
    if (beats < 0.001)
        beats = 1.0;
    const double cycles = cyclesSlider.getValue();
    // A speed at or near zero shows 0 Hz rather than a vanishing figure.
    if (speed <= 0.001)
    {
        rateReadout.setText ("0 Hz", juce::dontSendNotification);
        return;
    }
    rateReadout.setText (juce::String (cycles / (beats * 60.0 / tempo) * speed, 2) + " Hz  ("
                             + juce::String (cycles / beats * speed, 2) + " cy/beat)",
                         juce::dontSendNotification);
}

PitchLfo LFODialog::buildLfo() const
{
    // A snapshot of every control; the owner's baseCurve is not part of it and is applied only
    // when rendering.
    PitchLfo lfo;
    lfo.t0 = segT0; lfo.t1 = segT1; lfo.p0 = segP0; lfo.p1 = segP1;
    lfo.cy = cyclesSlider.getValue();
    lfo.dp = depthSlider.getValue();
    lfo.tied = shapeCanvas.tiedEnds;
    lfo.perp = perp;
    lfo.startPhase = startPhase;
    lfo.SP = shapeCanvas.getPoints();
    lfo.DP = depthCanvas.getPoints();
    lfo.EP = speedCanvas.getPoints();
    return lfo;
}

void LFODialog::generateAndPreview()
{
    double mean = 0.0;
    // The cycles readout shows the effective cycle count: the mean of the speed envelope at 64
    // midpoints times the slider value. An envelope at 0.5 throughout with 4 cycles reads 2.0.
    for (int i = 0; i < 64; ++i)
        mean += evaluateCurve (speedCanvas.getPoints(), (i + 0.5) / 64.0);
    cyclesReadout.setText (juce::String (mean / 64.0 * cyclesSlider.getValue(), 1), juce::dontSendNotification);
    const auto lfo = buildLfo();
    auto points = renderLfoPoints (lfo, baseCurve);
    traceGeneration (lfo, points.size());
    if (onPreview)
        onPreview (std::move (points));
}

// The first twenty renders of a process leave a line each in a small log, so
// that a report of a wrong LFO can say what the dialog asked for. The log is
// only written into an existing application folder, never created.
void LFODialog::traceGeneration (const PitchLfo& lfo, size_t renderedCount) const
{
    // The count is shared by every dialog in the process and goes up before the folder check, so
    // calls made while the folder is missing still use up the twenty.
    static int traceCount = 0;
    if (++traceCount > 20)
        return;
    const auto folder = getAppDataFolder();
    if (! folder.isDirectory())
        return;
    const auto number = [] (double x)
    {
        std::ostringstream text;
        text << x;
        return juce::String (text.str());
    };
    const auto line = "generateAndPreview #" + juce::String (traceCount) + " t0=" + number (lfo.t0) + " t1=" + number (lfo.t1)
                      + " p0=" + number (lfo.p0) + " p1=" + number (lfo.p1) + " cy=" + number (lfo.cy) + " dp=" + number (lfo.dp)
                      + " shape=" + juce::String ((int) lfo.SP.size()) + " result=" + juce::String ((int) renderedCount)
                      + " hasCb=" + (onPreview ? "1" : "0") + "\r\n";
    // Appended without a byte-order mark, one CRLF-ended line per render.
    folder.getChildFile ("lfo_trace.log").appendText (line, false, false, nullptr);
}

void LFODialog::loadFromLfo (const PitchLfo& lfo)
{
    segT0 = lfo.t0; segT1 = lfo.t1; segP0 = lfo.p0; segP1 = lfo.p1;
    // Silent setters keep the sliders' handlers from previewing halfway through the load, so the
    // readouts and snap steps are set by hand here using the same rules.
    cyclesSlider.setValue (lfo.cy, juce::dontSendNotification);
    depthSlider.setValue (lfo.dp, juce::dontSendNotification);
    cyclesReadout.setText (juce::String (lfo.cy, 1), juce::dontSendNotification);
    depthReadout.setText (juce::String (lfo.dp, 1), juce::dontSendNotification);
    shapeCanvas.snapStepsY = juce::jlimit (2, 24, 2 * std::max (1, (int) std::round (lfo.dp)));
    // The loads below must not preview one by one: the last step previews once.
    auto shapeChange = std::move (shapeCanvas.onChange);
    auto depthChange = std::move (depthCanvas.onChange);
    auto speedChange = std::move (speedCanvas.onChange);
    shapeCanvas.onChange = depthCanvas.onChange = speedCanvas.onChange = nullptr;
    // An LFO without a shape gets a sine; an empty envelope leaves that canvas as it already is.
    shapeCanvas.setPoints (lfo.SP.empty() ? makeSineShape() : lfo.SP);
    shapeCanvas.tiedEnds = lfo.tied;
    perp = lfo.perp;
    startPhase = lfo.startPhase;
    if (! lfo.DP.empty())
        depthCanvas.setPoints (lfo.DP);
    if (! lfo.EP.empty())
        speedCanvas.setPoints (lfo.EP);
    shapeCanvas.onChange = std::move (shapeChange);
    depthCanvas.onChange = std::move (depthChange);
    speedCanvas.onChange = std::move (speedChange);
    generateAndPreview();
    repaint();
}

void LFODialog::buildPresetMenu()
{
    // The selection is remembered by id and restored without notification, so rebuilding the menu
    // after a save does not reapply a preset.
    const int remembered = presetBox.getSelectedId();
    presetBox.clear (juce::dontSendNotification);
    const auto& presets = builtInPresets();
    for (int i = 0; i < (int) presets.size(); ++i)
    {
        presetBox.addItem (presets[(size_t) i].name, i + 1);
        // Separators fall after the sixth and the tenth built-in, giving a group of six, a group
        // of four, then Random.
        if (i == 5 || i == 9)
            presetBox.addSeparator();
    }
    presetBox.addItem (juce::String::fromUTF8 ("\xf0\x9f\x8e\xb2 Random"), randomPresetId);
    // User presets take ids from 100 upward, in listing order.
    int nextId = 100;
    userPresetFiles.clear();
    for (const auto& file : findUserFiles (lfoPresetFolder(), { ".nvlfop" }))
    {
        // A file without a name still takes its id, so later ids stay put.
        const int id = nextId++;
        const auto name = listedFileName (file);
        if (name.isEmpty())
            continue;
        presetBox.addItem (name, id);
        userPresetFiles[id] = file;
    }
    if (remembered > 0)
        presetBox.setSelectedId (remembered, juce::dontSendNotification);
}

void LFODialog::applyPresetChoice (int id)
{
    // Id 0 means nothing is selected, so there is nothing to apply.
    if (id <= 0)
        return;
    const auto& presets = builtInPresets();
    if (id <= (int) presets.size())
    {
        const auto& preset = presets[(size_t) id - 1];
        shapeCanvas.setPoints (presetShape (preset));
        shapeCanvas.tiedEnds = preset.tied;
        // Each synchronous slider change previews on its own; the call at the end previews the
        // finished state.
        cyclesSlider.setValue (preset.cycles, juce::sendNotificationSync);
        depthSlider.setValue (preset.depth, juce::sendNotificationSync);
        // Ids 3 and 4 use the sine builder and id 5 the square one, so they light buttons 0 and 3;
        // other built-ins leave the buttons as they are.
        if (id >= 3 && id <= 5)
            selectShapeButton (id == 5 ? 3 : 0);
        depthCanvas.setPoints (makeFlatEnvelope());
        speedCanvas.setPoints (makeFlatEnvelope());
    }
    else if (id == randomPresetId)
        applyRandomPreset();
    else
        loadUserPreset (id);
    generateAndPreview();
}

namespace
{
std::vector<PitchPoint> smoothRandomShape (juce::Random& random)
{
    // Makes 6 to 10 evenly spaced points, with the ends pinned to 0 and inner values drawn
    // uniformly from -1 to 1. With 6 points, t runs 0, 0.2, 0.4 and so on up to 1.
    const int n = 6 + random.nextInt (5);
    std::vector<PitchPoint> points;
    for (int i = 0; i < n; ++i)
    {
        PitchPoint p;
        p.t = (double) ((float) i / (float) (n - 1));
        p.v = i == 0 || i == n - 1 ? 0.0 : (double) (random.nextFloat() * 2.0f - 1.0f);
        points.push_back (p);
    }
    return points;
}

std::vector<PitchPoint> randomSteps (juce::Random& random)
{
    // The top two bits of a random int add 0 to 3, so a shape has 4 to 7 steps.
    const int k = 4 + (int) ((juce::uint32) random.nextInt() >> 30);
    std::vector<std::pair<float, float>> pairs;
    for (int i = 0; i < k; ++i)
    {
        const float level = random.nextFloat() * 2.0f - 1.0f;
        // Each level holds from its step's start to 0.02 before the next step, leaving a short
        // ramp between levels. With k = 4 the times are 0, 0.23, 0.25, 0.48 and so on up to 0.75,
        // 0.98.
        pairs.push_back ({ (float) i / (float) k, level });
        pairs.push_back ({ (float) (i + 1) / (float) k - 0.02f, level });
    }
    // A closing point at t = 1 repeats the first level, so the shape ends where it starts.
    pairs.push_back ({ 1.0f, pairs.front().second });
    return fromPairs (pairs);
}
} // namespace

void LFODialog::applyRandomPreset()
{
    auto& random = juce::Random::getSystemRandom();
    // Both random kinds are drawn every time, so the pick does not change
    // how many numbers the generator gives out.
    std::vector<std::vector<PitchPoint>> candidates;
    candidates.push_back (smoothRandomShape (random));
    candidates.push_back (randomSteps (random));
    candidates.push_back (makeSineShape());
    candidates.push_back (fromPairs ({ { 0.0f, 0.0f }, { 0.25f, 1.0f }, { 0.75f, -1.0f }, { 1.0f, 0.0f } }));
    candidates.push_back (fromPairs ({ { 0.0f, 0.0f }, { 0.48f, 1.0f }, { 0.52f, -1.0f }, { 1.0f, 0.0f } }));
    candidates.push_back (fromPairs ({ { 0.0f, 0.0f }, { 0.1f, 1.0f }, { 0.2f, -0.5f }, { 0.4f, 0.3f }, { 0.5f, -1.0f }, { 0.7f, 0.7f }, { 0.85f, -0.3f }, { 1.0f, 0.0f } }));
    candidates.push_back (fromPairs ({ { 0.0f, 0.0f }, { 0.15f, 0.6f }, { 0.35f, -0.4f }, { 0.5f, 0.8f }, { 0.65f, -0.7f }, { 0.85f, 0.3f }, { 1.0f, 0.0f } }));
    candidates.push_back (fromPairs ({ { 0.0f, 0.0f }, { 0.12f, -1.0f }, { 0.25f, 0.5f }, { 0.38f, -0.8f }, { 0.5f, 1.0f }, { 0.62f, -0.3f }, { 0.75f, 0.9f }, { 0.88f, -0.6f }, { 1.0f, 0.0f } }));
    // Chooses any of the eight candidates, the two random ones included.
    const int pick = random.nextInt (8);
    auto shape = candidates[(size_t) pick];
    // The sine and the two fixed four-point shapes (picks 2 to 4) have each inner point moved by
    // up to ±0.3, clamped to ±1; their end points are left alone.
    if (pick >= 2 && pick <= 4)
        for (size_t i = 1; i + 1 < shape.size(); ++i)
            shape[i].v = juce::jlimit (-1.0, 1.0, shape[i].v + (double) (random.nextFloat() * 0.6f - 0.3f));
    shapeCanvas.setPoints (std::move (shape));
    shapeCanvas.tiedEnds = true;
    selectShapeButton (-1);
    repaint();
    // The top three bits give 0 to 7, so the preset sets 1 to 8 cycles.
    cyclesSlider.setValue (1.0 + (double) ((juce::uint32) random.nextInt() >> 29), juce::sendNotificationSync);
    depthSlider.setValue (2.0, juce::sendNotificationSync);
    depthCanvas.setPoints (makeFlatEnvelope());
    speedCanvas.setPoints (makeFlatEnvelope());
}

void LFODialog::loadUserPreset (int id)
{
    // An id with no listed file is ignored.
    const auto found = userPresetFiles.find (id);
    if (found == userPresetFiles.end())
        return;
    const auto preset = readLfoPresetFile (found->second);
    if (! preset)
    {
        reportFileFailure ("Load LFO Preset", "Failed to read file:\n" + found->second.getFullPathName());
        return;
    }
    cyclesSlider.setValue (preset->cycles, juce::sendNotificationSync);
    depthSlider.setValue (preset->depth, juce::sendNotificationSync);
    // A user preset sets only cycles, depth and, when it has one, the shape; tiedness and the
    // envelopes stay as they were.
    if (! preset->shape.empty())
        shapeCanvas.setPoints (preset->shape);
}

bool LFODialog::savePresetTo (const juce::File& file)
{
    const auto target = withExtensionAdded (file, presetExtension);
    juce::String why;
    const bool written = writeLfoPresetFile (target, { getCycles(), getDepth(), shapeCanvas.getPoints() }, &why);
    // Rebuilt whatever the outcome, so a newly written file shows up in the menu at once.
    buildPresetMenu();
    if (! written)
        reportFileFailure ("Save LFO Preset", "Failed to write file:\n" + target.getFullPathName() + "\n\n" + why);
    return written;
}

void LFODialog::resized()
{
    const int w = getWidth();
    presetBox.setBounds (8, 40, w - 76, 22);
    saveButton.setBounds (w - 64, 40, 56, 22);
    shapeLabel.setBounds (8, 65, 40, 22);
    // Six equal buttons start at x = 50 with 3-pixel gaps and an 8-pixel right margin, so together
    // they fill w - 73. At width 340 each is (340 - 73) / 6 = 44 wide and the last ends at 329.
    const int c = (w - 73) / 6;
    WaveformIconButton* row[] { &shapeButtons[0], &shapeButtons[1], &shapeButtons[2], &shapeButtons[3], &importButton, &exportButton };
    for (int i = 0; i < 6; ++i)
        row[i]->setBounds (50 + i * (c + 3), 65, c, 22);
    shapeCanvas.setBounds (8, 90, w - 16, 75);
    flipLabel.setBounds (w - 94, 168, 28, 18);
    flipHButton.setBounds (w - 64, 168, 26, 18);
    flipVButton.setBounds (w - 34, 168, 26, 18);
    cyclesLabel.setBounds (8, 194, 65, 22);
    cyclesSlider.setBounds (73, 194, w - 135, 22);
    cyclesReadout.setBounds (w - 58, 194, 50, 22);
    speedLabel.setBounds (8, 219, 45, 14);
    rateReadout.setBounds (53, 219, w - 63, 14);
    speedCanvas.setBounds (8, 234, w - 16, 45);
    depthLabel.setBounds (8, 289, 65, 22);
    depthSlider.setBounds (73, 289, w - 135, 22);
    depthReadout.setBounds (w - 58, 289, 50, 22);
    depthEnvLabel.setBounds (8, 314, 65, 14);
    depthCanvas.setBounds (8, 329, w - 16, 45);
    applyButton.setBounds (w - 172, 384, 80, 28);
    cancelButton.setBounds (w - 84, 384, 80, 28);
}

void LFODialog::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    g.setColour (juce::Colour (0xe00f172a));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 8.0f, 1.0f);
    g.setColour (juce::Colours::white);
    g.setFont (makeBoldFont (14.0f));
    g.drawText ("LFO Generator", juce::Rectangle<float> (10, 6, w - 20, 20), juce::Justification::centredLeft);
    // A three-by-two grid of grip dots marks the title strip as the drag handle.
    g.setColour (juce::Colour (0x40ffffff));
    for (float x : { w - 30, w - 22, w - 14 })
        for (float y : { 8.0f, 14.0f })
            g.fillRect (x, y, 3.0f, 3.0f);
    g.setColour (juce::Colour (0xff4ade80));
    g.setFont (makeRegularFont (10.0f));
    g.drawText ("Click: add  |  Right: del  |  Mid: bezier  |  Shift: snap", juce::Rectangle<float> (10, 24, w - 20, 14), juce::Justification::centredLeft);
    g.setColour (juce::Colour (0x3322c55e));
    // Each double rule falls in a gap between sections: shape and cycles, speed and depth, depth
    // envelope and the buttons.
    for (float y : { 188.0f, 283.0f, 378.0f })
    {
        g.fillRect (8.0f, y, w - 16, 1.0f);
        g.fillRect (8.0f, y + 2, w - 16, 1.0f);
    }
}

void LFODialog::mouseDown (const juce::MouseEvent& e)
{
    // Only presses in the top 38 pixels, above the preset row, move the dialog.
    if (e.y >= 38)
        return;
    dragger.startDraggingComponent (this, e);
    dragging = true;
}

void LFODialog::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

void LFODialog::mouseUp (const juce::MouseEvent&) { dragging = false; }
