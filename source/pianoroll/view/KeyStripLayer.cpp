/*
 * Paints the piano-key column at the left of the roll, one key per visible row, with row 0 holding
 * pitch 127. Each key gets a black or white base, then up to four translucent highlights stacked
 * in a fixed order: pointer, preview and computer-keyboard pitches, notes under the playhead, keys
 * of the auditioned chord, and keys the built-in instrument holds. The notes under the playhead
 * are gathered once per paint through the note index, so each row only scans that short list.
 * Names are drawn on every C, or on every row once rows are tall enough, and are tinted by the
 * scale highlight when it is on.
 */
#include "pianoroll/view/KeyStripLayer.h"

#include <algorithm>

#include "editor/Fonts.h"
#include "pianoroll/model/PitchNames.h"
#include "pianoroll/model/ScaleTable.h"
#include "pianoroll/view/RollColours.h"
#include "pianoroll/view/VisibleSpan.h"

namespace
{
// The sounding list holds indices into the context's notes; this is a linear scan of that list.
bool soundsAtPlayhead (const RollPaintContext& context, int pitch, const std::vector<int>& sounding)
{
    return std::any_of (sounding.begin(), sounding.end(),
                        [&] (int i) { return context.notes[(size_t) i].noteNumber == pitch; });
}

// A note the computer keyboard holds, whichever instrument sounds it.
bool heldOnComputerKeyboard (const RollPaintContext& context, int pitch)
{
    const auto& keys = context.model.keyboardMidi;
    // Matches the second element of each held pair against the pitch; nothing counts as held while
    // the computer keyboard is off.
    return keys.enabled
        && std::any_of (keys.heldComputerKeys.begin(), keys.heldComputerKeys.end(),
                        [pitch] (const auto& held) { return held.second == pitch; });
}

// Paints the key's whole width in the body colour and then a 3 px edge strip from x 37 to x 40.
void light (juce::Graphics& g, float top, float rh, juce::Colour body, juce::Colour edge)
{
    g.setColour (body);
    g.fillRect (0.0f, top, RollView::keyStripWidth, rh);
    g.setColour (edge);
    g.fillRect (37.0f, top, 3.0f, rh);
}
} // namespace

void paintKeyStripLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const VisibleSpan s (context);
    const RollColours c (context.theme);
    const auto& overlays = context.model.overlays;
    const auto& scale = context.model.scaleHighlight;
    // The keys of the Stamp chord being auditioned.
    const auto& chordKeys = context.model.chordPreview.notes;

    // The notes under the playhead, found once through the index.
    std::vector<int> sounding;
    // When not playing, the list stays empty and the per-row playhead check is skipped as well.
    if (context.live.playing)
    {
        const auto beat = context.live.playheadBeat;
        // The index returns candidates near the playhead at any pitch. The filter keeps only notes
        // that are not ghosted and whose half-open span holds the beat: a note at beat 4 with
        // length 1 sounds at 4.0 but not at 5.0.
        sounding = context.noteIndex.notesNear (beat, beat, RollNoteIndex::anyPitchLow, RollNoteIndex::anyPitchHigh);
        sounding.erase (std::remove_if (sounding.begin(), sounding.end(),
                                        [&] (int i)
                                        {
                                            const auto& n = context.notes[(size_t) i];
                                            return n.ghosted || ! (n.startBeat <= beat && beat < n.startBeat + n.lengthBeats);
                                        }),
                        sounding.end());
    }

    for (int row = s.firstRow; row <= s.lastRow; ++row)
    {
        // Rows that the visible span reports as hidden are skipped even inside the first-to-last
        // range.
        if (! s.isRowVisible (row))
            continue;
        const auto p = 127 - row;
        // Clamping to the header height starts a partly scrolled-off top row below the header.
        const auto top = std::max (s.rowY (row), RollView::headerHeight);

        g.setColour (isBlackKey (p) ? c.background.darker (0.35f) : c.background.brighter (0.12f));
        g.fillRect (0.0f, top, RollView::keyStripWidth, s.rh);

        // Highlights paint in this order, so a key lit by several sources shows their blend, with
        // later ones on top.
        if (p == overlays.keyStripNote || p == overlays.previewNote || p == overlays.previewPitch
            || heldOnComputerKeyboard (context, p))
            light (g, top, s.rh, c.accent.withAlpha ((juce::uint8) 0x73), c.accent.withAlpha ((juce::uint8) 0xb2));
        if (context.live.playing && soundsAtPlayhead (context, p, sounding))
            light (g, top, s.rh, c.accent.withAlpha ((juce::uint8) 0x59), c.accent.withAlpha ((juce::uint8) 0x99));
        if (std::find (chordKeys.begin(), chordKeys.end(), p) != chordKeys.end())
            light (g, top, s.rh, c.accent.withAlpha ((juce::uint8) 0x66), c.accent.withAlpha ((juce::uint8) 0xa6));
        if (context.live.builtInHeldKeys[(size_t) p])
            light (g, top, s.rh, juce::Colour (0x8022d3eeu), juce::Colour (0xcc22d3eeu));

        // Every C is labelled; every row is labelled once rows reach 14 px. The font is one pixel
        // smaller than the row, capped at 10.
        if (p % 12 == 0 || s.rh >= 14.0f)
        {
            auto colour = juce::Colour (0xffb0bec5u);
            // With the scale highlight on, in-scale names take the accent and the others turn
            // faint; with it off, all names share one grey.
            if (scale.on)
                colour = isPitchInScale (p, scale) ? c.accent : juce::Colour (0x33b0bec5u);
            g.setColour (colour);
            g.setFont (makeBoldFont (std::min (s.rh - 1.0f, 10.0f)));
            g.drawText (noteNameWithOctave (p), 2, (int) top, 36, (int) s.rh, juce::Justification::centred, true);
        }
    }

    // The divider at the strip's right edge is drawn only when there is area below the header.
    if (s.height > RollView::headerHeight)
    {
        g.setColour (c.gridLight());
        g.drawVerticalLine ((int) RollView::keyStripWidth, RollView::headerHeight, s.height);
    }
}
