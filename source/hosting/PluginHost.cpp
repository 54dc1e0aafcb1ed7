#include "hosting/PluginHost.h"

#include "hosting/ForeignAudioCode.h"
#include "hosting/SubBlockInstrument.h"
#include "engine/BlockMidiRoom.h"

#include <thread>

namespace
{
using Graph = juce::AudioProcessorGraph;
using IOProcessor = Graph::AudioGraphIOProcessor;

constexpr int queuedMidiBytes = blockMidiRoom::queuedBytes;
} // namespace

PluginHost::PluginHost()
    : formatManager (std::make_shared<juce::AudioPluginFormatManager>())
{
    formatManager->addFormat (new juce::VST3PluginFormat());
    // The output node takes its channel count from the graph when it is
    // added, and a connection to a channel it lacks is refused: without the
    // stereo layout set first, an instrument placed before the first
    // prepare (a standalone program without an audio device, a restore
    // before the host prepares) would stay unconnected and silent, in
    // playback and in every render.
    graph.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    graph.addNode (std::make_unique<IOProcessor> (IOProcessor::midiInputNode), Graph::NodeID (midiInputNodeId));
    graph.addNode (std::make_unique<IOProcessor> (IOProcessor::audioOutputNode), Graph::NodeID (audioOutputNodeId));

    scratchMidi.ensureSize (blockMidiRoom::hostedBlockBytes);
    graphMidi.ensureSize (queuedMidiBytes);
    carryMidi.ensureSize (queuedMidiBytes);
    pendingMidi.ensureSize (queuedMidiBytes);
}

PluginHost::~PluginHost()
{
    lifetime.reset();
    unloadHostedPlugin();
    beginGraphEdit();
    graph.releaseResources();
    graph.clear();
}

//==============================================================================
PluginHost::ScopedInstanceAccess::ScopedInstanceAccess (const PluginHost& h) noexcept
    : host (h)
{
    // Sequentially consistent on both sides: either the unload sees this
    // access and waits for it, or this access sees the instance gone.
    host.instanceUsers.fetch_add (1);
    if (! host.graphEditing.load())
        instance = host.hostedInstance.load();
}

PluginHost::ScopedInstanceAccess::~ScopedInstanceAccess()
{
    host.instanceUsers.fetch_sub (1);
}

void PluginHost::beginGraphEdit()
{
    graph.suspendProcessing (true);
    graphEditing.store (true);
    // At most one block's time: accesses that start now see the flag.
    while (instanceUsers.load() != 0)
        std::this_thread::yield();
}

void PluginHost::endGraphEdit()
{
    graphEditing.store (false);
    graph.suspendProcessing (false);
}

//==============================================================================
void PluginHost::prepare (double newSampleRate, int newBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
    graph.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    graph.prepareToPlay (sampleRate, blockSize);
}

void PluginHost::releaseResources()
{
    graph.releaseResources();
}

void PluginHost::setPlayHead (juce::AudioPlayHead* playHead)
{
    graph.setPlayHead (playHead);
}

bool PluginHost::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi,
                               const juce::MidiBuffer* leadIn)
{
    const ScopedInstanceAccess access (*this);
    if (graphEditing.load())
    {
        // The message thread is changing the graph: this block is silent and
        // queued messages wait for the next one.
        audio.clear();
        return false;
    }
    const auto numSamples = audio.getNumSamples();

    // The lead-in lies at sample 0, so putting it in front keeps the order.
    const bool leadingIn = leadIn != nullptr && dropQueuedMidi();
    copyBlockMidi (midi);
    if (leadingIn)
        scratchMidi.data.insertArray (0, leadIn->data.begin(), leadIn->data.size());
    if (hasPendingMidi.load())
        takePendingMidi (numSamples);

    runGraph (audio);
    return leadingIn;
}

void PluginHost::processBlockAlone (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi)
{
    const ScopedInstanceAccess access (*this);
    if (graphEditing.load())
    {
        audio.clear();
        return;
    }
    copyBlockMidi (midi);
    runGraph (audio);
}

void PluginHost::runGraph (juce::AudioBuffer<float>& audio)
{
    // The instrument's node runs it in sub-blocks, so that every controller
    // value reaches it at its own position.
    auto* node = hostedNode.load();
    if (node != nullptr)
        node->setBlockMidi (&scratchMidi);
    graphMidi.clear();

    try
    {
        const StepOverForeignAudioCode framework;
        graph.processBlock (audio, node != nullptr ? graphMidi : scratchMidi);
    }
    catch (...)
    {
        audio.clear();
    }

    if (node != nullptr)
        node->setBlockMidi (nullptr);
}

// The caller's events, in one copy: MidiBuffer::addEvents inserts one by one
// from the front, which is quadratic in a busy block. Events outside the
// block stay in the copy; the instrument's node takes only the block's.
void PluginHost::copyBlockMidi (const juce::MidiBuffer& midi)
{
    scratchMidi.clear();
    scratchMidi.data.addArray (midi.data.begin(), midi.data.size());
}

