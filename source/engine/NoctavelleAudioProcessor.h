/*
 * Declares the program's JUCE AudioProcessor: a stereo output with no inputs that both takes and
 * produces MIDI, supports MPE and reports no tail. It has a single program whose selection and
 * renaming are ignored, always offers an editor, and saves and restores state through
 * getStateInformation and setStateInformation.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The program's one audio processor, shared by the standalone program and the
// VST3 bundle. It declares the identity, buses and MIDI abilities hosts see.
class NoctavelleAudioProcessor : public juce::AudioProcessor
{
public:
    NoctavelleAudioProcessor();
    ~NoctavelleAudioProcessor() override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override;
    // MIDI in, MIDI out and MPE support are all declared, so hosts route MPE data both ways, while
    // the audio output keeps it from presenting as a MIDI effect.
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool supportsMPE() const override { return true; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    // One program at index 0; setting or renaming it has no effect.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoctavelleAudioProcessor)
};
