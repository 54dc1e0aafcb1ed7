#include "plugin/PluginMessageThread.h"

// The plug-in client's message thread starts the framework's X window
// system, as the VST3 wrapper that includes it does.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>
#endif

namespace pluginmessagethread
{
void keepForTheProcess()
{
#if JUCE_LINUX || JUCE_BSD
    // A function's static, not a leak: it is made with the first instance,
    // after every static of this module, so its end runs first when the
    // host exits or unloads the module. That stops the message thread and
    // the framework's timer while what they use is still there.
    struct Kept
    {
        juce::ScopedJuceInitialiser_GUI framework;
        juce::SharedResourcePointer<juce::MessageThread> messageThread;
    };
    [[maybe_unused]] static const Kept kept;
#endif
}
} // namespace pluginmessagethread
