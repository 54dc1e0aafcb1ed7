// Two layers, one file: see StampGhostLayer.h.
#include "pianoroll/view/StampGhostLayer.h"

#include <algorithm>

#include "editor/Fonts.h"
#include "generators/ChordShapes.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/model/RollStampChord.h"
#include "pianoroll/model/GridSnap.h"
#include "pianoroll/view/RollColours.h"

namespace
{
// Indexed by root % 12. With the octave taken as root / 12 - 1, MIDI note 60 reads as C4.
const char* const pitchClassNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// The chord a stamp would place: root pitch, start beat, and length in beats.
struct Ghost
{
    int root = 60;
    double start = 0.0;
    double length = 4.0;
};

// Before a drag, the ghost follows the pointer: its pitch is the pointer's row, its start is the
// grid-snapped beat (never negative), and its length is the default. During a drag, root and start
// stay where the drag began, and the length runs to the snapped pointer beat.
Ghost ghostAtPointer (const RollPaintContext& context)
{
    const auto& chords = context.model.chords;
    const auto& geometry = context.geometry;
    const auto mouse = chords.mousePosition;
    const auto snapped = snapBeatToGridNonNegative (geometry.xToBeat (mouse.x), geometry.getPixelsPerBeat(),
                                                    context.model.tools.tripletGrid);
    if (! chords.stampDragging)
        return { geometry.yToPitch (mouse.y), snapped, chords.settings.defaultLength };

    auto length = snapped - chords.dragStartBeat;
    // A drag shorter than 0.2 beats, or one pulled left of its start, falls back to the default
    // length.
    if (length < 0.2)
        length = chords.settings.defaultLength;
    return { chords.dragRoot, chords.dragStartBeat, length };
}


void paintTooltip (juce::Graphics& g, const RollPaintContext& context, const Ghost& ghost, juce::Colour accent)
{
    const auto& chords = context.model.chords;
    const auto mouse = chords.mousePosition;
    const juce::String line1 = chords.stampDragging ? "Release to place | drag to set length"
                                                    : "Scroll: Chord | Ctrl+Scroll: Family | Shift+Scroll: Inversion";
    const auto prefix = chordFamilyName (chords.settings.familyIndex) + juce::String (juce::CharPointer_UTF8 (" \xe2\x80\xba "));
    const auto chord = stampChordText (chords, ghost.root, ghost.length);

    const auto small = makeRegularFont (10.0f);
    const auto large = makeRegularFont (13.0f);
    const auto prefixWidth = small.getStringWidthFloat (prefix);
    // The box is as wide as the widest of three texts, plus 16 pixels of padding. The three are
    // the hint line, the prefix and chord in the small font, and the chord alone in the large
    // font.
    const auto w = 16.0f + std::max ({ small.getStringWidthFloat (line1), small.getStringWidthFloat (prefix + chord),
                                       large.getStringWidthFloat (chord) });
    // The box goes right of the pointer and flips to its left when it would pass the view's right
    // edge. It goes above the pointer and moves below when its top would be under y 70.
    auto x = mouse.x + 18.0f;
    if (x + w > (float) context.geometry.getWidth())
        x = mouse.x - w - 8.0f;
    auto y = mouse.y - 46.0f;
    if (y < 70.0f)
        y = mouse.y + 20.0f;

    const juce::Rectangle<float> box (x, y, w, 42.0f);
    g.setColour (juce::Colour (0xee0f172au));
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0x80));
    g.drawRoundedRectangle (box, 5.0f, 0.5f);

    g.setFont (small);
    g.setColour (juce::Colour (0xff94a3b8u));
    g.drawText (line1, juce::Rectangle<float> (x + 4.0f, y + 2.0f, w - 8.0f, 16.0f), juce::Justification::centred, false);
    g.setColour (accent.withAlpha ((juce::uint8) 0x99));
    g.drawText (prefix, juce::Rectangle<float> (x + 7.0f, y + 20.0f, prefixWidth, 18.0f),
                juce::Justification::centredLeft, false);
    g.setFont (large);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xf2));
    g.drawText (chord, juce::Rectangle<float> (x + 7.0f + prefixWidth, y + 19.0f, w - 14.0f - prefixWidth, 18.0f),
                juce::Justification::centredLeft, false);
}
} // namespace

juce::String stampChordText (const RollChords& chords, int root, double length)
{
    juce::String text;
    // Root 61 with length 2 and no inversion gives "C#4 " then the current chord name, then " |
    // 2.00b".
    text << pitchClassNames[root % 12] << juce::String (root / 12 - 1) << " " << chords.currentName();
    if (chords.settings.inversion > 0)
        text << " (" << chordInversionName (chords.settings.inversion) << ")";
    text << " | " << juce::String (length, 2) << "b";
    return text;
}

namespace
{
// The ghost and the tooltip use this same test, so they appear together. It requires the stamp
// tool, a press that is not on existing notes, and a pointer at least 40 pixels from the left and
// 70 from the top.
bool showsGhost (const RollModel& model)
{
    const auto& chords = model.chords;
    return model.tools.currentTool == stampTool && ! chords.pressOnNotes && chords.mousePosition.x >= 40.0f
        && chords.mousePosition.y >= 70.0f;
}
} // namespace

void paintStampGhostLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& model = context.model;
    const auto& chords = model.chords;
    if (! showsGhost (model))
        return;

    // The clip is limited to the note area for this function only; the saved state restores it on
    // return.
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (context.getNoteArea().toNearestInt());

    const auto accent = RollColours (context.theme).accent;
    const auto ghost = ghostAtPointer (context);
    // The fill is stronger while a stamp is being dragged than while it only hovers.
    const auto fillAlpha = (juce::uint8) (chords.stampDragging ? 0x59 : 0x40);
    const auto& geometry = context.geometry;
    for (const auto& stamp : stampChordFor (model, ghost.root, ghost.start, ghost.length))
    {
        // Held chord tones take the theme's accent colour; arpeggio tones and any other kind get
        // fixed colours.
        const auto colour = stamp.kind == StampNoteKind::held ? accent
                          : stamp.kind == StampNoteKind::arpeggio ? juce::Colour (0xff22c55eu)
                                                                  : juce::Colour (0xfff59e0bu);
        // Each rectangle spans the stamp note's beats horizontally and one row at its pitch.
        const juce::Rectangle<float> r (geometry.beatToX (stamp.note.startBeat), geometry.pitchToY (stamp.note.noteNumber),
                                        (float) stamp.note.lengthBeats * geometry.getPixelsPerBeat(),
                                        geometry.getRowHeight());
        g.setColour (colour.withAlpha (fillAlpha));
        g.fillRoundedRectangle (r, 2.0f);
        g.setColour (colour.withAlpha ((juce::uint8) 0x80));
        g.drawRoundedRectangle (r, 2.0f, 1.0f);
    }
}

// Uses the same visibility test and clip as the ghost layer and computes the ghost afresh, so the
// tooltip describes the chord the ghost layer draws from the same model state.
void paintStampTooltipLayer (juce::Graphics& g, const RollPaintContext& context)
{
    if (! showsGhost (context.model))
        return;
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (context.getNoteArea().toNearestInt());
    paintTooltip (g, context, ghostAtPointer (context), RollColours (context.theme).accent);
}
