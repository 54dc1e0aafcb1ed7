#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/ScopeAnalysis.h"

class RollProcessor;

// Value of Oscilloscope::triggerMode.
enum ScopeTriggerMode : int
{
    scopeAuto = 0,  // locks to the pitch detected in the audio itself
    scopeMidi = 1,  // locks to the frequency of a note of the sketch
    scopeSnap = 2,  // shows a musical length of time
    scopeFree = 3   // shows a fixed 4096 samples
};

// The small floating window over the piano roll that shows the program's own
// output as a waveform, held still by a trigger, with a frequency and a level
// readout. It copies the processor's output ring each time it paints; the
// audio thread fills that ring only while the window is open.
//
// The roll opens and closes it and answers its three callbacks. Everything
// here runs on the message thread; the timer runs only while it is open.
class Oscilloscope : public juce::Component,
                     private juce::Timer
{
public:
    static constexpr int tickMs = 33;
    static constexpr std::uint32_t traceCycle[8] { 0xFF4ADE80, 0xFF38BDF8, 0xFFF472B6, 0xFFFBBF24,
                                                   0xFFA78BFA, 0xFFEF4444, 0xFF22D3EE, 0xFFFFFFFF };

    explicit Oscilloscope (RollProcessor& processor);
    ~Oscilloscope() override;

    // The roll's callbacks: close, the sounding frequency of a note by id at
    // the playhead (0 when none), and the note LEARN should take (-1, -1: none).
    std::function<void()> onClose;
    std::function<float (int noteId)> noteFrequency;
    std::function<std::pair<int, int>()> noteToFollow;

    void setTargetFrequency (float hz) noexcept { targetFrequency = hz; }
    void setTargetNoteId (int id) noexcept { targetNoteId = id; }
    int getNoteSourceMode() const noexcept { return triggerMode; }

    void startRunning() { startTimer (tickMs); }
    void stopRunning() { stopTimer(); }
    bool isRunning() const { return isTimerRunning(); }

    // The readouts as painted: the status on the left, the level on the right.
    juce::String getStatusText() const;
    juce::String getLevelText() const;
    juce::String getLearnText() const;
    juce::Colour getTraceColour() const;
    // The stretch of the ring the last paint showed.
    ScopeWindow getWindow() const noexcept { return window; }

    //==== State (message thread) ==================================================
    int triggerMode = scopeAuto;
    float targetFrequency = 0.0f;
    float liveFrequency = 0.0f;
    int targetNoteId = -1;
    int targetPitch = -1;
    bool learning = false;
    double tempoBpm = 120.0;
    double scopeSampleRate = 44100.0;
    int snapIndex = 2;
    std::uint32_t traceColour = 0;
    bool customTrace = false;
    float detectedFrequency = 0.0f;
    float smoothedFrequency = 0.0f;

    //==== Component ===============================================================
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // Hit rectangles, from the window's size.
    juce::Rectangle<float> modeButton (int mode) const;
    juce::Rectangle<float> snapButton (int index) const;
    juce::Rectangle<float> learnButton() const;
    juce::Rectangle<float> swatch() const;
    juce::Rectangle<float> closeCross() const;

    // Takes a new copy of the ring and works out the window the frame shows.
    void analyse();

private:
    void timerCallback() override;
    void takeLearnedNote();
    void cycleTraceColour();
    bool pressControl (juce::Point<float> at);
    float lockFrequency() const noexcept;

    juce::Rectangle<float> plotArea() const;
    void paintFrame (juce::Graphics&) const;
    void paintButtons (juce::Graphics&) const;
    void paintGrid (juce::Graphics&, juce::Rectangle<float> plot) const;
    void paintTrace (juce::Graphics&, juce::Rectangle<float> plot);
    void fillEnvelope (juce::Graphics&, float left, float halfWidth, juce::Colour colour);
    void paintReadouts (juce::Graphics&, juce::Rectangle<float> plot) const;

    RollProcessor& processor;
    // The copy lives on the heap: 64 KiB is no component member's size.
    std::unique_ptr<ScopeSnapshot> snapshot = std::make_unique<ScopeSnapshot>();
    ScopePitchDetector detector;
    std::vector<float> triggerFilter;
    ScopeWindow window;
    juce::Path trace;
    std::vector<float> highs, lows; // the trace's envelope, one entry a column

    bool dragging = false;
    juce::Point<int> dragAnchor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Oscilloscope)
};
