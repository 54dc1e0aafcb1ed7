#include "plugin/ProcessorFileServices.h"

#include "plugin/NoctavelleAudioProcessor.h"
#include "plugin/OfflineAudioExport.h"

FileServices makeFileServices (NoctavelleAudioProcessor& processor)
{
    return { processor.noteStore,
             processor.viewState,
             processor.transport,
             processor.output,
             processor.audioScanner,
             [&processor] (StateDocument state) { processor.applyState (std::move (state)); },
             [&processor] (juce::MemoryBlock& state) { processor.getStateInformation (state); },
             [&processor] { return std::unique_ptr<OfflineExporter> (std::make_unique<OfflineAudioExport> (processor)); } };
}
