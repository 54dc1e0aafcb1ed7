/*
 * Builds the right-click menu for the selected pitch points. pointLfoSpan decides whether the
 * selection is a run of points on one note. Its result both gates the "Add LFO..." item here and
 * gives the span that the handler passes to the dialog.
 */
#include "pianoroll/menus/PointContextMenu.h"

PointLfoSpan pointLfoSpan (const std::set<PointRef>& selectedPoints)
{
    // A single point, or none, can't span anything. Both cases give the default span, whose note
    // id is -1.
    if (selectedPoints.size() < 2)
        return {};
    const auto noteId = selectedPoints.begin()->noteId;
    for (const auto& p : selectedPoints)
        if (p.noteId != noteId)
            return {};
    // A shared negative note id also counts as no span.
    if (noteId < 0)
        return {};
    // The first and last indices are taken from the set's own ordering, as its begin and
    // reverse-begin elements.
    return { noteId, selectedPoints.begin()->index, selectedPoints.rbegin()->index };
}

RollMenuItems buildPointContextMenu (const std::set<PointRef>& selectedPoints, double pitchClipboard)
{
    using Id = PointContextMenuId;
    using I = RollMenuItem;
    const auto n = (int) selectedPoints.size();
    RollMenuItems m {
        I::item (n < 2 ? juce::String ("Delete Point") : "Delete " + juce::String (n) + " Points", Id::deletePoints),
        I::line(),
        I::item ("Set Pitch...", Id::setPitch),
        I::item ("Copy Pitch", Id::copyPitch),
        I::item ("Paste Pitch", Id::pastePitch, pitchClipboard >= 0.0),
        I::item ("Tune Points...", Id::tunePoints),
    };
    if (pointLfoSpan (selectedPoints).noteId >= 0)
        m.push_back (I::item ("Add LFO...", Id::addLfo));
    return m;
}
