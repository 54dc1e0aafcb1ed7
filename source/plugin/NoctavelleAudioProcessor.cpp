#include "plugin/NoctavelleAudioProcessor.h"

#include <BinaryData.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include "settings/AppSettings.h"
#include "editor/NoctavelleAudioProcessorEditor.h"
#include "engine/Heartbeat.h"
#include "engine/InstanceRegistry.h"
#include "hosting/scan/PluginScanner.h"
#include "plugin/HostDescription.h"
#include "plugin/PluginMessageThread.h"
#include "platform/ReadyWorkers.h"
#include "platform/ServiceEndpoint.h"
#include "plugin/StandaloneEnd.h"

NoctavelleAudioProcessor::NoctavelleAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // The workers for picked files start here, ahead of any pick.
    readyworkers::prepare();
    renderMidi.ensureSize (midiBufferBytes);
    pluginLeadIn.ensureSize (leadInBytes);
    filteredHostMidi.ensureSize (midiBufferBytes);

    createParameters();
    pluginHost.outputMode = &output.midiOutputMode;
    // A saved synth inside a folder the user added to the scans is one of
    // this user's plug-ins, as one in a default folder is.
    pluginHost.setScanPathsProvider ([]
    {
        juce::StringArray paths;
        for (const auto& folder : getAppSettings().getCustomScanPaths())
            paths.add (folder.getFullPathName());
        return paths;
    });
    loadMetronomeClips();
    InstanceRegistry::instance().registerInstance (this);
    heartbeat = std::make_unique<Heartbeat::InstanceReport> (getAppSettings().getSessionId(),
                                                            ServiceEndpoint::getBaseUrl(), describePluginHost());

    // A second instance finds the port taken and runs without the server.
    auditionServer.onNotes = [this] (std::vector<NoteData> notes, const juce::String& name)
    { receiveAuditionClip (std::move (notes), name); };
    auditionServer.start();
}

NoctavelleAudioProcessor::~NoctavelleAudioProcessor()
{
    // At the standalone program's end, before the hosted synth is released:
    // its teardown may wait for a module's load.
    if (wrapperType == wrapperType_Standalone)
        standaloneend::endHereIfTheLoaderIsHeld();

    InstanceRegistry::instance().unregisterInstance (this);

    // A block arriving from now on is silent (processBlock checks the flag).
    suspendProcessing (true);
    juce::Thread::sleep (20);

    // Joined before the callback goes, so that no server thread is inside it.
    auditionServer.stop();
    auditionServer.onNotes = nullptr;

    // Automation may still set a slot from another thread: the forwarding is
    // switched off by a flag rather than by swapping the callbacks.
    forwardingEnabled.store (false);

    pluginHost.unloadHostedPlugin();
    pluginHost.releaseResources();

    heartbeat.reset();
}

PluginScanner& NoctavelleAudioProcessor::getPluginScanner()
{
    if (pluginScanner == nullptr)
        pluginScanner = std::make_unique<PluginScanner>();
    return *pluginScanner;
}

const juce::String NoctavelleAudioProcessor::getName() const
{
    return "Noctavelle";
}

//==============================================================================
void NoctavelleAudioProcessor::prepareToPlay (double newSampleRate, int samplesPerBlock)
{
    sampleRate = newSampleRate;
    blockSize = samplesPerBlock;

    renderer.prepare (newSampleRate);
    pluginHost.prepare (newSampleRate, samplesPerBlock);
    builtInSynth.setSampleRate (newSampleRate);
    builtInSampler.setSampleRate (newSampleRate);
}

void NoctavelleAudioProcessor::releaseResources()
{
    // Frees the member channels without sending anything.
    renderer.prepare (sampleRate);
    pluginHost.releaseResources();
}

bool NoctavelleAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannels() == 0
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* NoctavelleAudioProcessor::createEditor()
{
    return new NoctavelleAudioProcessorEditor (*this);
}

//==============================================================================
void NoctavelleAudioProcessor::togglePlayback (double beat)
{
    if (transport.playing.load())
    {
        transport.playing.store (false);
        transport.stopRequested.store (true);
        return;
    }

    transport.playPosition.store (beat);
    transport.playing.store (true);
}

void NoctavelleAudioProcessor::stopPlayback()
{
    if (transport.playing.exchange (false))
        transport.stopRequested.store (true);
}

void NoctavelleAudioProcessor::receiveAuditionClip (std::vector<NoteData> notes, const juce::String& name)
{
    std::lock_guard<std::mutex> lock (clipMutex);
    pendingClipNotes = std::move (notes); // a clip not yet taken is replaced
    pendingClipName = name;
    clipPending.store (true);
}

bool NoctavelleAudioProcessor::takeAuditionClip (std::vector<NoteData>& notes, juce::String& name)
{
    if (! clipPending.load())
        return false;

    std::lock_guard<std::mutex> lock (clipMutex);
    notes = std::move (pendingClipNotes);
    pendingClipNotes.clear();
    name = pendingClipName;
    clipPending.store (false);
    return true;
}

//==============================================================================
void NoctavelleAudioProcessor::loadMetronomeClips()
{
    loadClick (BinaryData::click_downbeat_wav, BinaryData::click_downbeat_wavSize, downbeatClick, &clickSampleRate);
    loadClick (BinaryData::click_beat_wav, BinaryData::click_beat_wavSize, beatClick, nullptr);
}

void NoctavelleAudioProcessor::loadClick (const void* data, int size, juce::AudioBuffer<float>& into, double* rateOut)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (data, (size_t) size, false), true));

    if (reader == nullptr || reader->lengthInSamples <= 0)
    {
        into.setSize (0, 0); // an unreadable click stays silent
        return;
    }

    into.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&into, 0, (int) reader->lengthInSamples, 0, true, true);
    if (rateOut != nullptr)
        *rateOut = reader->sampleRate;
}

// The framework's wrappers create the processor through this function.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new NoctavelleAudioProcessor();
    // Inside a host, so that adding the plug-in again starts no thread. Only
    // here: the VST3 wrapper that calls this already runs the client's
    // message thread, which a processor made elsewhere must not start.
    if (processor->wrapperType == juce::AudioProcessor::wrapperType_VST3)
        pluginmessagethread::keepForTheProcess();
    return processor;
}

//==============================================================================
void NoctavelleAudioProcessor::publishNotes (const std::vector<NoteData>& notes)
{
    InstanceRegistry::instance().publishNotes (this, notes);
}

int NoctavelleAudioProcessor::countOtherInstances() const
{
    return InstanceRegistry::instance().countOtherInstances (this);
}

std::vector<LinkedInstanceInfo> NoctavelleAudioProcessor::listLinkedInstances() const
{
    return InstanceRegistry::instance().listInstances (this);
}

std::vector<LinkedNote> NoctavelleAudioProcessor::collectLinkedNotes (const std::set<std::uint64_t>& excludedIds) const
{
    return InstanceRegistry::instance().collectLinkedNotes (this, excludedIds);
}

std::uint64_t NoctavelleAudioProcessor::linkedVersion() const
{
    return InstanceRegistry::instance().linkedVersion (this);
}

LinkedNotesSnapshot NoctavelleAudioProcessor::snapshotLinkedNotes() const
{
    return InstanceRegistry::instance().snapshotLinkedNotes (this);
}
