/*
 * Starts the built standalone binary as a child process through `unshare` and `sh`, with HOME and
 * the XDG folders pointed into a folder the test gives and its stdout and stderr written to
 * out.log there, then lets a test watch it from outside. Its window is found on the X display by
 * `_NET_WM_PID`, map state and title; its mapped files and descriptors are read from /proc; its
 * end is reaped with waitpid. The pid the constructor sets is what every query uses, and once
 * waitForEnd has recorded a status the destructor kills nothing. The screen functions read
 * root-window pixels back so a test can compare small patches.
 */
#include "gui/StandaloneProgram.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Before the X headers, whose macros clash with the test framework's names.
#include "support/TestEnvironment.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "gui/TestDisplay.h"
#include "gui/WaitFor.h"

// POSIX declares it in no standard header; it is both scanned for variables and handed unchanged
// to the probe's spawn.
extern char** environ;

namespace
{
// Gives -1 when the display has no such atom (True asks not to create it) or the property is not
// one 32-bit cardinal.
long pidOfWindow (Display* d, Window window)
{
    const auto atom = XInternAtom (d, "_NET_WM_PID", True);
    if (atom == None)
        return -1;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty (d, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success
        && data != nullptr && count == 1 && format == 32)
        pid = (long) *reinterpret_cast<unsigned long*> (data);
    // Freed on every path that got data, including a wrong format or count.
    if (data != nullptr)
        XFree (data);
    return pid;
}

// The window's title as the framework writes it (UTF-8 text).
juce::String nameOfWindow (Display* d, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    juce::String text;
    // A length of 256 counts 32-bit units, so at most 1024 bytes of title are read. Any type is
    // accepted and only 8-bit data decoded.
    if (XGetWindowProperty (d, window, XA_WM_NAME, 0, 256, False, AnyPropertyType, &type, &format, &count, &after, &data) == Success
        && data != nullptr && format == 8)
        text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) count);
    if (data != nullptr)
        XFree (data);
    return text;
}

// The program runs in a mount namespace of its own, in which the system's
// VST3 folders that exist are an empty folder of the test's: its scans and
// its synth chooser neither read nor find what the machine has installed.
// Root needs no more; an ordinary user makes the namespace within a user
// namespace of its own, where it is root. The command is `unshare`'s and
// the shell's, which each run the next in the same process.
const char* const hideSystemVst3Folders = R"(empty=$1; shift
for folder in /usr/lib/vst3 /usr/local/lib/vst3; do
    if [ -d "$folder" ]; then mount --bind "$empty" "$folder" || exit 125; fi
done
exec "$@")";

// For a non-root user and "true" the words are: unshare --user --map-root-user --mount sh -c
// <script> sh <empty folder> true. The second "sh" is $0, the folder $1, and the program is what
// `"$@"` holds after the shift.
std::vector<std::string> apartCommand (const std::string& program)
{
    const auto empty = NoctavelleTestEnvironment::getRoot().getChildFile ("empty-system-vst3-folder");
    empty.createDirectory();
    std::vector<std::string> words { "unshare" };
    if (::geteuid() != 0)
        words.insert (words.end(), { "--user", "--map-root-user" });
    words.insert (words.end(), { "--mount", "sh", "-c", hideSystemVst3Folders, "sh", empty.getFullPathName().toStdString(), program });
    return words;
}

// The pointers point into the strings' own buffers: they stay valid only while `words` lives
// unchanged. The closing null ends the list as argv and envp need.
std::vector<char*> pointersTo (std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (auto& w : words)
        pointers.push_back (w.data());
    pointers.push_back (nullptr);
    return pointers;
}
} // namespace

