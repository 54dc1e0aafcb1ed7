/*
 * Shows a RollMenuItems list as an asynchronous popup menu tied to the roll. The roll counts its
 * open menus: the count goes up here and back down when the result arrives, just before the
 * caller's handler runs.
 */
#include "pianoroll/menus/RollMenuPopup.h"

#include "pianoroll/PianoRollEditor.h"

void showRollMenu (PianoRollEditor& roll, const RollMenuItems& items,
                   std::function<void (PianoRollEditor&, int)> onResult, juce::Rectangle<int> screenArea,
                   int minimumWidth)
{
    // With no area given, the menu opens over a 1x1 area at the current mouse position.
    if (screenArea.isEmpty())
        screenArea = { juce::Desktop::getMousePosition(), juce::Desktop::getMousePosition().translated (1, 1) };
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&roll)
                             .withTargetScreenArea (screenArea)
                             .withMinimumWidth (minimumWidth)
                             .withDeletionCheck (roll);
    // The count stays raised until the result arrives. That includes a dismissal, which delivers
    // 0.
    ++roll.openMenuCount;
    toPopupMenu (items).showMenuAsync (options, roll.whileAlive ([onResult = std::move (onResult)] (PianoRollEditor& r,
                                                                                                      int result)
    {
        --r.openMenuCount;
        onResult (r, result);
    }));
}
