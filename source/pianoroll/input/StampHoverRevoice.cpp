#include "pianoroll/input/StampHoverRevoice.h"

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/input/ChordPreviewPlayer.h"

bool revoiceChordPreviewAtPointer (PianoRollEditor& roll, int row)
{
    auto& preview = roll.model.chordPreview;
    if (roll.model.tools.currentTool != stampTool || roll.processor == nullptr || ! preview.playing
        || preview.notes.empty() || preview.root < 0 || row < 0 || row > 127 || row == preview.root)
        return false;

    ChordPreviewPlayer player (roll.processor, preview);
    // The bass sounds from the lists too, so this silences it as well.
    player.releaseAll();
    preview.bassNote = -1;
    const auto chord = ChordPreviewPlayer::chordAt (row, roll.getChordPreviewSettings(),
                                                    [&roll] (int p) { return roll.snapPitchToScale (p); });
    preview.root = row;
    player.soundBlock (chord);
    return true;
}