juce::String StandaloneProgram::whyItCannotRunApart()
{
    // A function-local static, so the probe runs once per process and later calls return its
    // answer.
    static const juce::String why = [] {
        // `true` through the very wrapper the program uses: success means both the namespace and
        // the bind mounts worked.
        auto words = apartCommand ("true");
        auto argv = pointersTo (words);
        pid_t child = -1;
        int status = 0;
        // The short-circuit calls waitpid only for a child that was spawned.
        if (::posix_spawnp (&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0
            || ::waitpid (child, &status, 0) != child)
            return juce::String ("unshare could not be started");
        // Any nonzero end counts, the script's 125 on a failed mount among them.
        if (! WIFEXITED (status) || WEXITSTATUS (status) != 0)
            return juce::String ("the system allows no mount namespace of the test's own (unshare --mount"
                                 + juce::String (::geteuid() != 0 ? " --user" : "") + " failed), where the program "
                                 "would find no VST3 installed on this machine");
        return juce::String();
    }();
    return why;
}

StandaloneProgram::StandaloneProgram (const juce::File& homeFolder) : home (homeFolder)
{
    const juce::StringArray overrides {
        "HOME=" + home.getFullPathName(),
        "XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName(),
        "XDG_CACHE_HOME=" + home.getChildFile (".cache").getFullPathName(),
        "XDG_DATA_HOME=" + home.getChildFile (".local/share").getFullPathName(),
    };
    std::vector<std::string> words;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        // The name keeps its '=', so "HOME=" matches the HOME override but not a variable such as
        // HOMEBREW.
        const auto name = juce::String (*variable).upToFirstOccurrenceOf ("=", true, false);
        bool overridden = false;
        for (const auto& o : overrides)
            overridden = overridden || o.startsWith (name);
        if (! overridden)
            words.emplace_back (*variable);
    }
    // Appended after the copy, so each overridden variable appears once, with the test's value.
    for (const auto& o : overrides)
        words.emplace_back (o.toStdString());
    auto env = pointersTo (words);

    auto command = apartCommand (NOCTAVELLE_STANDALONE_BINARY);
    auto argv = pointersTo (command);
    const auto log = home.getChildFile ("out.log").getFullPathName().toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // Truncated at each start, so output() shows this run only.
    posix_spawn_file_actions_addopen (&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // After the open: stderr becomes a copy of the log's descriptor, so both streams share one
    // file.
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);
    // `unshare` is looked up on PATH. On failure pid stays -1: started() is false and the queries
    // return early.
    if (::posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy (&actions);
}

StandaloneProgram::~StandaloneProgram()
{
    // Nothing to do for a process never started or already reaped; the waitpid after the kill
    // reaps it.
    if (pid <= 0 || status.has_value())
        return;
    ::kill (pid, SIGKILL);
    ::waitpid (pid, nullptr, 0);
}

unsigned long StandaloneProgram::mainWindow() const
{
    auto* d = testDisplay();
    if (d == nullptr || pid <= 0)
        return 0;
    // A top-level window can vanish between XQueryTree and the property reads; the error that
    // follows goes to ignoreXErrors instead of the previous handler.
    auto* previous = XSetErrorHandler (ignoreXErrors);
    Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned int count = 0;
    // Only direct children of the root window are examined.
    if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) != 0)
        for (unsigned int i = 0; i < count && found == 0; ++i)
        {
            XWindowAttributes attributes {};
            if (pidOfWindow (d, children[i]) == (long) pid && XGetWindowAttributes (d, children[i], &attributes) != 0
                && attributes.map_state == IsViewable && nameOfWindow (d, children[i]) == "Noctavelle")
                found = children[i];
        }
    if (children != nullptr)
        XFree (children);
    // Flushes the queued requests while ignoreXErrors is still installed, so their errors reach it
    // and not the previous handler.
    XSync (d, False);
    XSetErrorHandler (previous);
    return found;
}

bool StandaloneProgram::maps (const juce::String& path) const
{
    // A plain substring test on the text of /proc/<pid>/maps; for a process that is gone the file
    // reads as empty and the answer is false.
    return juce::File ("/proc/" + juce::String ((int) pid) + "/maps").loadFileAsString().contains (path);
}

