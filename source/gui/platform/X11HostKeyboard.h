#pragma once

#include <mutex>

#include "gui/platform/HostKeyboard.h"

// X11: walks up from the editor's window to the top-level window below the
// root and sends it synthetic key events; reads the key state from the
// server's keymap. Keeps its own display connection, opened on first use.
class X11HostKeyboard : public HostKeyboard
{
public:
    X11HostKeyboard() = default;
    ~X11HostKeyboard() override;

    void postSpaceToHost (juce::Component& editor) override;
    bool isSpaceKeyDown() override;
    bool isKeyDown (int keyCode) override;
    bool isKeyDownInEvents (int keyCode) override;
    int unshiftedKeyCode (int keyCode) override;
    std::vector<BoardKey> keysTyping (int keyCode) override;

    // The posting itself, for a given native window; false without a display.
    bool postSpaceToTopLevelOf (unsigned long window);

private:
    void* openDisplay();
    bool isKeysymDown (unsigned long keysym);

    std::mutex displayMutex;
    void* display = nullptr;
    bool openFailed = false;
};
