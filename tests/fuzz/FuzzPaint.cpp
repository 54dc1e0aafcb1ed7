// Notes from anywhere, painted: a sketch read from a ".mpe" file, or notes
// whose every field comes straight from the input (times and pitch curves
// that no reader would pass: huge, tiny, negative, not finite), under a view
// the input chooses. The roll must paint them in bounded time and memory,
// without undefined behaviour in its integer conversions.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "FuzzSupport.h"
#include "editor/ThemeManager.h"
#include "files/MpeNotesFile.h"
#include "pianoroll/view/NoteCanvas.h"
#include "pianoroll/view/RollImages.h"
#include "pianoroll/view/RollLayers.h"

namespace
{
constexpr int frameWidth = 480;
constexpr int frameHeight = 360;
constexpr size_t maxRawNotes = 64;

class Bytes
{
public:
    Bytes (const uint8_t* d, size_t n) : data (d), size (n) {}

    template <typename T>
    T take()
    {
        T value {};
        const auto count = std::min (sizeof (T), size - at);
        std::memcpy (&value, data + at, count);
        at += count;
        return value;
    }
    bool empty() const noexcept { return at >= size; }
    const char* rest() const noexcept { return reinterpret_cast<const char*> (data + at); }
    size_t restSize() const noexcept { return size - at; }

private:
    const uint8_t* data;
    size_t size, at = 0;
};

PitchPoint rawPoint (Bytes& in)
{
    PitchPoint p;
    p.t = in.take<double>();
    p.v = in.take<double>();
    if (in.take<uint8_t>() & 1)
    {
        p.hox = in.take<float>();
        p.hoy = in.take<float>();
    }
    return p;
}

std::vector<NoteData> rawNotes (Bytes& in)
{
    std::vector<NoteData> notes;
    while (! in.empty() && notes.size() < maxRawNotes)
    {
        NoteData n;
        n.id = (int) notes.size() + 1;
        n.noteNumber = in.take<uint8_t>() & 0x7f;
        n.startBeat = in.take<double>();
        n.lengthBeats = in.take<double>();
        const auto flags = in.take<uint8_t>();
        n.ghosted = (flags & 1) != 0;
        const auto points = (flags >> 1) & 7;
        for (int k = 0; k < points; ++k)
            n.pitchPoints.push_back (rawPoint (in));
        // A curve's times lie in 0..1 and rise: every curve in the program
        // keeps that order; values are left as they came.
        for (auto& p : n.pitchPoints)
            p.t = std::isfinite (p.t) ? std::clamp (p.t, 0.0, 1.0) : 0.0;
        std::sort (n.pitchPoints.begin(), n.pitchPoints.end(), [] (auto& a, auto& b) { return a.t < b.t; });
        if (flags & 0x10)
        {
            PitchLfo lfo;
            lfo.t0 = in.take<uint8_t>() / 255.0;
            lfo.t1 = std::max (lfo.t0, in.take<uint8_t>() / 255.0);
            n.pitchLfos.push_back (lfo);
        }
        notes.push_back (std::move (n));
    }
    return notes;
}

void applyView (RollModel& model, Bytes& in)
{
    auto& view = model.view;
    view.zoomX = RollView::minZoomX + (float) (in.take<uint8_t>() % 64);
    view.zoomY = RollView::minZoomY + (float) (in.take<uint8_t>() % 8);
    view.scrollX = (float) in.take<uint16_t>() * 0.25f;
    view.scrollY = (float) (in.take<uint8_t>() % 120);
    model.design.cleanUi = (in.take<uint8_t>() & 1) != 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzEnvironment::get();
    Bytes in (data, size);
    const auto raw = (in.take<uint8_t>() & 1) != 0;
    RollModel model;
    applyView (model, in);
    const auto notes = raw ? rawNotes (in) : MpeNotesFile::readText (in.rest(), in.restSize()).notes;

    RollNoteIndex index;
    index.rebuild (notes);
    static RollImages images;
    static const bool loaded = (images.load (juce::Colours::black), true);
    juce::ignoreUnused (loaded);
    if (! notes.empty())
        model.selection.selectedNotes = { notes.front().id };

    juce::Image frame (juce::Image::ARGB, frameWidth, frameHeight, true, juce::SoftwareImageType());
    juce::Graphics g (frame);
    RollPaintedControls controls;
    const RollPaintContext context { model, notes, index, getThemeManager(), images,
                                     RollGeometry (model.view, frameWidth, frameHeight), {} };
    paintRollLayers (g, context, controls);
    return 0;
}
