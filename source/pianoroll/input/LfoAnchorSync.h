#pragma once

#include "pianoroll/RollEditContext.h"

// Keeps an open pitch LFO dialog in step with the points a drag moves on the
// note it edits.

// True when an LFO dialog is open on this note.
bool isLfoDialogOn (const RollEditContext& context, int noteId) noexcept;

// Hands the dialog its base points as they now are (with the note's handles
// copied in when asked), the curve through them and its two anchors.
void updateLfoDialogBase (RollEditContext& context, int noteId, bool copyHandles);

// After point `index` of the note moved: the anchor it sits on (by index or
// by time) takes its place and the dialog is updated; otherwise nothing.
void matchLfoAnchorToPoint (RollEditContext& context, int noteId, int index);

// Whether point `index` is one of the dialog's anchors (which may pass
// their neighbours when dragged).
bool isLfoDialogAnchor (const RollEditContext& context, int noteId, int index, int pointCount) noexcept;

// After a pitch edit of the note: the dialog follows when it is open on it,
// otherwise the note's own LFOs are rebuilt.
void followPitchEdit (RollEditContext& context, int noteId, bool copyHandles);
