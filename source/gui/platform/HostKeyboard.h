#pragma once

#include <memory>
#include <vector>

namespace juce { class Component; }

// The keyboard as the host window sees it: lets the editor start or stop the
// host's transport with a Space key of its own, and read whether a key is
// physically held, even while another window has the focus. The framework
// reports a key's release without saying which key went up, so the roll asks
// here about each key it still sounds.
class HostKeyboard
{
public:
    virtual ~HostKeyboard() = default;

    // Sends a Space press and release to the top-level window holding
    // `editor`. Does nothing in the standalone program, which is its own host.
    virtual void postSpaceToHost (juce::Component& editor) = 0;
    virtual bool isSpaceKeyDown() = 0;
    // A key by the framework's key code (characters as upper-case letters).
    virtual bool isKeyDown (int keyCode) = 0;
    // The same key as the window's key events read so far leave it. They
    // lag behind the keyboard while the window is busy: a key let go a
    // moment ago may still be down in them, with its repeats queued ahead
    // of its release.
    virtual bool isKeyDownInEvents (int keyCode) = 0;
    // The framework names a key pressed with Shift by the character it types
    // then ('@' for the 2 key on many layouts). This is the character the
    // same key types without Shift, or `keyCode` itself when no key types it.
    virtual int unshiftedKeyCode (int keyCode) = 0;

    // A key on the board by the platform's own number for it (X11: its key
    // code), which stays the same whatever character the key types under
    // the modifiers held at the moment.
    struct BoardKey
    {
        int number = 0;
        bool down = false;
    };
    // Every key that types `keyCode` in the layout in force, with or without
    // a modifier, and whether each is held now; empty when the platform
    // cannot tell.
    virtual std::vector<BoardKey> keysTyping (int keyCode) = 0;
};

// The keyboard in force for this process.
HostKeyboard& getHostKeyboard();

// Installs a keyboard for the whole process (tests); nullptr restores the
// platform's own.
void setHostKeyboardOverride (std::shared_ptr<HostKeyboard> keyboard);
