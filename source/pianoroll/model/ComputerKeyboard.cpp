#include "pianoroll/model/ComputerKeyboard.h"

namespace
{
struct KeyOffset
{
    char key;
    int offset;
};

// The rows overlap by five keys (',' and Q are both the next octave's C).
constexpr KeyOffset keyOffsets[] {
    { 'Z', 0 }, { 'S', 1 }, { 'X', 2 }, { 'D', 3 }, { 'C', 4 }, { 'V', 5 }, { 'G', 6 }, { 'B', 7 }, { 'H', 8 },
    { 'N', 9 }, { 'J', 10 }, { 'M', 11 }, { ',', 12 }, { 'L', 13 }, { '.', 14 }, { ';', 15 }, { '/', 16 },
    { 'Q', 12 }, { '2', 13 }, { 'W', 14 }, { '3', 15 }, { 'E', 16 }, { 'R', 17 }, { '5', 18 }, { 'T', 19 },
    { '6', 20 }, { 'Y', 21 }, { '7', 22 }, { 'U', 23 }, { 'I', 24 }, { '9', 25 }, { 'O', 26 }, { '0', 27 },
    { 'P', 28 },
};
} // namespace

int computerKeyboardKeyCode (int keyCode) noexcept
{
    // The display names an unshifted letter by its lower-case character.
    return keyCode >= 'a' && keyCode <= 'z' ? keyCode - 'a' + 'A' : keyCode;
}

int computerKeyToNote (int keyCode, int keyboardOctave) noexcept
{
    keyCode = computerKeyboardKeyCode (keyCode);
    if (keyCode < ',' || keyCode > 'Z')
        return -1;

    for (const auto& entry : keyOffsets)
        if (entry.key == keyCode)
            return keyboardOctave * 12 + entry.offset;
    return -1;
}
