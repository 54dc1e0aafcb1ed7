#include "plugin/NoctavelleAudioProcessor.h"

#include "plugin/ThemePersistence.h"
#include "engine/BlockTextWriter.h"
#include "engine/NoteEdits.h"
#include "engine/NoteXml.h"
#include "engine/PersistedViewValues.h"
#include "engine/StateBinary.h"
#include "engine/StateValues.h"
#include "hosting/ParamMappingsState.h"
#include "engine/ProductVersion.h"

// The saved state: one XML document in the framework's binary wrapper. Hosts,
// the standalone program's settings and sketch files all keep exactly these
// bytes, so every name, form, default and order here is part of the format.

namespace
{
const char* const stateVersion = productVersionText;

// Bounds applied on reading only: a sketch file may come from anywhere.
constexpr int minBendRange = 1;
constexpr int maxBendRange = 96;
constexpr int outputModeCount = 2;
constexpr int svfFilterTypeCount = 5;
constexpr double longestEnvelopeStage = 32.0; // seconds, as the synth page's knobs reach

// Tags of our own children compare exactly; the framework's lookup ignores case.
const juce::XmlElement* firstChildTagged (const juce::XmlElement& root, const char* tag)
{
    for (const auto* child : root.getChildIterator())
        if (child->getTagName() == tag)
            return child;
    return nullptr;
}

const juce::XmlElement* firstChildTaggedIgnoringCase (const juce::XmlElement& root, const char* tag)
{
    for (const auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}
} // namespace

// The loop and trigger values as their lists declare them, each where the
// list says the processor keeps it.
#define NOCTAVELLE_WRITE_SESSION_VALUE(name, type, initial, limits, member) \
    writeStateValue (root, #name, static_cast<type> (loadPersisted (member)));
#define NOCTAVELLE_READ_SESSION_VALUE(name, type, initial, limits, member) \
    storePersisted (member, readStateValue (root, #name, static_cast<type> (initial), limits));

//==============================================================================
void NoctavelleAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Hosts ask after every edit, and the notes are nearly all of it: they
    // go in as text in the writer's own form instead of an element each.
    const auto root = createStateXml();

    // The store's notes are immutable and shared: no copy of every note.
    const auto shared = noteStore.shareNotes();
    std::vector<const NoteData*> refs;
    refs.reserve (shared.size());
    for (const auto& note : shared)
        refs.push_back (note.get());

    // An ordinary note takes a few hundred bytes; room not written costs nothing.
    constexpr size_t roomPerNote = 1024;
    writeStateBinary (*root, *firstChildTagged (*root, "Notes"),
                      [&refs] (BlockTextWriter& out) { writeNotesText (NoteSpan (refs), out); },
                      refs.size() * roomPerNote, destData);
}

void NoctavelleAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Bytes that are no state of ours change nothing at all.
    if (auto state = readStateBinary (data, sizeInBytes))
        applyState (std::move (*state));
}

//==============================================================================
std::unique_ptr<juce::XmlElement> NoctavelleAudioProcessor::createStateXml()
{
    auto root = makeStateRootElement();
    root->setAttribute ("version", stateVersion);

    root->addChildElement (pluginHost.writeHostedPluginState().release());
    root->addChildElement (writeParamMappings (mappableParams).release());
    root->createNewChildElement ("Notes"); // written by getStateInformation

    writeSessionAttributes (*root);
    root->addChildElement (getAppThemePersistence().createThemeXml().release());

    viewState.writeEditorAttributes (*root);
    writeBuiltInSynthAttributes (*root);
    viewState.writeUiAttributes (*root);

    if (auto designs = viewState.createSavedDesignsXml())
        root->addChildElement (designs.release());

    return root;
}

void NoctavelleAudioProcessor::writeSessionAttributes (juce::XmlElement& root) const
{
    setIntAttribute (root, "editorW", viewState.editorW);
    setIntAttribute (root, "editorH", viewState.editorH);
    NOCTAVELLE_LOOP_VALUES (NOCTAVELLE_WRITE_SESSION_VALUE)
    setBoolAttribute (root, "outputEnabled", output.outputEnabled.load());
    setBoolAttribute (root, "midiOutputEnabled", output.midiOutputEnabled.load());
    setBoolAttribute (root, "internalAudioEnabled", output.internalAudioEnabled.load());
    setIntAttribute (root, "mpePitchBendRange", output.mpePitchBendRange.load());
    setIntAttribute (root, "midiOutputMode", output.midiOutputMode.load());
    setIntAttribute (root, "monoBendRange", output.monoBendRange.load());
    NOCTAVELLE_TRIGGER_VALUES (NOCTAVELLE_WRITE_SESSION_VALUE)
}

void NoctavelleAudioProcessor::writeBuiltInSynthAttributes (juce::XmlElement& root) const
{
    // Taken back from the synthesizer, so what it clamped is written clamped.
    const auto& s = builtInSynth;
    setIntAttribute (root, "bisWave", s.getWaveform());
    setIntAttribute (root, "bisOct", s.getOctave());
    setIntAttribute (root, "bisSemi", s.getSemitones());
    setIntAttribute (root, "bisUnison", s.getUnisonVoices());
    setDoubleAttribute (root, "bisDetune", s.getDetune());
    setFloatAttribute (root, "bisLevel", s.getLevelDb());
    setDoubleAttribute (root, "bisAtk", s.getAttack());
    setDoubleAttribute (root, "bisHold", s.getHold());
    setDoubleAttribute (root, "bisDec", s.getDecay());
    setDoubleAttribute (root, "bisSus", s.getSustain());
    setDoubleAttribute (root, "bisRel", s.getRelease());
    setBoolAttribute (root, "bisFiltOn", s.isFilterEnabled());
    setIntAttribute (root, "bisFiltType", s.getFilterType());
    setDoubleAttribute (root, "bisFiltCut", s.getCutoff());
    setDoubleAttribute (root, "bisFiltRes", s.getResonance());
    setDoubleAttribute (root, "bisFiltDrv", s.getDrive());
}

//==============================================================================
void NoctavelleAudioProcessor::applyState (StateDocument state)
{
    const auto& root = *state.root;

    // The host reads the tag in any case but restores only its exact spelling.
    if (const auto* hosted = firstChildTaggedIgnoringCase (root, "HostedPlugin"))
        pluginHost.readHostedPluginState (*hosted);

    readParamMappings (root, mappableParams);
    updateHostDisplay (juce::AudioProcessor::ChangeDetails().withParameterInfoChanged (true));

    if (state.notes)
        replaceAllNotes (std::move (*state.notes));

    readSessionAttributes (root);

    // The theme table is process-wide: this changes every open editor.
    if (const auto* theme = firstChildTagged (root, "Theme"))
        getAppThemePersistence().readThemeXml (*theme);

    viewState.readEditorAttributes (root);

    // The synthesizer's settings travel as a group, keyed by the waveform.
    if (root.hasAttribute ("bisWave"))
        readBuiltInSynthAttributes (root);

    if (const auto* designs = firstChildTagged (root, "SavedDesigns"))
        viewState.readSavedDesigns (*designs);

    viewState.readUiAttributes (root);

    stateLoaded.store (true);
    markSessionDirty();
}

void NoctavelleAudioProcessor::replaceAllNotes (LoadedNoteList notes)
{
    // One edit under one lock, so the audio thread takes either the old
    // sketch or the whole new one, never a half-loaded list, and the
    // snapshot is built once rather than once per note.
    NoteStore::Transaction edit (noteStore, NoteStore::UndoStep::none);
    edit.clear();
    edit.restartIds();
    for (auto& note : notes)
        edit.addNote (std::move (note));
}

void NoctavelleAudioProcessor::readSessionAttributes (const juce::XmlElement& root)
{
    // The editor's size limits, with room for a large plug-in window. An
    // absent size reads smaller than a new processor's first window.
    viewState.editorW = readIntAttribute (root, "editorW", 1000, 600, 16384);
    viewState.editorH = readIntAttribute (root, "editorH", 650, 400, 16384);

    NOCTAVELLE_LOOP_VALUES (NOCTAVELLE_READ_SESSION_VALUE)

    output.outputEnabled.exchange (readBoolAttribute (root, "outputEnabled", true));
    output.midiOutputEnabled.exchange (readBoolAttribute (root, "midiOutputEnabled", true));
    output.internalAudioEnabled.exchange (readBoolAttribute (root, "internalAudioEnabled", true));
    output.mpePitchBendRange.exchange (readIntAttribute (root, "mpePitchBendRange", 48, minBendRange, maxBendRange));

    const int mode = readIntAttribute (root, "midiOutputMode", mpeOutput);
    output.midiOutputMode.exchange ((mode >= 0 && mode < outputModeCount) ? mode : mpeOutput);
    output.monoBendRange.exchange (readIntAttribute (root, "monoBendRange", 12, minBendRange, maxBendRange));

    NOCTAVELLE_TRIGGER_VALUES (NOCTAVELLE_READ_SESSION_VALUE)
}

void NoctavelleAudioProcessor::readBuiltInSynthAttributes (const juce::XmlElement& root)
{
    // The setters clamp octave, semitones, voices and the filter values
    // themselves; the others are kept to the page's knob ranges here. The
    // waveform number is kept as it is: the synthesizer plays an unknown one
    // with its first table.
    auto& s = builtInSynth;
    s.setWaveform (readIntAttribute (root, "bisWave", 1));
    s.setOctave (readIntAttribute (root, "bisOct", 0));
    s.setSemitones (readIntAttribute (root, "bisSemi", 0));
    s.setUnisonVoices (readIntAttribute (root, "bisUnison", 1));
    s.setDetune (readDoubleAttribute (root, "bisDetune", 25.0, 0.0, 100.0));
    s.restoreLevelDb (static_cast<float> (readDoubleAttribute (root, "bisLevel", -6.0, -60.0, 6.0)));
    s.setAttack (readDoubleAttribute (root, "bisAtk", 0.005, 0.0, longestEnvelopeStage));
    s.setHold (readDoubleAttribute (root, "bisHold", 0.0, 0.0, longestEnvelopeStage));
    s.setDecay (readDoubleAttribute (root, "bisDec", 0.1, 0.0, longestEnvelopeStage));
    s.setSustain (readDoubleAttribute (root, "bisSus", 0.7, 0.0, 1.0));
    s.setRelease (readDoubleAttribute (root, "bisRel", 0.05, 0.0, longestEnvelopeStage));
    s.setFilterEnabled (readBoolAttribute (root, "bisFiltOn", false));

    const int type = readIntAttribute (root, "bisFiltType", 1);
    s.setFilterType ((type >= 0 && type < svfFilterTypeCount) ? type : 1);
    s.setCutoff (readDoubleAttribute (root, "bisFiltCut", 20000.0));
    s.setResonance (readDoubleAttribute (root, "bisFiltRes", 0.0));
    s.setDrive (readDoubleAttribute (root, "bisFiltDrv", 0.0));
}
