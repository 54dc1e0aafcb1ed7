#pragma once

#include <atomic>
#include <functional>

#include <juce_audio_processors/juce_audio_processors.h>

// One of the 128 generic parameters a DAW automates. It can be mapped onto a
// parameter of the hosted instrument (or of the built-in synthesizer) and then
// forwards every value it receives; the name the DAW sees follows the mapping.
class MappableParameter : public juce::AudioParameterFloat
{
public:
    explicit MappableParameter (int index);
    ~MappableParameter() override;

    juce::String getName (int maximumStringLength) const override;

    bool isMapped() const noexcept { return mappedIndex.load() >= 0; }
    void setMapping (int targetIndex, const juce::String& targetName);
    void clearMapping();
    juce::String getMappedName() const;

    // Sets and announces a restored value without forwarding it, so that
    // loading a state does not drive the hosted instrument. Forwarding is
    // suppressed by a flag rather than by swapping the callback, which the
    // DAW's automation may be calling at the same moment.
    void setValueWithoutForwarding (float newValue);

    // Called with (index, value) on every value change, on whatever thread
    // the change comes from (often the audio thread); it must not block.
    std::function<void (int, float)> onValueChanged;

    const int index;
    // -1: unmapped; read by the forwarding while the message thread remaps.
    std::atomic<int> mappedIndex { -1 };

protected:
    void valueChanged (float newValue) override;

private:
    juce::String defaultName() const;

    // The names are replaced on the message thread and read by the DAW's name
    // queries, which may come from another thread.
    mutable juce::SpinLock nameLock;
    juce::String mappedName;
    juce::String displayName;
    std::atomic<bool> forwardingSuppressed { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappableParameter)
};
