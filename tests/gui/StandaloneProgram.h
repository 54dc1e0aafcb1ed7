#pragma once

#include <optional>
#include <vector>

#include <sys/types.h>

#include <juce_gui_basics/juce_gui_basics.h>

// The built standalone program, run as a person runs it: a process of its
// own, with a home folder the test prepared (its settings, its user folders),
// on the display the tests share, and the system's VST3 folders empty (see
// whyItCannotRunApart()). Whatever the test's end, the process is gone with
// this.
class StandaloneProgram
{
public:
    explicit StandaloneProgram (const juce::File& home);
    ~StandaloneProgram();

    // Why the program cannot be run here with the system's VST3 folders out
    // of its sight (no mount namespace of the test's own is allowed): the
    // test skips. Empty where it can.
    static juce::String whyItCannotRunApart();

    bool started() const noexcept { return pid > 0; }
    // Its main window on the display once it is shown there, else 0.
    unsigned long mainWindow() const;
    // Whether it holds a file mapped, as a loaded module is.
    bool maps (const juce::String& path) const;
    // How many descriptors (files, sockets, devices) its threads hold: a
    // thread that outlives the others holds them all.
    int descriptorsHeld() const;
    // Its exit status once it ended within `timeoutMs` (a signal that ended
    // it gives minus its number); nothing while it still runs.
    std::optional<int> waitForEnd (int timeoutMs);
    // What it printed.
    juce::String output() const;

private:
    juce::File home;
    pid_t pid = -1;
    std::optional<int> status;
};

// What the display shows, read back from it: where a window lies on the
// screen, and the colours of a small square of the screen, so that a test
// can wait until the program shows what it expects under the pointer.
namespace screen
{
juce::Point<int> originOf (unsigned long window);

struct Patch
{
    std::vector<juce::uint32> pixels;
};
Patch patchAround (juce::Point<int> centre);
bool alike (const Patch& a, const Patch& b);
} // namespace screen
