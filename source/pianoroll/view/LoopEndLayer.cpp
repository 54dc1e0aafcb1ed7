/*
 * Paints the end of the timeline. It takes the end beat from getTimelineEndBeat, which is given
 * the playback state, the note count, the last note's end and any recording in progress. It first
 * dims the time beyond that beat using getTimelineShade. Then it draws a vertical accent line
 * through the note area and a small flag labelled L on the header at the end beat. The loop flag's
 * active state changes only the alpha of the line and the flag.
 */
#include "pianoroll/view/LoopEndLayer.h"

#include <algorithm>

#include "editor/Fonts.h"
#include "pianoroll/model/TimelineEnd.h"
#include "pianoroll/view/RollColours.h"
#include "pianoroll/view/TimelineShade.h"

void paintLoopEndLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto width = (double) context.geometry.getWidth();
    const auto noteHeight = context.getNoteArea().getHeight();
    const auto end = getTimelineEndBeat (context.model.playback, context.notes.size(), context.noteIndex.lastNoteEnd(),
                                         context.live.recordingPlays, context.live.recordEndBeat);
    // The end beat's x is the number of beats past the scroll position times the pixels per beat,
    // plus 40. For example, end 8, scrollX 4 and 20 pixels per beat give 120.
    const auto ex = (end - (double) context.model.view.scrollX) * (double) context.geometry.getPixelsPerBeat() + 40.0;
    const RollColours c (context.theme);
    const auto active = context.model.overlays.loopFlagActive;

    const auto shade = getTimelineShade (context, g);
    if (! shade.area.isEmpty())
    {
        // The grid has darkened the whole pixels it owns; only the rest is blended.
        const juce::Graphics::ScopedSaveState saved (g);
        g.excludeClipRegion (shade.folded);
        g.setColour (juce::Colour (TimelineShade::colour));
        g.fillRect (shade.area);
    }
    // The shade is painted before this test, so the dimmed area still shows when the end line
    // itself is off the visible span.
    if (ex < 40.0 || ex > width)
        return;

    if (noteHeight > 0.0f)
    {
        g.setColour (c.accent.withAlpha (active ? 0.8f : 0.5f));
        g.drawVerticalLine ((int) ex, RollView::headerHeight, RollView::headerHeight + noteHeight);
    }

    // The shift puts the flag's tip, at fx + 6.785, within a tenth of a pixel of ex.
    const auto fx = (float) (ex - 6.72);
    juce::Path flag;
    flag.startNewSubPath (fx + 6.78534f, 63.0f);
    flag.lineTo (fx, 56.77311f);
    flag.lineTo (fx, 49.0f);
    flag.lineTo (fx + 16.0f, 49.0f);
    flag.lineTo (fx + 16.0f, 56.77311f);
    flag.closeSubPath();
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 89));
    // The shadow is the same path shifted by 1 and 1.5 pixels and painted first.
    g.fillPath (flag, juce::AffineTransform::translation (1.0f, 1.5f));
    g.setColour (c.accent.withAlpha (active ? 1.0f : 0.9f));
    g.fillPath (flag);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 76));
    g.strokePath (flag, juce::PathStrokeType (0.7f));
    g.setFont (makeBoldFont (7.0f));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 178));
    g.drawText ("L", (int) (fx + 1.0f), 50, 16, 7, juce::Justification::centred, false);
}
