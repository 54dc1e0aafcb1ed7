#include "pianoroll/PianoRollEditor.h"

#include "pianoroll/commands/ReferenceImage.h"
#include "pianoroll/model/DroppedFiles.h"
#include "pianoroll/view/ReferenceImageLayer.h"

// Files dropped on the roll, and the reference image they or the FILE menu
// bring. A drop looks at images first, then audio, then note files; the
// first file a pass takes ends the drop, so an image dropped with a MIDI
// file leaves the notes alone, and audio with MIDI only asks about the scan.

namespace
{
bool hasKind (const juce::StringArray& files, DroppedFileKind kind)
{
    for (const auto& path : files)
        if (kindOfDroppedFile (path) == kind)
            return true;
    return false;
}
} // namespace

bool PianoRollEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    return hasKind (files, DroppedFileKind::notes) || hasKind (files, DroppedFileKind::audio)
           || hasKind (files, DroppedFileKind::image);
}

void PianoRollEditor::fileDragEnter (const juce::StringArray&, int, int)
{
    model.panels.dropHintVisible = true;
    repaint();
}

void PianoRollEditor::fileDragExit (const juce::StringArray&)
{
    model.panels.dropHintVisible = false;
    repaint();
}

void PianoRollEditor::filesDropped (const juce::StringArray& files, int, int)
{
    model.panels.dropHintVisible = false;

    std::vector<juce::File> pictures;
    for (const auto& path : files)
        if (kindOfDroppedFile (path) == DroppedFileKind::image)
            pictures.emplace_back (path);
    if (pictures.empty())
    {
        dropAudioOrNotes (files);
        return;
    }
    // The other passes wait for the pictures' answer: none shown, they go on.
    repaint();
    referenceImageReader.read (std::move (pictures),
                               [this, files] (ReferenceImageReader::Answer answer)
                               {
                                   if (! takeReferenceImage (std::move (answer)))
                                       dropAudioOrNotes (files);
                               });
}

void PianoRollEditor::dropAudioOrNotes (const juce::StringArray& files)
{
    if (audioScanner != nullptr && fileHooks.promptAudioScan)
        for (const auto& path : files)
            if (kindOfDroppedFile (path) == DroppedFileKind::audio)
            {
                fileHooks.promptAudioScan (juce::File (path));
                repaint();
                return;
            }

    for (const auto& path : files)
    {
        if (kindOfDroppedFile (path) != DroppedFileKind::notes)
            continue;
        const juce::File file (path);
        if (! file.isDirectory() && fileHooks.replaceNotesFromFile)
            fileHooks.replaceNotesFromFile (file);
        break;
    }
    repaint();
}

void PianoRollEditor::showReferenceImage (const juce::File& file)
{
    referenceImageReader.read ({ file }, [this] (ReferenceImageReader::Answer answer)
                               { takeReferenceImage (std::move (answer)); });
}

bool PianoRollEditor::takeReferenceImage (ReferenceImageReader::Answer answer)
{
    for (const auto& [file, refusal] : answer.refused)
        showToast ("Image not loaded: " + shownFileName (file), refusal);
    if (! answer.picture.image.isValid())
        return false;
    referenceImage::show (model.imageOverlay, model.view, std::move (answer.picture), clock->nowMs());
    repaint();
    return true;
}

void PianoRollEditor::stepGifFrame()
{
    if (! referenceImage::step (model.imageOverlay, clock->nowMs()))
        return;
    // Only the image changed: redraw where it lies.
    repaint (referenceImageArea (model.imageOverlay, getGeometry()).getIntersection (
        getNoteAreaBounds().getSmallestIntegerContainer()));
}
