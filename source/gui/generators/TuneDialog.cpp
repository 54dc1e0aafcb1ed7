/*
 * Shows a read-only text preview of a just-intonation retuning for a set of notes, with root and
 * scale choosers. setNotes stores and sorts the notes, preselects a detected root and major or
 * minor, and renders the preview once. After that, each chooser change re-renders the preview from
 * getRoot and getTable. Apply and Cancel only forward to onApply and onClose, and presses in the
 * top 28 pixels drag the dialog.
 */
#include "gui/generators/TuneDialog.h"

#include <algorithm>

#include "editor/Fonts.h"
#include "generators/JustIntonation.h"

namespace
{
const char* const rootNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
constexpr int titleStripHeight = 28;
} // namespace

TuneDialog::TuneDialog()
{
    buildLabels();
    buildChoosers();
    buildPreview();
    buildButtons();
}

void TuneDialog::buildLabels()
{
    for (auto* label : { &rootLabel, &scaleLabel })
    {
        label->setFont (makeRegularFont (11.0f));
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        addAndMakeVisible (*label);
    }
    rootLabel.setText ("Root", juce::dontSendNotification);
    scaleLabel.setText ("Scale", juce::dontSendNotification);
    detectedLabel.setFont (makeRegularFont (10.0f));
    detectedLabel.setColour (juce::Label::textColourId, juce::Colour (0xff94a3b8));
    detectedLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (detectedLabel);
}

void TuneDialog::buildChoosers()
{
    for (int i = 0; i < 12; ++i)
        rootBox.addItem (rootNames[i], i + 1);
    scaleBox.addItem ("Just Major", 1);
    scaleBox.addItem ("Just Minor", 2);
    scaleBox.addItem ("Pythagorean", 3);
    for (auto* box : { &rootBox, &scaleBox })
    {
        box->setSelectedId (1, juce::dontSendNotification);
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff334155));
        box->setColour (juce::ComboBox::textColourId, juce::Colours::white);
        box->onChange = [this] { updatePreview(); };
        addAndMakeVisible (*box);
    }
}

void TuneDialog::buildPreview()
{
    preview.setMultiLine (true);
    preview.setReadOnly (true);
    preview.setCaretVisible (false);
    preview.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff1e293b));
    preview.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    preview.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff334155));
    preview.setFont (makeRegularFont (10.0f));
    addAndMakeVisible (preview);
}

void TuneDialog::buildButtons()
{
    applyButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff22c55e));
    cancelButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffdc2626));
    for (auto* button : { &applyButton, &cancelButton })
    {
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        addAndMakeVisible (*button);
    }
    applyButton.onClick = [this] { if (onApply) onApply(); };
    cancelButton.onClick = [this] { if (onClose) onClose(); };
}

//==============================================================================
void TuneDialog::setNotes (std::vector<NoteData> notesToShow)
{
    notes = std::move (notesToShow);
    // The notes are sorted highest first; stable_sort keeps equal note numbers in their incoming
    // order.
    std::stable_sort (notes.begin(), notes.end(), [] (const NoteData& a, const NoteData& b)
                      { return a.noteNumber > b.noteNumber; });
    // The root indexes rootNames below, so it has to be a pitch class from 0 to 11.
    const int root = lowestPitchClass (notes);
    // The box is set without notification so onChange does not re-render before the scale is
    // chosen; the single updatePreview at the end covers both.
    rootBox.setSelectedId (root + 1, juce::dontSendNotification);
    const bool minor = detectKey (notes, root);
    scaleBox.setSelectedId (minor ? 2 : 1, juce::dontSendNotification);
    detectedLabel.setText (juce::String ("Detected: ") + rootNames[root] + (minor ? " minor" : " major"),
                           juce::dontSendNotification);
    updatePreview();
}

int TuneDialog::getRoot() const
{
    // An unselected box has id 0, which gives -1 and is clamped to C.
    return juce::jlimit (0, 11, rootBox.getSelectedId() - 1);
}

int TuneDialog::getTable() const
{
    const int id = scaleBox.getSelectedId();
    // Ids 1, 2 and 3 map to tables 0, 1 and 2; any other id, including 0 for no selection, falls
    // back to table 0.
    return id == 2 ? 1 : id == 3 ? 2 : 0;
}

void TuneDialog::updatePreview()
{
    // Passing false means setting the text sends no change message.
    preview.setText (tuningPreviewText (notes, getRoot(), getTable()), false);
}

//==============================================================================
void TuneDialog::mouseDown (const juce::MouseEvent& e)
{
    // The flag is recomputed on each press, so a press below the title strip clears a drag left
    // over from an earlier press.
    dragging = e.y < titleStripHeight;
    if (dragging)
        dragger.startDraggingComponent (this, e);
}

void TuneDialog::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

void TuneDialog::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (0xe00f172a));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 8.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 8.0f, 1.0f);
    g.setColour (juce::Colours::white);
    g.setFont (makeBoldFont (14.0f));
    g.drawText ("Just Intonation Tuning", 10, 6, getWidth() - 20, 20, juce::Justification::centredLeft, true);
}

void TuneDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    rootLabel.setBounds (10, 30, 50, 24);
    rootBox.setBounds (64, 30, 90, 24);
    detectedLabel.setBounds (160, 30, 140, 24);
    scaleLabel.setBounds (10, 60, 50, 24);
    scaleBox.setBounds (64, 60, 140, 24);
    // The preview fills from y 92 down to 44 pixels above the bottom, leaving that strip for the
    // buttons at h - 38.
    preview.setBounds (10, 92, w - 20, h - 136);
    applyButton.setBounds (w - 218, h - 38, 100, 28);
    cancelButton.setBounds (w - 110, h - 38, 100, 28);
}
