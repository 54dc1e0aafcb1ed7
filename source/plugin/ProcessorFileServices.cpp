/*
 * Builds the file actions' services from one processor: its sketch parts fill the leading fields,
 * and three callbacks reach back into it to apply state, save state and make renders.
 */
#include "plugin/ProcessorFileServices.h"

#include "plugin/NoctavelleAudioProcessor.h"
#include "plugin/OfflineAudioExport.h"

FileServices makeFileServices (NoctavelleAudioProcessor& processor)
{
    FileServices services { processor.noteStore, processor.viewState, processor.transport, processor.output,
                            processor.audioScanner, {}, {}, {} };
    services.applyState = [&processor] (StateDocument state) { processor.applyState (std::move (state)); };
    services.saveState = [&processor] (juce::MemoryBlock& state) { processor.getStateInformation (state); };
    // Each call makes a new exporter bound to this processor; the captured reference means the
    // processor must outlive these services.
    services.makeExporter = [&processor]
    {
        return std::unique_ptr<OfflineExporter> (std::make_unique<OfflineAudioExport> (processor));
    };
    return services;
}
