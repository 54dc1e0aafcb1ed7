#include "pianoroll/input/StampHoverRevoice.h"

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/input/ChordPreviewPlayer.h"

namespace
{
bool previewSounds (const PianoRollEditor& roll)
{
    const auto& preview = roll.model.chordPreview;
    return roll.model.tools.currentTool == stampTool && roll.processor != nullptr && preview.playing
        && ! preview.notes.empty() && preview.root >= 0;
}

void soundAgainAt (PianoRollEditor& roll, int row)
{
    auto& preview = roll.model.chordPreview;
    ChordPreviewPlayer player (roll.processor, preview);
    // The bass and the arpeggio's note sound from the lists too, so this
    // silences them as well.
    player.releaseAll();
    preview.bassNote = preview.bassChannel = -1;
    const auto settings = roll.getChordPreviewSettings();
    const auto chord = ChordPreviewPlayer::chordAt (row, settings, [&roll] (int p) { return roll.snapPitchToScale (p); });
    preview.root = row;
    if (preview.arpRunning)
    {
        // The arpeggio goes on over the new chord: a block sounded here would
        // be left behind by its next step.
        preview.arpRunning = false;
        preview.arpNote = preview.arpChannel = -1;
        player.startHeld (chord, settings, roll.clock->nowMs());
        return;
    }
    player.soundRevoiced (chord);
}
} // namespace

bool revoiceChordPreviewAtPointer (PianoRollEditor& roll, int row)
{
    if (! previewSounds (roll) || row < 0 || row > 127 || row == roll.model.chordPreview.root)
        return false;
    soundAgainAt (roll, row);
    return true;
}

bool revoiceChordPreviewAfterWheel (PianoRollEditor& roll)
{
    if (! previewSounds (roll))
        return false;
    soundAgainAt (roll, roll.yToPitch (roll.model.chords.mousePosition.y));
    return true;
}