void PluginHost::takeQueuedMidi (juce::MidiBuffer& into) noexcept
{
    const juce::SpinLock::ScopedTryLockType lock (pendingMidiLock);
    if (! lock.isLocked() || pendingMidi.isEmpty())
        return;
    for (const auto m : pendingMidi)
        into.addEvent (m.data, m.numBytes, 0);
    pendingMidi.clear();
    hasPendingMidi = false;
}

// Never waits: a queue the message thread is writing right now stays.
bool PluginHost::dropQueuedMidi() noexcept
{
    const juce::SpinLock::ScopedTryLockType lock (pendingMidiLock);
    if (! lock.isLocked())
        return false;
    pendingMidi.clear();
    hasPendingMidi = false;
    return true;
}

void PluginHost::takePendingMidi (int numSamples)
{
    // Never wait on the audio thread: when the message thread is rewriting
    // the queue right now, its messages go out with the next block.
    const juce::SpinLock::ScopedTryLockType lock (pendingMidiLock);
    if (! lock.isLocked())
        return;

    // Added after the caller's events, so at equal positions theirs come
    // first. What lies beyond a short block moves on to the next one, in the
    // same order, instead of being lost.
    carryMidi.clear();
    for (const auto m : pendingMidi)
    {
        if (m.samplePosition < numSamples)
            scratchMidi.addEvent (m.data, m.numBytes, m.samplePosition);
        else
            carryMidi.addEvent (m.data, m.numBytes, m.samplePosition - numSamples);
    }
    pendingMidi.swapWith (carryMidi);
    hasPendingMidi = ! pendingMidi.isEmpty();
}

//==============================================================================
PluginHost::RetireWatch::RetireWatch (PluginHost& h, std::function<void()> close)
    : host (h), closeViews (std::move (close))
{
    host.retireWatches.add (this);
}

PluginHost::RetireWatch::~RetireWatch()
{
    host.retireWatches.remove (this);
}

void PluginHost::removePluginNode()
{
    // Views of the instance close while it still lives.
    retireWatches.call ([] (RetireWatch& w) {
        if (w.closeViews)
            w.closeViews();
    });
    hostedInstance.store (nullptr);
    hostedNode.store (nullptr);
    try
    {
        graph.disconnectNode (Graph::NodeID (pluginNodeId));
        graph.removeNode (Graph::NodeID (pluginNodeId));
    }
    catch (...)
    {
    }
    retiredNodes.add (std::move (pluginNode));
    pluginNode = nullptr;
}

void PluginHost::unloadHostedPlugin()
{
    // Unloading is the user moving away from the saved synth, too, and from
    // any synth still loading.
    keptElement.reset();
    supersedeLoads();
    if (pluginNode == nullptr)
        return;

    beginGraphEdit();
    removePluginNode();
    description = {};
    filePath = {};
    endGraphEdit();
}

void PluginHost::queueMpeConfiguration (int memberChannels)
{
    if (! isPluginLoaded())
        return;

    const auto n = juce::jlimit (0, 15, memberChannels);
    const juce::SpinLock::ScopedLockType lock (pendingMidiLock);
    pendingMidi.clear();
    const int messages[][2] = { { 101, 0 }, { 100, 6 }, { 6, n }, { 101, 127 }, { 100, 127 } };
    for (int i = 0; i < 5; ++i)
        pendingMidi.addEvent (juce::MidiMessage::controllerEvent (1, messages[i][0], messages[i][1]), i);
    hasPendingMidi = true;
}

juce::AudioProcessorEditor* PluginHost::getPluginEditor()
{
    auto* instance = getPluginInstance();
    if (instance == nullptr || ! instance->hasEditor())
        return nullptr;
    return instance->createEditorIfNeeded();
}

juce::String PluginHost::getPluginName() const
{
    return isPluginLoaded() ? description.name : juce::String();
}

bool PluginHost::dumpPluginState (const juce::File& file)
{
    auto* instance = getPluginInstance();
    if (instance == nullptr)
        return false;

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    return ! state.isEmpty() && file.replaceWithData (state.getData(), state.getSize());
}

// Reading the parameters asks the live instance's controller, which opens
// or closes no module: it does not wait for a scan.
void PluginHost::beginParameterLearn()
{
    learnSnapshot.clear();
    if (auto* instance = getPluginInstance())
        for (auto* p : instance->getParameters())
            learnSnapshot.push_back (p->getValue());
}

int PluginHost::finishParameterLearn (juce::String& name)
{
    auto* instance = getPluginInstance();
    if (instance == nullptr || learnSnapshot.empty())
    {
        learnSnapshot.clear();
        return -1;
    }

    const auto& params = instance->getParameters();
    const auto count = juce::jmin (params.size(), (int) learnSnapshot.size());
    int best = -1;
    float largest = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const auto d = std::abs (params[i]->getValue() - learnSnapshot[(size_t) i]);
        if (d > largest)
        {
            largest = d;
            best = i;
        }
    }
    learnSnapshot.clear();

    if (best < 0 || largest <= 0.001f)
        return -1;
    name = params[best]->getName (128);
    return best;
}

void PluginHost::setScanPathsProvider (std::function<juce::StringArray()> provider)
{
    scanPathsProvider = std::move (provider);
}

void PluginHost::setKnownSynthStates (KnownSynthStates states)
{
    knownSynthStates = std::move (states);
}