int StandaloneProgram::descriptorsHeld() const
{
    // The program's own list is read by any thread of it that is left: its
    // first thread, once ended, lists none.
    const auto entries = [] (const std::string& path, auto&& each) {
        // A folder that cannot be opened adds nothing.
        if (auto* folder = ::opendir (path.c_str()))
        {
            while (const auto* entry = ::readdir (folder))
                if (entry->d_name[0] != '.')
                    each (std::string (entry->d_name));
            ::closedir (folder);
        }
    };
    const auto tasks = "/proc/" + std::to_string (pid) + "/task/";
    // The largest count, not the sum: threads share one descriptor table, so three threads each
    // listing 40 give 40, not 120. A process that is gone gives 0.
    int most = 0;
    entries (tasks, [&] (const std::string& task) {
        int count = 0;
        entries (tasks + task + "/fd", [&count] (const std::string&) { ++count; });
        most = std::max (most, count);
    });
    return most;
}

std::optional<int> StandaloneProgram::waitForEnd (int timeoutMs)
{
    // Gives the recorded status again, or nothing for a process never started.
    if (status.has_value() || pid <= 0)
        return status;
    const auto ended = [this] {
        int raw = 0;
        // WNOHANG makes each poll return at once; waitFor repeats it until it holds or the time is
        // up.
        if (::waitpid (pid, &raw, WNOHANG) != pid)
            return false;
        // Recorded because a reaped pid cannot be waited for again. An exit with 3 gives 3, an end
        // by SIGKILL gives -9.
        status = WIFEXITED (raw) ? WEXITSTATUS (raw) : -WTERMSIG (raw);
        return true;
    };
    waitFor (ended, timeoutMs);
    return status;
}

juce::String StandaloneProgram::output() const
{
    return home.getChildFile ("out.log").loadFileAsString();
}

namespace screen
{
// The window's top-left corner in root coordinates; (0, 0) when there is no display or no window.
juce::Point<int> originOf (unsigned long window)
{
    auto* d = testDisplay();
    int x = 0, y = 0;
    Window child = 0;
    if (d != nullptr && window != 0)
        XTranslateCoordinates (d, (Window) window, DefaultRootWindow (d), 0, 0, &x, &y, &child);
    return { x, y };
}

Patch patchAround (juce::Point<int> centre)
{
    // A 12-by-12 square whose top-left lies 6 pixels up and left of the centre, so the centre is
    // pixel (6, 6) of it.
    constexpr int half = 6;
    Patch patch;
    auto* d = testDisplay();
    if (d == nullptr)
        return patch;
    // Drawing requests sent earlier reach the server before the image is read.
    XSync (d, False);
    auto* image = XGetImage (d, DefaultRootWindow (d), centre.x - half, centre.y - half, 2 * half, 2 * half, AllPlanes, ZPixmap);
    // A failed read gives an empty patch.
    if (image == nullptr)
        return patch;
    // Row by row: 144 values for the 12-by-12 square.
    for (int y = 0; y < 2 * half; ++y)
        for (int x = 0; x < 2 * half; ++x)
            patch.pixels.push_back ((juce::uint32) XGetPixel (image, x, y));
    XDestroyImage (image);
    return patch;
}

// Alike within a little: a font's edge may fall a shade apart.
bool alike (const Patch& a, const Patch& b)
{
    // Empty patches are never alike, so two failed reads do not match.
    if (a.pixels.empty() || a.pixels.size() != b.pixels.size())
        return false;
    long difference = 0;
    // Only the low three bytes of each pixel are compared.
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : { 0, 8, 16 })
            difference += std::abs ((int) ((a.pixels[i] >> shift) & 0xff) - (int) ((b.pixels[i] >> shift) & 0xff));
    // An average of 6 per channel: 144 pixels allow 2592 in all, so one pixel off by 255 in each
    // channel (765) still passes.
    return difference <= (long) a.pixels.size() * 3 * 6;
}
} // namespace screen
