#pragma once

#include <optional>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/PitchPoint.h"

// The LFO dialog's two kinds of user file, both one JSON object: a waveform
// (".nvwav", only the shape curve) and a preset (".nvlfop", the shape with the
// cycles and the depth in semitones). Files come from anywhere, so what is
// read is screened before any of it reaches a dialog.
struct LfoPresetData
{
    double cycles = 0.0;
    double depth = 0.0;
    std::vector<PitchPoint> shape;
};

constexpr size_t maxLfoFilePoints = 4096;
constexpr size_t maxLfoFileBytes = 4 * 1024 * 1024;

// Points fit to show in a canvas of the range minV..maxV: non-finite ones are
// dropped, t is clamped to 0..1 and v to the range, handles that are not
// finite become 0; sorted by t and cut to maxLfoFilePoints.
std::vector<PitchPoint> screenCurvePoints (std::vector<PitchPoint> points, double minV, double maxV);

// The files' texts: multi-line JSON with CR LF line ends.
juce::String waveformFileText (const std::vector<PitchPoint>& shape);
juce::String lfoPresetFileText (const LfoPresetData& preset);

// Writes through a temporary file that then replaces the target (through a
// link, the file it names), so a failed write leaves an existing file as it
// was and sets `why`, when given, to its reason. A name that does not end in
// the kind's own extension (in any case) gets it added (`withExtensionAdded`).
bool writeWaveformFile (juce::File target, const std::vector<PitchPoint>& shape, juce::String* why = nullptr);
bool writeLfoPresetFile (juce::File target, const LfoPresetData& preset, juce::String* why = nullptr);

// Empty when the file is missing, too large, not safe JSON, not the expected
// object, or holds no point; the points are screened for a -1..1 canvas.
std::optional<std::vector<PitchPoint>> readWaveformFile (const juce::File& file);
// A preset without points keeps an empty shape (the dialog keeps its own).
std::optional<LfoPresetData> readLfoPresetFile (const juce::File& file);

// "LFO Presets" in "Noctavelle" in the user's documents, created when missing;
// an empty File when there is no documents folder (never a folder relative to
// the working folder).
juce::File lfoPresetFolder();
// The same below any root, for tests and for the dialog's injected folder.
juce::File lfoPresetFolderIn (const juce::File& documents);
