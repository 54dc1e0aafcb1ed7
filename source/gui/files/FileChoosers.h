#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

// The file choosers of the import, merge, open, save and export commands.
// Each factory builds a chooser owned by the caller, which keeps it alive
// until its asynchronous dialog has answered and launches it (mode and
// callback). An empty initial file means no start folder; a pattern list of
// nothing but spaces means every file.

std::unique_ptr<juce::FileChooser> makeFileChooser (const juce::String& title, const juce::File& initial,
                                                    const juce::String& patterns);

std::unique_ptr<juce::FileChooser> makeImportMidiChooser (const juce::File& initial);
std::unique_ptr<juce::FileChooser> makeMergeMidiChooser (const juce::File& initial);
std::unique_ptr<juce::FileChooser> makeExportMpeChooser (const juce::File& initial);
std::unique_ptr<juce::FileChooser> makeExportMidiChooser (const juce::File& initial);
std::unique_ptr<juce::FileChooser> makeSaveAudioChooser (const juce::File& initial);

// Audio for the scan, starting in the user's Music folder, and a reference
// image, starting on the Desktop.
std::unique_ptr<juce::FileChooser> makeImportAudioChooser();
std::unique_ptr<juce::FileChooser> makeImportImageChooser();

// The flags every command launches with. Every save has the chooser ask
// before it replaces the name as typed; `saveToChosenName` asks about the
// name the extension makes of it.
constexpr int openFileFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
constexpr int saveFileFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting;
