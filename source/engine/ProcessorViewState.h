#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/PersistedViewValues.h"
#include "engine/SavedDesign.h"

// The processor's copy of the editor's view settings: scale highlight, scroll
// and zoom, join settings, note design, the space-bar choice, the piano roll's
// tool, grid and generator settings, and the saved note designs. Each value
// is one root attribute of the saved state under its own name, declared with
// its default and limits in PersistedViewValues.h. The editor copies them
// into the piano roll when it opens and back while it lives; the audio thread
// never reads them.
//
// Start values are what a state without the attribute reads as. Reading
// keeps every value within what the piano roll can reach, because a sketch
// file may come from anywhere; writing stores the values as they stand.
struct ProcessorViewState
{
    // editor size and the manual loop end; the processor writes and reads
    // these with its session attributes
    int editorW = 1200;
    int editorH = 750;
    double loopEndBeat = -1.0;
    bool loopEndManual = false;

#define NOCTAVELLE_DECLARE_VIEW_VALUE(name, type, initial, limits) type name = initial;
    NOCTAVELLE_EDITOR_VALUES (NOCTAVELLE_DECLARE_VIEW_VALUE)
    NOCTAVELLE_UI_VALUES (NOCTAVELLE_DECLARE_VIEW_VALUE)
#undef NOCTAVELLE_DECLARE_VIEW_VALUE

    std::vector<SavedDesign> savedDesigns;

    // scaleHighlight .. spaceBarDAW, in the document's order.
    void writeEditorAttributes (juce::XmlElement& root) const;
    void readEditorAttributes (const juce::XmlElement& root);

    // uiTool .. uiKbOctave, in the document's order.
    void writeUiAttributes (juce::XmlElement& root) const;
    void readUiAttributes (const juce::XmlElement& root);

    // "SavedDesigns" with one "Design" per entry; nullptr when the list is empty.
    std::unique_ptr<juce::XmlElement> createSavedDesignsXml() const;
    // Replaces the list with one design per child element, whatever its tag.
    void readSavedDesigns (const juce::XmlElement& savedDesignsElement);
};
