#pragma once

#include <array>
#include <memory>

#include <juce_core/juce_core.h>

class MappableParameter;

// The processor's 128 mappable parameters by index; a null slot is skipped.
using MappableParameterSlots = std::array<MappableParameter*, 128>;

// The root element of the processor's saved state ("Noctavelle").
std::unique_ptr<juce::XmlElement> makeStateRootElement();

// An empty "ParamMappings" element.
std::unique_ptr<juce::XmlElement> makeParamMappingsElement();

// "ParamMappings" with one "Slot" per mapped parameter, in index order.
std::unique_ptr<juce::XmlElement> writeParamMappings (const MappableParameterSlots& slots);

// Applies the root's "ParamMappings" child (tag compared ignoring case) to
// the slots; slots it does not list keep their mapping. Restored values are
// announced to the DAW but not forwarded. Returns true when the root had the
// element, so that the caller tells the DAW the parameter names changed.
bool readParamMappings (const juce::XmlElement& root, const MappableParameterSlots& slots);
