/*
 * Turns a right press on a note into a menu. `locateNoteMenuTarget` finds where the press falls
 * along the note (its pitch segment and pitch LFO), and `buildNoteContextMenu` picks items from
 * that, the selection, the clipboards and settings. The handler later receives the same context.
 */
#include "pianoroll/menus/NoteContextMenu.h"

#include <algorithm>

#include "pianoroll/RollTypes.h"
#include "pianoroll/commands/GhostNotes.h"
#include "settings/AppSettings.h"
#include "settings/KeyBindings.h"

namespace
{
// A linear search by id; the result is null when no note has that id.
const NoteData* findIn (const std::vector<NoteData>& notes, int id)
{
    const auto it = std::find_if (notes.begin(), notes.end(), [id] (const auto& n) { return n.id == id; });
    return it == notes.end() ? nullptr : &*it;
}

// True when any note whose id is in `ids` has at least one pitch point.
bool anyBends (const std::vector<NoteData>& notes, std::set<int> ids)
{
    return std::any_of (notes.begin(), notes.end(),
                        [&] (const auto& n) { return ids.count (n.id) > 0 && ! n.pitchPoints.empty(); });
}
} // namespace

NoteMenuContext locateNoteMenuTarget (const std::vector<NoteData>& notes, int targetId, float pressX,
                                      const RollGeometry& geometry)
{
    NoteMenuContext c;
    c.noteId = targetId;
    const auto* n = findIn (notes, targetId);
    if (n == nullptr)
        return c;
    // The note's width in pixels; a zero or negative length leaves the press position t at 0.
    const auto width = n->lengthBeats * geometry.getPixelsPerBeat();
    // t is where the press falls along the note, from 0 to 1. For example, a note starting at x
    // 100 that is 200 pixels wide, pressed at x 150, gives t = 0.25.
    const auto t = width > 0.0 ? std::clamp ((pressX - geometry.beatToX (n->startBeat)) / width, 0.0, 1.0) : 0.0;
    const auto& p = n->pitchPoints;
    // With fewer than two pitch points there are no segments, so the first span 0–1 is reported
    // and anchors are flagged as needed.
    if (p.size() < 2)
    {
        c.segmentStart = 0;
        c.segmentEnd = 1;
        c.needsAnchors = true;
    }
    else
    {
        // These defaults span the whole list for when t falls in no segment.
        c.segmentStart = 0;
        c.segmentEnd = (int) p.size() - 1;
        // The first segment containing t wins, so a press exactly on a shared point picks the
        // earlier segment.
        for (size_t i = 0; i + 1 < p.size(); ++i)
            if (p[i].t <= t && t <= p[i + 1].t)
            {
                c.segmentStart = (int) i;
                c.segmentEnd = (int) i + 1;
                break;
            }
    }
    // The first pitch LFO whose span holds t is taken; when none does, `lfoIndex` stays -1.
    for (size_t k = 0; k < n->pitchLfos.size(); ++k)
        if (n->pitchLfos[k].t0 <= t && t <= n->pitchLfos[k].t1)
        {
            c.lfoIndex = (int) k;
            break;
        }
    return c;
}

RollMenuItems buildNoteContextMenu (const NoteMenuContext& context, const RollModel& model,
                                    const std::vector<NoteData>& notes)
{
    using Id = NoteContextMenuId;
    using I = RollMenuItem;
    const auto& selected = model.selection.selectedNotes;
    // At least 1, so a press on a note with an empty selection still counts one note.
    const int n = std::max (1, (int) selected.size());
    const auto* target = findIn (notes, context.noteId);
    const auto& keys = getKeyBindings();
    const auto chopKey = keys.getKeyLabel (KeyBindingAction::chop).toUpperCase();
    const auto unisonKey = keys.getKeyLabel (KeyBindingAction::unison).toUpperCase();
    // The target is added to the selection here, so bends on the pressed note count even when it
    // is not selected.
    auto set = selected;
    set.insert (context.noteId);
    const bool bends = anyBends (notes, set);

    RollMenuItems m;
    // The LFO items come first only when the press landed on a pitch LFO.
    if (context.lfoIndex >= 0)
        m.insert (m.end(), { I::item ("Edit LFO...", Id::editLfo), I::item ("Bake LFO to Points", Id::bakeLfo),
                             I::item ("Delete LFO", Id::deleteLfo), I::line() });
    if (target != nullptr)
        m.insert (m.end(), { I::item ("LFO...  (Ctrl+L)", Id::lfo), I::line() });
    // A note with a chop gets edit, bake and delete; otherwise a single "Chop..." item is shown
    // with the bound key.
    if (target != nullptr && target->hasChop)
        m.insert (m.end(), { I::item ("Edit Chop...", Id::editChop), I::item ("Bake Chop", Id::bakeChop),
                             I::item ("Delete Chop", Id::deleteChop) });
    else
        m.push_back (I::item ("Chop...  (Ctrl+" + chopKey + ")", Id::chop));
    m.push_back (I::line());
    m.push_back (I::item ("Delete " + countOfNotes (n), Id::deleteNotes));
    m.push_back (I::item ("Copy  (Ctrl+C)", Id::copy));
    m.push_back (I::item ("Cut  (Ctrl+X)", Id::cut));
    // The third argument is false when no notes are copied.
    m.push_back (I::item ("Paste  (Ctrl+V)", Id::paste, ! model.clipboards.notes.empty()));
    m.push_back (I::line());
    m.push_back (I::item ("Arpeggiate " + countOfNotes (n), Id::arpeggiate));
    // Tuning is offered only for two or more selected notes.
    if (n >= 2)
        m.push_back (I::item ("Tune " + juce::String (n) + " notes (JI)", Id::tune));
    m.push_back (I::line());
    // The label reflects the selected notes only, not the pressed note.
    m.push_back (I::item ((anyGhosted (notes, selected) ? "Unghost " : "Ghost ") + countOfNotes (n), Id::ghost));
    m.push_back (I::line());
    // Camera Settings' "Right-Click Follow" decides whether the menu offers
    // to follow; a note already followed can always be let go.
    const bool following = model.follow.followMode == followOneNote && model.follow.followNoteId == context.noteId;
    if (following || getAppSettings().getCameraRightClickFollow())
        m.insert (m.end(), { I::item (following ? "Stop Following Note" : "Follow Note", Id::follow), I::line() });
    m.push_back (I::item (n > 1 ? "Change Design (" + juce::String (n) + " notes)..." : juce::String ("Change Design..."),
                          Id::changeDesign));
    if (target != nullptr && target->hasColour)
        m.push_back (I::item ("Reset Color", Id::resetColour));
    m.push_back (I::line());
    m.push_back (I::item ("Simplify Pitch Points  (Ctrl+Q)", Id::simplify));
    m.push_back (I::item ("Set Pitch...", Id::setPitch));
    m.push_back (I::item ("Copy Pitch", Id::copyPitch));
    // A negative pitch clipboard means no pitch has been copied.
    m.push_back (I::item ("Paste Pitch", Id::pastePitch, model.menus.pitchClipboard >= 0.0));
    m.push_back (I::line());
    m.push_back (I::item ("Detuned Unison...  (" + unisonKey + ")", Id::unison));
    m.push_back (I::line());
    // Align is passed `bends`, and Convert appears only when some note in the selection or the
    // target has pitch points.
    m.push_back (I::item ("Align Note-On  (N)", Id::alignNoteOn, bends));
    if (bends)
        m.insert (m.end(), { I::line(), I::item ("Convert to Standard MIDI", Id::convert) });
    return m;
}
