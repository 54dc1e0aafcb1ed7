/*
 * Runs the EXPORT button's press logic. mouseDown resets the per-press flags, and mouseDrag starts
 * an external file drag once the pointer moves past the threshold. mouseUp opens the export menu
 * only when no drag happened. The owner's callbacks supply the file, say whether audio export is
 * possible and carry out each chosen export.
 */
#include "editor/MidiDragButton.h"

#include <cmath>

#include "editor/HeaderPainting.h"

MidiDragButton::MidiDragButton()
{
    setTooltip ("Click for export options, or drag to your DAW's piano roll");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void MidiDragButton::paint (juce::Graphics& g)
{
    paintHeaderTextButton (g, *this, "EXPORT", isMouseOver (false));
}

void MidiDragButton::mouseDown (const juce::MouseEvent&)
{
    isDragging = false;
    menuShownForPress = false;
    repaint();
}

void MidiDragButton::mouseDrag (const juce::MouseEvent& e)
{
    if (isDragging)
        return;

    // Rounded to the nearest pixel, halves to even.
    const auto distance = e.mouseDownPosition.getDistanceFrom (e.position);
    // With the threshold at 4, a move of 4.4 px rounds to 4 and starts no drag, while 4.6 px
    // rounds to 5 and does.
    if (std::nearbyint (distance) > (float) dragThreshold)
        beginDrag();
}

void MidiDragButton::beginDrag()
{
    // This is set before the file checks, so a press with no callback or no file still counts as a
    // drag and opens no menu on release.
    isDragging = true;
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    if (! getDragFile)
        return;

    // An empty sketch gives no file: the drag then carries nothing.
    const auto file = getDragFile();
    if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
        startExternalDrag (file);
}

void MidiDragButton::startExternalDrag (const juce::File& file)
{
    // Once the drag call returns, focus goes back to the top-level component so keys reach the
    // editor again.
    juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, false, nullptr, nullptr);
    if (auto* top = getTopLevelComponent())
        top->grabKeyboardFocus();
}

void MidiDragButton::mouseUp (const juce::MouseEvent&)
{
    // menuShownForPress stops a second menu for the same press. The next mouseDown clears both
    // flags.
    if (! isDragging && ! menuShownForPress)
    {
        menuShownForPress = true;
        showMenu();
    }
    isDragging = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

juce::PopupMenu MidiDragButton::createMenu() const
{
    // With no canExportAudio callback, audio export counts as unavailable. The item is still
    // listed, but disabled and carrying its hint.
    const bool audio = canExportAudio && canExportAudio();

    juce::PopupMenu menu;
    menu.addItem (exportMidiId, "Export MIDI (.mid)");
    menu.addItem (exportMpeId, "Export MPE MIDI (.mpe)");
    menu.addSeparator();
    menu.addItem (exportAudioId, audio ? "Export Audio (.wav)" : "Export Audio (.wav) - load a synth first", audio);
    menu.addSeparator();
    menu.addItem (dragHintId, "Drag to DAW...");
    return menu;
}

void MidiDragButton::showMenu()
{
    // The menu may answer after the button is gone (the editor closed).
    createMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                [weak = juce::WeakReference<MidiDragButton> (this)] (int id)
                                {
                                    // A dismissed menu passes 0, which handleMenuResult ignores.
                                    if (auto* button = weak.get())
                                        button->handleMenuResult (id);
                                });
}

void MidiDragButton::handleMenuResult (int id)
{
    if (id == dragHintId)
    {
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::InfoIcon)
                                          .withTitle ("Drag to DAW")
                                          .withMessage ("Click and drag the EXPORT button directly into your DAW's "
                                                        "piano roll or arrangement view.\n\nThe MIDI file will be "
                                                        "created and dropped where you release.")
                                          .withButton ("Got it"),
                                      nullptr);
        return;
    }

    // Only ids 1 to 3 reach the owner; neither 0 nor the drag hint ever does.
    if (id >= exportMidiId && id <= exportAudioId && onExportChoice)
        onExportChoice (id);
}
