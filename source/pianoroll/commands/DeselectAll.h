#pragma once

struct RollModel;

// Clears both selections, the focus, the loop range and the selection box.
void deselectAll (RollModel& model);
