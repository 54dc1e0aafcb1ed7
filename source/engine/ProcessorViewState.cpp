/*
 * Writes and reads the view state as root attributes by expanding the persisted-value lists
 * through two macros, one calling writeStateValue and one calling readStateValue. Saved designs go
 * into a separate "SavedDesigns" element with one "Design" child each. Any attribute a design
 * lacks on reading falls back to the value a default-constructed SavedDesign holds.
 */
#include "engine/ProcessorViewState.h"

#include "engine/StateValues.h"

namespace
{
void writeDesign (juce::XmlElement& parent, const SavedDesign& design)
{
    auto* e = parent.createNewChildElement ("Design");
    e->setAttribute ("name", design.name);
    setColourAttribute (*e, "colA", design.colA);
    setColourAttribute (*e, "colB", design.colB);
    setBoolAttribute (*e, "grad", design.grad);
}

SavedDesign readDesign (const juce::XmlElement& e)
{
    const SavedDesign defaults;
    SavedDesign design;
    design.name = e.getStringAttribute ("name", defaults.name);
    design.colA = readColourAttribute (e, "colA", defaults.colA);
    design.colB = readColourAttribute (e, "colB", defaults.colB);
    design.grad = readBoolAttribute (e, "grad", defaults.grad);
    return design;
}
} // namespace

// Each value as the list declares it: written as it stands, read within its
// limits with the declared default.
#define NOCTAVELLE_WRITE_VIEW_VALUE(name, type, initial, limits) \
    writeStateValue (root, #name, name);
// The cast gives the default the member's own type, so the overload for that type and limit tag is
// chosen instead of a converting one.
#define NOCTAVELLE_READ_VIEW_VALUE(name, type, initial, limits) \
    name = readStateValue (root, #name, static_cast<type> (initial), limits);

void ProcessorViewState::writeEditorAttributes (juce::XmlElement& root) const
{
    NOCTAVELLE_EDITOR_VALUES (NOCTAVELLE_WRITE_VIEW_VALUE)
}

void ProcessorViewState::readEditorAttributes (const juce::XmlElement& root)
{
    NOCTAVELLE_EDITOR_VALUES (NOCTAVELLE_READ_VIEW_VALUE)
}

void ProcessorViewState::writeUiAttributes (juce::XmlElement& root) const
{
    NOCTAVELLE_UI_VALUES (NOCTAVELLE_WRITE_VIEW_VALUE)
}

void ProcessorViewState::readUiAttributes (const juce::XmlElement& root)
{
    NOCTAVELLE_UI_VALUES (NOCTAVELLE_READ_VIEW_VALUE)
}

#undef NOCTAVELLE_WRITE_VIEW_VALUE
#undef NOCTAVELLE_READ_VIEW_VALUE

std::unique_ptr<juce::XmlElement> ProcessorViewState::createSavedDesignsXml() const
{
    // An empty list yields no element at all rather than an empty "SavedDesigns".
    if (savedDesigns.empty())
        return nullptr;

    auto e = std::make_unique<juce::XmlElement> ("SavedDesigns");
    for (const auto& design : savedDesigns)
        writeDesign (*e, design);
    return e;
}

void ProcessorViewState::readSavedDesigns (const juce::XmlElement& savedDesignsElement)
{
    // Clearing first makes a load replace the designs already held instead of appending to them.
    savedDesigns.clear();
    for (const auto* child : savedDesignsElement.getChildIterator())
        savedDesigns.push_back (readDesign (*child));
}
