#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

// Hides a dialog, takes it off its parent and deletes it on a later turn of
// the message loop: the caller may be one of the dialog's own button
// handlers, which must not return into a deleted object.
template <typename Dialog>
void detachAndDeleteLater (juce::Component& parent, std::unique_ptr<Dialog>& dialog)
{
    if (dialog == nullptr)
        return;
    dialog->setVisible (false);
    parent.removeChildComponent (dialog.get());
    std::shared_ptr<Dialog> last (dialog.release());
    juce::MessageManager::callAsync ([last] {});
}
