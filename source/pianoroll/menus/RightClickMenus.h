#pragma once

class PianoRollEditor;

// Opens the menus a right press asked for at once (a ghosted note's, a
// selection's) and those its release completes (a note's, a point's).
void openMenusRequestedByPress (PianoRollEditor& roll);
void openMenusRequestedByRelease (PianoRollEditor& roll);
