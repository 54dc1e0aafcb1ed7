#pragma once

#include <juce_core/juce_core.h>

class MappableParameter;
class PluginHost;

// What the parameter strip asks of the processor: its 128 host slots, their
// mapping operations (which tell the DAW) and the hosted instrument's learn.
// The processor implements it; the strip reaches the processor only through it.
class ParamMappingTarget
{
public:
    virtual ~ParamMappingTarget() = default;

    // Null outside 0..127.
    virtual MappableParameter* getMappableParameter (int slot) const noexcept = 0;
    // A slot outside 0..127 is ignored.
    virtual void setParameterMapping (int slot, int hostedIndex, const juce::String& name) = 0;
    virtual void clearParameterMapping (int slot) = 0;
    virtual PluginHost& getPluginHost() noexcept = 0;
};
