#pragma once

#include "engine/NoteMerge.h"

class PianoRollEditor;

// The roll's join settings as the merge reads them.
JoinSettings joinSettingsOf (const PianoRollEditor& roll);
