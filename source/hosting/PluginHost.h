#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "hosting/KnownSynthStates.h"
#include "hosting/ModulePreloads.h"
#include "hosting/RetiredPluginNodes.h"

class SubBlockInstrument;

// Runs at most one VST3 instrument of another maker inside the processor: a
// graph whose MIDI input feeds the plug-in and whose audio output takes the
// plug-in's first two channels. Loading is asynchronous (a worker reads the
// module through and scans it unless the description cache knows it, and
// brings the module into memory; the instance is created on the message
// thread), and the hosted
// instrument travels with the sketch as the "HostedPlugin" element.
//
// The audio thread calls only setPlayHead, processBlock and isPluginLoaded,
// and reaches the instance only inside a ScopedInstanceAccess; everything
// else runs on the message thread. Scans, instance creations and releases
// take the process-wide Vst3FormatLock, whichever host and thread they run on;
// the message thread only tries it, and creates or releases a little later
// while a loader thread scans, so the window never waits for a scan; nor
// does the host's end (see RetiredPluginNodes).
class PluginHost
{
public:
    // (success, message); runs once, later, on the message thread.
    using Completion = std::function<void (bool, const juce::String&)>;

    PluginHost();
    ~PluginHost();

    //==== Processing ==========================================================
    void prepare (double sampleRate, int blockSize);
    void releaseResources();
    void setPlayHead (juce::AudioPlayHead*);
    // Runs the graph on `audio` with the block's MIDI and what the message
    // thread queued; the hosted instrument's node runs it in sub-blocks so
    // that every controller value arrives at its own sample. The caller's
    // MIDI buffer is not changed.
    //
    // A `leadIn` (events at sample 0 only) goes before the block's events,
    // in place of what the message thread queued: it brings an instrument
    // placed while the sketch plays up to date, configuration included.
    // Returns whether the lead-in went out; it does not while the graph is
    // being edited or the queue is being written, and the caller offers it
    // again with the next block.
    bool processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi,
                       const juce::MidiBuffer* leadIn = nullptr);
    // Runs the graph on the block's MIDI alone, for a render that sends its
    // own configuration: what the message thread queued stays queued for the
    // live blocks. Any thread that holds the instrument alone.
    void processBlockAlone (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi);
    // Moves what the message thread queued to the end of `into`, all at
    // sample 0, so that it can lead the caller's block in. Leaves the queue
    // when the message thread is writing it right now. Audio thread.
    void takeQueuedMidi (juce::MidiBuffer& into) noexcept;
    // Counts the instruments placed in the graph: a new value is a newcomer
    // that heard nothing of the run so far.
    std::uint32_t getPlacementCount() const noexcept { return placements.load(); }

    bool isPluginLoaded() const noexcept { return hostedInstance.load() != nullptr; }
    // The hosted instance or null. Off the message thread only inside a
    // ScopedInstanceAccess, which keeps an unload from removing it meanwhile.
    juce::AudioProcessor* getPluginInstance() const noexcept { return hostedInstance.load(); }

    // Holds off any graph edit (an unload) while it lives; get() is the
    // instance, or null when nothing is hosted or an edit is under way.
    class ScopedInstanceAccess
    {
    public:
        explicit ScopedInstanceAccess (const PluginHost& host) noexcept;
        ~ScopedInstanceAccess();
        juce::AudioProcessor* get() const noexcept { return instance; }

    private:
        const PluginHost& host;
        juce::AudioProcessor* instance = nullptr;
        JUCE_DECLARE_NON_COPYABLE (ScopedInstanceAccess)
    };

    //==== The hosted plug-in ==================================================
    void unloadHostedPlugin();
    // Replaces whatever is queued for the next block by the MPE Configuration
    // Message for `memberChannels` (clamped to 0..15) on channel 1.
    void queueMpeConfiguration (int memberChannels);
    juce::AudioProcessorEditor* getPluginEditor();
    juce::String getPluginName() const;
    bool dumpPluginState (const juce::File& file);
    void beginParameterLearn();
    // The index of the parameter that moved most since beginParameterLearn
    // (its name into `name`), or -1.
    int finishParameterLearn (juce::String& name);

    // Calls `closeViews` on the message thread before the hosted instance
    // leaves the graph (an unload, another synth, a restored state), while the
    // instance still lives: a view of it (its editor) must never outlive it.
    // Stops when destroyed; it must go before the host.
    class RetireWatch
    {
    public:
        RetireWatch (PluginHost& host, std::function<void()> closeViews);
        ~RetireWatch();

    private:
        friend class PluginHost;
        PluginHost& host;
        std::function<void()> closeViews;
        JUCE_DECLARE_NON_COPYABLE (RetireWatch)
    };

    //==== Loading =============================================================
    // The latest pick wins: a load, a restore or an unload supersedes every
    // load still under way, which is dropped without a report and hosts
    // nothing; what it holds is released whenever its worker lets go. What
    // is hosted keeps playing, with its state, until the new instance takes
    // its place in one step; a load that is dropped or fails leaves it, and
    // what the saved state names, as it was. A restore takes what is hosted
    // out at once: the restored state names another synth.
    // Returns the load's number, for cancelLoad and isCurrentLoad.
    std::uint64_t loadPluginFromPath (const juce::String& path, Completion done);
    void instantiatePlugin (const juce::PluginDescription& description, Completion done);
    // Drops the load numbered `load`, as a newer pick would, while nothing
    // newer (a restore, another pick) has superseded it already.
    void cancelLoad (std::uint64_t load);
    // True while nothing newer superseded the load numbered `load`.
    bool isCurrentLoad (std::uint64_t load) const noexcept { return loadGeneration.load() == load; }
    // How long a creation waits before it tries again while a scan runs.
    static constexpr int creationRetryMs = 20;
    // The end of an asynchronous creation; public so that an instance made
    // elsewhere (a test's or a benchmark's) can be placed in the graph.
    void onPluginInstantiated (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String& error,
                               const juce::PluginDescription& description, Completion done);
    void applyDefaultSynthState (const juce::String& pluginName, const juce::String& maker);
    void addRecentPath (const juce::String& path);

    //==== Saved state =========================================================
    std::unique_ptr<juce::XmlElement> writeHostedPluginState() const;
    void readHostedPluginState (const juce::XmlElement& element);

    //==== Seams ===============================================================
    // The folders of the settings' custom scan paths; a module inside one may
    // be restored from a saved state. Asked on the message thread.
    void setScanPathsProvider (std::function<juce::StringArray()> provider);
    void setKnownSynthStates (KnownSynthStates states);

    const juce::PluginDescription& getDescription() const noexcept { return description; }
    juce::uint32 getPluginNodeId() const noexcept { return pluginNodeId; }

    // Paths of recently loaded .vst3 files, newest first; message thread.
    juce::StringArray recentPaths;
    // The hosted plug-in's .vst3 path; empty when none is recorded.
    juce::String filePath;
    // The processor's output mode (0 MPE, 1 pitch wheel); null counts as MPE.
    const std::atomic<int>* outputMode = nullptr;

