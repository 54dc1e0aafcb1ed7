/*
 * Builds the file choosers for the import, merge, export and scan commands through one factory,
 * makeFileChooser, which supplies only a title, a start location and a wildcard filter. Launching,
 * flags and keeping the chooser alive are left to the caller. The audio and image choosers pick
 * their own start folder from the user's folders and pass no start folder when that folder is
 * missing.
 */
#include "gui/files/FileChoosers.h"

#include "files/AudioScanner.h"
#include "platform/UserFolders.h"

namespace
{
// Shared by import and merge, so both list the same MIDI and MPE extensions.
const char* const midiPatterns = "*.mid;*.midi;*.mpe";

// A folder that does not exist would leave the dialog somewhere arbitrary;
// none lets the platform choose.
juce::File existingFolderOrNone (const juce::File& folder)
{
    return folder.isDirectory() ? folder : juce::File();
}
} // namespace

std::unique_ptr<juce::FileChooser> makeFileChooser (const juce::String& title, const juce::File& initial,
                                                    const juce::String& patterns)
{
    // A blank pattern list becomes "*": for example "  " lists every file; the final true asks for
    // the platform's native dialog.
    const auto filters = patterns.trim().isEmpty() ? juce::String ("*") : patterns;
    return std::make_unique<juce::FileChooser> (title, initial, filters, true);
}

std::unique_ptr<juce::FileChooser> makeImportMidiChooser (const juce::File& initial)
{
    return makeFileChooser ("Import MIDI / MPE File", initial, midiPatterns);
}

std::unique_ptr<juce::FileChooser> makeMergeMidiChooser (const juce::File& initial)
{
    return makeFileChooser ("Merge MIDI / MPE File", initial, midiPatterns);
}

std::unique_ptr<juce::FileChooser> makeExportMpeChooser (const juce::File& initial)
{
    return makeFileChooser ("Export MPE File", initial, "*.mpe");
}

std::unique_ptr<juce::FileChooser> makeExportMidiChooser (const juce::File& initial)
{
    return makeFileChooser ("Export MIDI File", initial, "*.mid");
}

std::unique_ptr<juce::FileChooser> makeSaveAudioChooser (const juce::File& initial)
{
    return makeFileChooser ("Save Audio As", initial, "*.wav");
}

std::unique_ptr<juce::FileChooser> makeImportAudioChooser()
{
    // The filter comes from the scanner itself, so the chooser offers the patterns the scanner
    // declares.
    return makeFileChooser ("Import Audio for Scan", existingFolderOrNone (getUserFolders().getMusicFolder()),
                            AudioScanner::filePatterns);
}

std::unique_ptr<juce::FileChooser> makeImportImageChooser()
{
    return makeFileChooser ("Import Image for Overlay", existingFolderOrNone (getUserFolders().getDesktopFolder()),
                            "*.png;*.jpg;*.jpeg;*.bmp;*.gif");
}
