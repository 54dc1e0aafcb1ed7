#pragma once

struct RollEditContext;

// Which note and span of its points the pitch LFO dialog opens on.
struct QuickLfoTarget
{
    int noteId = -1;
    int firstIndex = 0;
    int secondIndex = 0;
};

// Readies the first selected note (the focus note joins the selection when
// nothing is selected) for the pitch LFO: a note with fewer than two pitch
// points gets flat end points so that there is a span; the span is the two
// selected points of the note when exactly two are selected, else the whole
// curve. noteId -1 when there is no note; the caller refreshes its copy.
QuickLfoTarget prepareQuickLfoTarget (RollEditContext& context);
