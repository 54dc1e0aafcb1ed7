#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "gui/DesktopMouse.h"
#include "gui/WaitFor.h"
#include "support/ManualRollClock.h"

// The editor a host gets from the processor's createEditor, on the desktop,
// with the mouse driven through its window. The roll's clock (the one the
// program installs by default) is swapped for one the test moves, while the
// editor's own timer keeps ticking for real.
struct CreatedEditorRig
{
    CreatedEditorRig()
    {
        getAppSettings().showModeOnboarding = false;
        previousMode = getAppSettings().getRightClickMode();
        created.reset (processor.createEditor());
        editor = dynamic_cast<NoctavelleAudioProcessorEditor*> (created.get());
        jassert (editor != nullptr);
        editor->setSize (1200, 800);
        mouse = std::make_unique<DesktopMouse> (*editor);
        roll().model.panels.quickStartOpen = false;
        roll().clock = &clock;
    }

    ~CreatedEditorRig()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        mouse.reset();
        created.reset();
        getAppSettings().setRightClickMode (previousMode);
    }

    PianoRollEditor& roll() { return editor->pianoRoll; }

    int addNote (int pitch, double start, double length)
    {
        const auto id = processor.noteStore.createNote (pitch, start, length);
        roll().refreshFromStore();
        return id;
    }

    // A point of the roll in the editor's (the window's) coordinates.
    juce::Point<float> fromRoll (float x, float y) { return editor->getLocalPoint (&roll(), juce::Point<float> (x, y)); }
    // The middle of the row of `pitch` at `beat`, in the editor's coordinates.
    juce::Point<float> at (double beat, int pitch)
    {
        auto& r = roll();
        return fromRoll (r.beatToX (beat), r.pitchToY (pitch) + r.getRowHeight() / 2.0f);
    }

    // A press at `from`, a drag through `to` in four steps, a release there.
    void drag (juce::Point<float> from, juce::Point<float> to, bool rightButton)
    {
        mouse->press (from.x, from.y, rightButton);
        for (int step = 1; step <= 4; ++step)
        {
            const auto p = from + (to - from) * ((float) step / 4.0f);
            mouse->move (p.x, p.y);
        }
        mouse->release (to.x, to.y);
    }

    NoctavelleAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> created;
    NoctavelleAudioProcessorEditor* editor = nullptr;
    std::unique_ptr<DesktopMouse> mouse;
    ManualRollClock clock;
    int previousMode = 0;
};

// The framework's popup menus on the desktop (their windows are named "menu").
inline int openPopupMenus()
{
    auto& desktop = juce::Desktop::getInstance();
    int count = 0;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            ++count;
    return count;
}
