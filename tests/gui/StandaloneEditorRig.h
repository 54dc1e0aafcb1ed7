#pragma once

#include "gui/CreatedEditorRig.h"

// The processor as the standalone program's wrapper makes it (the only one
// that reads game controllers and ends the program), with the editor its
// createEditor builds.
struct MadeAsStandalone
{
    MadeAsStandalone() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone); }
};

struct StandaloneEditorRig : MadeAsStandalone, CreatedEditorRig
{
    StandaloneEditorRig() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
};