private:
    struct LoaderJob;
    struct HostedPluginRestore;

    struct Scanned;

    static void scanPluginFile (const juce::String& path, juce::AudioPluginFormatManager& formats, Scanned& into);
    void scanned (const LoaderJob& job, const Scanned& result, PreloadedModule module);
    void instantiate (const juce::PluginDescription& description, std::uint64_t generation, Completion done);
    static juce::String noPluginsFoundMessage (const juce::String& path);
    static void createWhenFormatIsFree (std::weak_ptr<PluginHost> host, std::uint64_t generation,
                                        std::shared_ptr<juce::AudioPluginFormatManager> formats,
                                        const juce::PluginDescription& description, double rate, int size,
                                        Completion done);
    // A newer pick supersedes every load still under way.
    std::uint64_t supersedeLoads();

    // Graph edits run between these two: the graph is suspended and the
    // audio thread is kept out of it (it outputs silence meanwhile).
    void beginGraphEdit();
    void endGraphEdit();
    // Removes the plug-in node, inside a graph edit; filePath and the
    // counters stay. The instance is released later, under the format's lock.
    void removePluginNode();
    void copyBlockMidi (const juce::MidiBuffer& midi);
    // Runs the graph on `audio` with scratchMidi.
    void runGraph (juce::AudioBuffer<float>& audio);
    bool dropQueuedMidi() noexcept;
    // Adds the instance as the plug-in node, connected, inside a graph edit.
    bool placeInGraph (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::PluginDescription& newDescription);
    void takePendingMidi (int numSamples);
    void runRestore (const HostedPluginRestore& restore);
    bool isRestorableModule (const juce::String& module, const juce::StringArray& trustedRecentPaths) const;
    bool liesInScanPath (const juce::String& module) const;

    // Declared before the graph, so that it outlives it: the graph drops its
    // last references to removed nodes when it is destroyed.
    RetiredPluginNodes retiredNodes;
    juce::AudioProcessorGraph graph;
    // Shared with loader threads, which may outlive the host.
    std::shared_ptr<juce::AudioPluginFormatManager> formatManager;
    const juce::uint32 midiInputNodeId = 1;
    const juce::uint32 audioOutputNodeId = 2;
    juce::uint32 pluginNodeId = 100;
    juce::uint32 nodeIdCounter = 100;
    juce::AudioProcessorGraph::Node::Ptr pluginNode;
    juce::PluginDescription description;
    double sampleRate = 44100.0;
    int blockSize = 512;

    juce::MidiBuffer scratchMidi; // audio thread only
    juce::MidiBuffer graphMidi;   // audio thread only; the block's MIDI bypasses the graph
    juce::MidiBuffer carryMidi;   // audio thread only, under pendingMidiLock
    juce::MidiBuffer pendingMidi;
    // The audio thread only tries it; an atomic flag, so that no system
    // call is made there either way.
    juce::SpinLock pendingMidiLock;
    std::atomic<bool> hasPendingMidi { false };

    std::vector<float> learnSnapshot;

    // What the audio thread sees of the node, how many audio-thread accesses
    // (blocks, parameter forwarding) are under way, and whether the message
    // thread is editing the graph. An edit raises the flag and waits for the
    // count to reach zero, so no block runs the graph and no access holds the
    // instance while nodes are added or removed.
    std::atomic<juce::AudioPluginInstance*> hostedInstance { nullptr };
    std::atomic<SubBlockInstrument*> hostedNode { nullptr };
    mutable std::atomic<int> instanceUsers { 0 };
    std::atomic<bool> graphEditing { false };
    std::atomic<std::uint32_t> placements { 0 };

    // The last "HostedPlugin" element read whose plug-in is not (yet) hosted:
    // written back unchanged until a restore succeeds or the user picks
    // another synth, so a sketch opened where the synth is missing keeps it.
    std::shared_ptr<const juce::XmlElement> keptElement;

    juce::ListenerList<RetireWatch> retireWatches;

    std::function<juce::StringArray()> scanPathsProvider;
    KnownSynthStates knownSynthStates = KnownSynthStates::shipped();
    ModulePreloads modulePreloads;
    // Counts picks: a load step whose count is no longer the latest does
    // nothing. Atomic, as a host may hand over a saved state on any thread.
    std::atomic<std::uint64_t> loadGeneration { 0 };

    // Steps posted to the message thread hold a weak reference to this; it
    // is released first in the destructor so that late steps do nothing.
    std::shared_ptr<PluginHost> lifetime { this, [] (PluginHost*) {} };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHost)
};
