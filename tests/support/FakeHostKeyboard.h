#pragma once

#include <memory>

#include "gui/platform/HostKeyboard.h"

// Stands in for the platform's keyboard while installed: the test says
// whether Space is held and counts the Spaces posted to the host.
class FakeHostKeyboard : public HostKeyboard
{
public:
    void postSpaceToHost (juce::Component&) override { ++spacesPosted; }
    bool isSpaceKeyDown() override { return spaceDown; }

    bool spaceDown = false;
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
