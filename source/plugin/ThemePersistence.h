#pragma once

#include <memory>

#include <juce_core/juce_core.h>

// The theme travels in the processor's saved state ("Theme": the choice and
// the Custom colours), but the table it is read into is the editor's. The
// processor reaches it through this, so its state code does not depend on
// the editor.
class ThemePersistence
{
public:
    virtual ~ThemePersistence() = default;

    virtual std::unique_ptr<juce::XmlElement> createThemeXml() const = 0;
    // Applies a "Theme" element of a saved state.
    virtual void readThemeXml (const juce::XmlElement& theme) = 0;
};

// The program's one: the editor's process-wide theme table.
ThemePersistence& getAppThemePersistence();
