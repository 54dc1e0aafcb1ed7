#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <mutex>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/BlockMidiRoom.h"
#include "engine/Heartbeat.h"
#include "platform/UpdateCheck.h"
#include "engine/LiveRecorder.h"
#include "engine/MidiOutputRenderer.h"
#include "engine/NoteStore.h"
#include "engine/OutputMode.h"
#include "engine/OutputSettings.h"
#include "engine/ProcessorViewState.h"
#include "engine/StateBinary.h"
#include "engine/TransportState.h"
#include "files/AudioScanner.h"
#include "files/AuditionServer.h"
#include "gui/hosting/ParamMappingTarget.h"
#include "hosting/MappableParameter.h"
#include "hosting/PluginHost.h"
#include "instruments/BuiltInSampler.h"
#include "instruments/BuiltInSynth.h"
#include "pianoroll/RollProcessor.h"
#include "plugin/EditorRings.h"

class PluginScanner;

// The program's one audio processor, shared by the standalone program and the
// VST3 bundle. It owns everything that must outlive an editor window: the
// sketch, the renderer, the sound sources, the host parameters, the rings to
// and from the editor and the transport.
//
// Threads: processBlock runs on the audio thread and reads the message
// thread's settings through atomics, once per block; requests (panic, stop)
// are atomics the block exchanges with false. The only lock between the two
// sides is none at all: the sketch reaches the audio thread as published
// snapshots. What both sides share is gathered in groups by the clients that
// use them: `transport`, `output` and `rings` (the piano roll is bound to the
// first two); `viewState` is the message thread's alone.
class NoctavelleAudioProcessor : public juce::AudioProcessor,
                                 public RollProcessor,
                                 public ParamMappingTarget
{
public:
    static constexpr int numMappableParams = 128;
    static constexpr int previewChannel = 16;

    NoctavelleAudioProcessor();
    ~NoctavelleAudioProcessor() override;

    //==== Framework overrides ===================================================
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AudioProcessor::processBlock;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool supportsMPE() const override { return true; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // The one program needs a name: the format does not allow an empty one.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // A state already read (readStateBinary), as setStateInformation takes it:
    // for callers that check the bytes before they change anything.
    void applyState (StateDocument state);

    //==== Transport and clips (message thread) ==================================
    void togglePlayback (double beat) override;
    void stopPlayback();
    // Called for every clip the audition server decodes, on its threads.
    void receiveAuditionClip (std::vector<NoteData> notes, const juce::String& name);
    // Editor timer: moves a waiting clip out; false when none waits.
    bool takeAuditionClip (std::vector<NoteData>& notes, juce::String& name);

    //==== Rings ===================================================================
    bool pushPreviewMidi (const juce::MidiMessage& message) override { return rings.previewFifo.push (message); }

    //==== The roll's view of the processor ======================================
    void requestPanic() override { transport.panicRequested.store (true); }
    bool isRecordArmed() const override { return recordArmed.load(); }
    bool isMpeRecording() const override { return mpeRecordEnabled.load(); }
    bool isBuiltInActive() const override { return output.builtInActive.load(); }
    bool isBuiltInKeyHeld (int key) const override { return builtInSynth.isKeyHeld (key); }
    void publishNotes (const std::vector<NoteData>& notes) override;
    int countOtherInstances() const override;
    // Computer-keyboard recording: the message thread's own ring, so it never
    // shares a write index with live recording on the audio thread.
    bool pushRecordedNote (const NoteData& note) override { return rings.recordedNotes.pushFromMessageThread (note); }
    ScopeFeed& getScopeFeed() override { return rings.scope; }
    double getScopeSampleRate() const override { return sampleRate; }
    std::vector<LinkedInstanceInfo> listLinkedInstances() const override;
    std::vector<LinkedNote> collectLinkedNotes (const std::set<std::uint64_t>& excludedIds) const override;
    std::uint64_t linkedVersion() const override;
    LinkedNotesSnapshot snapshotLinkedNotes() const override;

    //==== Host parameters =========================================================
    void forwardMappedParameter (int slot, float value);
    void mapBuiltInSynthParameters();
    void clearParameterMapping (int slot) override;
    void setParameterMapping (int slot, int hostedIndex, const juce::String& name) override;
    MappableParameter* getMappableParameter (int slot) const noexcept override;
    PluginHost& getPluginHost() noexcept override { return pluginHost; }
    void markSessionDirty();

    // The list of installed synths, made on first use (message thread only).
    PluginScanner& getPluginScanner();

    //==== Members ====================================================================
    // notes and output
    NoteStore noteStore;
    MidiOutputRenderer renderer;

    // sound
    PluginHost pluginHost;
    BuiltInSynth builtInSynth;
    BuiltInSampler builtInSampler;
    // Imported audio, mixed under the sketch while it plays.
    AudioScanner audioScanner;
    std::unique_ptr<PluginScanner> pluginScanner; // see getPluginScanner()

    // shared between the editor and block processing
    TransportState transport;
    OutputSettings output;
    EditorRings rings;

    // Set by the audio thread while a block runs: an offline export raises
    // output.offlineRenderActive and waits for this to fall before it uses
    // the instrument; every later block sees the flag and stays away.
    std::atomic<bool> blockInProgress { false };

    // audition clip, handed from the server's threads to the editor timer
    std::mutex clipMutex;
    std::vector<NoteData> pendingClipNotes;
    juce::String pendingClipName;
    std::atomic<bool> clipPending { false };
    AuditionServer auditionServer; // after the clip it fills: gone before it

    // previews: channel-16 previews still held and the last expression
    // values the sketch sent on a member channel (block processing only)
    std::bitset<128> heldPreviewNotes;
    std::atomic<int> lastMemberPressure { 127 };
    std::atomic<int> lastMemberCC74 { 64 };
    std::atomic<int> lastMemberCC10 { 64 };
    std::atomic<int> lastMemberBend { 8192 };

    // the editor's view values that the next editor and the saved state
    // carry; set by the state reader, taken by the editor's timer
    ProcessorViewState viewState;
    std::atomic<bool> stateLoaded { false };

    // parameters
    juce::AudioParameterFloat* undoGuardParam = nullptr;
    juce::AudioParameterFloat* playTriggerParam = nullptr;
    float lastPlayTriggerValue = 0.0f;

    // live recording
    std::atomic<bool> recordArmed { false };
    std::atomic<bool> mpeRecordEnabled { false };
    std::atomic<int> mpeRecordBendRange { 48 };
    // The controller chosen in the MPE recording dialog, kept for that dialog
    // only: not part of the saved state.
    std::atomic<int> mpeControllerPreset { 0 };
    LiveRecorder recorder { rings.recordedNotes };

    // metronome clicks
    juce::AudioBuffer<float> downbeatClick;
    juce::AudioBuffer<float> beatClick;
    double clickSampleRate = 44100.0;
    int downbeatClickPos = -1;
    int beatClickPos = -1;
    int lastMetronomeBeat = -1;

    // audio
    double sampleRate = 44100.0;
    int blockSize = 512;

    std::array<MappableParameter*, numMappableParams> mappableParams {};

    // the audio thread's view of the sketch and its block buffers
    const NoteSnapshot* noteSnapshot = nullptr;
    bool sketchHasNotes = false;
    double sketchEndBeat = 0.0; // where the snapshot's last note ends
    juce::MidiBuffer renderMidi;
    // What an instrument placed during the run needs first (block processing
    // only), and the placement it was made for and the last one served.
    juce::MidiBuffer pluginLeadIn;
    std::uint32_t leadInPlacement = 0;
    std::uint32_t servedPlacement = 0;

private:
    void createParameters();
    void loadMetronomeClips();
    static void loadClick (const void* data, int size, juce::AudioBuffer<float>& into, double* rateOut);

    // Room the block's MIDI buffers keep so that the audio thread never grows them.
    static constexpr int midiBufferBytes = blockMidiRoom::blockBytes;
    static constexpr int leadInBytes = blockMidiRoom::leadInBytes;
    juce::MidiBuffer filteredHostMidi; // trigger mode's filtered input, swapped in
    std::atomic<bool> forwardingEnabled { true };
    // Started last by the constructor; the last instance to go joins the
    // report threads when this is destroyed.
    std::unique_ptr<Heartbeat::InstanceReport> heartbeat;
    // The editors' update checks run on threads the instances share: the
    // last instance to go cancels a check in flight and joins it.
    UpdateCheck::User updateChecks { UpdateCheck::threads() };

    //==== Block processing (audio thread) =========================================
    // Where the sketch stands in one block.
    struct BlockPosition
    {
        double pos = 0.0;        // block start in the sketch's time line, beats
        double bpm = 120.0;
        double blockBeats = 0.0;
        bool hostIsPlaying = false;
        bool renderPlaying = false; // the sketch's notes advance in this block
    };

    bool skipSuspendedBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void performPanic (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void performStop (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void silenceOutput (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void releaseOnOutputSwitchOff (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void followPlayTrigger();
    void filterTriggerNotes (juce::MidiBuffer& midi);
    BlockPosition readBlockPosition (int numSamples, const LoopValues& loop);
    void advanceOwnTransport (const BlockPosition& block, const LoopValues& loop);
    void measureSketchEnd() noexcept;
    void prepareLeadIn();
    void renderSketch (const BlockPosition& block, int numSamples);
    void rememberMemberValues() noexcept;
    void mergePreviews();
    void mergePreview (const juce::MidiMessage& message, bool hosted, bool mpeMode, int bendRange);
    void recordLiveInput (const BlockPosition& block, const LoopValues& loop, const juce::MidiBuffer& incoming,
                          int numSamples);
    void renderSound (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& incoming, bool mergeIncoming, bool makeAudio);
    void renderBuiltIn (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer* incoming);
    void sendMidiOut (juce::MidiBuffer& midi, bool midiOut);
    void playMetronome (juce::AudioBuffer<float>& buffer, const BlockPosition& block);
    void playClick (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& click, int& position) const noexcept;
    void feedScope (const juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& sent) noexcept;
    void releaseHeldPreviews();
    void handToHost (juce::MidiBuffer& midi);
    void trackOutputNotes (const juce::MidiBuffer& sent) noexcept;
    void releaseNotesHeldOnOutput (juce::MidiBuffer& into);

    // Notes that left on the MIDI output and were not released there yet, per
    // channel: what an external synth would be left holding when the output is
    // switched off.
    std::array<std::bitset<128>, 16> notesHeldOnOutput;
    // The switches as the previous block saw them, to release once on on -> off.
    bool outputWasEnabled = true;
    bool midiOutputWasEnabled = true;

    // saved state
    std::unique_ptr<juce::XmlElement> createStateXml();
    void writeSessionAttributes (juce::XmlElement& root) const;
    void writeBuiltInSynthAttributes (juce::XmlElement& root) const;
    void replaceAllNotes (LoadedNoteList notes);
    void readSessionAttributes (const juce::XmlElement& root);
    void readBuiltInSynthAttributes (const juce::XmlElement& root);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoctavelleAudioProcessor)
};
