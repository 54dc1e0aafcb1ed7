/*
 * Writes just the three highlight fields; no other setting changes and nothing can fail.
 */
#include "pianoroll/commands/ScaleHighlightCommand.h"

void applyScaleHighlight (ScaleHighlight& highlight, bool enabled, int root, int scaleIndex) noexcept
{
    highlight.on = enabled;
    highlight.root = root;
    highlight.scaleIndex = scaleIndex;
}
