#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keys and pointer buttons pressed on the display through XTest, as a person
// presses them: the windowing system turns them into the events the program
// reads (its own key codes, wheel steps, modifiers), delivered to the window
// that holds the focus or lies under the pointer.
class DisplayInput
{
public:
    DisplayInput();
    ~DisplayInput();

    bool isAvailable() const noexcept { return display != nullptr; }

    // A key by the character it writes unshifted ('z', ',', '2', '+' is
    // '=' with Shift); Shift is a key of its own.
    void pressKey (char key);
    void releaseKey (char key);
    void pressShift();
    void releaseShift();
    // A key by its place on the board, as the keymap names it ("AE02" is
    // the second key of the digit row), whatever the layout has it type;
    // false when the keymap has no such key.
    bool pressKeyAt (const char* place);
    void releaseKeyAt (const char* place);
    // Several keys let go at the same moment, read by the program together.
    void releaseKeys (std::initializer_list<char> keys);

    // The display's pointer in screen coordinates; a press and release of a
    // button (4 and 5 the vertical wheel, 6 and 7 the horizontal tilt).
    void movePointer (juce::Point<int> screen);
    void clickButton (int button);

    // A window's edge dragged to a new size: the display resizes the
    // window as its window manager would, and the program learns of it the
    // way it learns of a person's drag.
    void resizeWindow (juce::ComponentPeer& window, juce::Point<int> size);

    // Lets the program read what was sent so far.
    void settle (int ms = 40);

private:
    void sendKey (unsigned long keysym, bool down, bool thenSettle = true);
    bool sendKeycode (unsigned int keycode, bool down, bool thenSettle);

    void* display = nullptr;
};
