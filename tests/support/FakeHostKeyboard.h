#pragma once

#include <memory>
#include <set>

#include "gui/platform/HostKeyboard.h"

// Stands in for the platform's keyboard while installed: the test says
// whether Space and which other keys are held, and counts the Spaces posted
// to the host.
class FakeHostKeyboard : public HostKeyboard
{
public:
    void postSpaceToHost (juce::Component&) override { ++spacesPosted; }
    bool isSpaceKeyDown() override { return spaceDown; }
    bool isKeyDown (int keyCode) override { return keysDown.count (keyCode) > 0; }
    // Its events never lag behind.
    bool isKeyDownInEvents (int keyCode) override { return isKeyDown (keyCode); }
    int unshiftedKeyCode (int keyCode) override { return keyCode; }
    // Keys are known by what they type only.
    std::vector<BoardKey> keysTyping (int) override { return {}; }

    bool spaceDown = false;
    std::set<int> keysDown;
    int spacesPosted = 0;
};

// Installs a fake keyboard for one scope.
class ScopedFakeHostKeyboard
{
public:
    ScopedFakeHostKeyboard() { setHostKeyboardOverride (keyboard); }
    ~ScopedFakeHostKeyboard() { setHostKeyboardOverride (nullptr); }

    FakeHostKeyboard* operator->() const { return keyboard.get(); }

private:
    std::shared_ptr<FakeHostKeyboard> keyboard = std::make_shared<FakeHostKeyboard>();
};
