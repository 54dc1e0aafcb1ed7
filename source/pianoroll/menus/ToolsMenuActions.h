#pragma once

#include "pianoroll/menus/ToolsMenu.h"

class PianoRollEditor;

// Drops the tools menu down from the header's tools button.
void showToolsMenu (PianoRollEditor& roll, const ToolsMenuFacts& facts);
void handleToolsMenuResult (PianoRollEditor& roll, int result);
