#pragma once

#include <juce_core/juce_core.h>

#include "instruments/BuiltInSampler.h"
#include "instruments/SamplerParam.h"

// What the sampler page's knobs show and how a step moves them. The engine
// keeps every value; the page reads it at each paint.
namespace SamplerKnobBinding
{
    // One step of d pixels (positive upward); ids without a knob do nothing
    // and answer false.
    bool adjust (BuiltInSampler& sampler, SamplerParam id, float d) noexcept;
    float getPosition (const BuiltInSampler& sampler, SamplerParam id) noexcept;
    juce::String getValueText (const BuiltInSampler& sampler, SamplerParam id);
    juce::String getLabel (SamplerParam id);
    juce::String formatSeconds (double seconds);
}
