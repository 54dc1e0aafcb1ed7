/*
 * Saves and restores the 128 mappable parameters' mappings as a "ParamMappings" XML element.
 * Writing emits one Slot per mapped parameter with its slot index, target index, target name and
 * current value. Reading finds the element, checks each Slot's indices, and applies its mapping
 * and clamped value without forwarding it to the instrument.
 */
#include "hosting/ParamMappingsState.h"

#include "hosting/MappableParameter.h"
#include "engine/StateValues.h"

#include <cmath>

std::unique_ptr<juce::XmlElement> makeStateRootElement()
{
    return std::make_unique<juce::XmlElement> ("Noctavelle");
}

std::unique_ptr<juce::XmlElement> makeParamMappingsElement()
{
    return std::make_unique<juce::XmlElement> ("ParamMappings");
}

std::unique_ptr<juce::XmlElement> writeParamMappings (const MappableParameterSlots& slots)
{
    auto element = makeParamMappingsElement();
    for (int i = 0; i < (int) slots.size(); ++i)
    {
        const auto* p = slots[(size_t) i];
        // Unmapped and null slots are left out, so a later read leaves those parameters as they
        // were.
        if (p == nullptr || ! p->isMapped())
            continue;
        auto* slot = element->createNewChildElement ("Slot");
        slot->setAttribute ("index", i);
        slot->setAttribute ("hostedParam", p->mappedIndex.load());
        slot->setAttribute ("name", p->getMappedName());
        slot->setAttribute ("value", (double) p->get());
    }
    return element;
}

bool readParamMappings (const juce::XmlElement& root, const MappableParameterSlots& slots)
{
    const juce::XmlElement* element = nullptr;
    // Only the first matching child is read.
    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("ParamMappings"))
        {
            element = child;
            break;
        }
    if (element == nullptr)
        return false;

    for (auto* slot : element->getChildIterator())
    {
        const auto index = slot->getIntAttribute ("index", -1);
        const auto target = slot->getIntAttribute ("hostedParam", -1);
        // A Slot with a missing or out-of-range index or target is skipped; index 128 fails the
        // bound, for example.
        if (index < 0 || index >= (int) slots.size() || target < 0 || slots[(size_t) index] == nullptr)
            continue;

        auto& p = *slots[(size_t) index];
        p.setMapping (target, slot->getStringAttribute ("name"));
        // Published to the host as it stands: a parameter's value is 0..1.
        const auto value = slot->hasAttribute ("value") ? parseStateDouble (slot->getStringAttribute ("value")) : 0.0;
        // NaN or infinity becomes 0, and 1.7 clamps to 1.
        p.setValueWithoutForwarding (std::isfinite (value) ? (float) juce::jlimit (0.0, 1.0, value) : 0.0f);
    }
    return true;
}
