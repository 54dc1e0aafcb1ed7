#include "support/PrivateNetwork.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace
{
// Only the presence of this variable matters to isInside, not its value.
constexpr const char* insideVariable = "NOCTAVELLE_PRIVATE_NETWORK";

// Everything the child needs, made before the fork: after it, only system
// calls (the parent has other threads, whose locks the child inherits held).
struct Plan
{
    std::string resolvConf, nsswitchConf;
    // Set only when the host has /etc/nsswitch.conf, because a bind mount needs an existing
    // target.
    bool replaceNsswitch = false;
    // Maps such as "0 1000 1" for effective uid 1000: id 0 inside is that id outside, for a range
    // of one.
    std::string uidMap, gidMap;
    std::string program;
    // These own the strings; argv and envp point into them, each ending with the null pointer
    // execve needs.
    std::vector<std::string> arguments, environment;
    std::vector<char*> argv, envp;
};

// Builds its message by hand and calls only write and _exit, so it can run in the forked child; it
// exits with 127.
[[noreturn]] void fail (int pipe, const char* step)
{
    // The step and the error number, written without the library's help.
    char text[64] = {};
    size_t length = 0;
    // Capping the step at 40 characters leaves room for the 15-character prefix and up to 7 digits
    // within 64 bytes.
    for (const char* c = step; *c != 0 && length < 40; ++c)
        text[length++] = *c;
    const char* prefix = " failed, errno ";
    for (const char* c = prefix; *c != 0; ++c)
        text[length++] = *c;
    char digits[8];
    int count = 0;
    // Digits come out lowest first, so errno 13 gives '3' then '1', and the loop below writes them
    // back as "13"; the count == 0 test still yields "0" for errno 0.
    for (auto number = errno; count == 0 || (number > 0 && count < 7); number /= 10)
        digits[count++] = (char) ('0' + number % 10);
    while (count > 0)
        text[length++] = digits[--count];
    [[maybe_unused]] const auto ignored = ::write (pipe, text, length);
    ::_exit (127);
}

bool writeFile (const char* path, const std::string& text)
{
    const int fd = ::open (path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const auto written = ::write (fd, text.data(), text.size());
    ::close (fd);
    return written == (ssize_t) text.size();
}

void enterUserNamespace (const Plan& plan, int pipe)
{
    // Creating the user namespace together with the others makes the caller root inside it, so the
    // mounts and ioctls that follow are allowed.
    if (::unshare (CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) != 0)
        fail (pipe, "unshare");
    // The kernel requires setgroups to be denied before an unprivileged process writes gid_map.
    if (! writeFile ("/proc/self/setgroups", "deny") || ! writeFile ("/proc/self/uid_map", plan.uidMap)
        || ! writeFile ("/proc/self/gid_map", plan.gidMap))
        fail (pipe, "user map");
}

void bringLoopbackUp (int pipe)
{
    const int fd = ::socket (AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request {};
    std::memcpy (request.ifr_name, "lo", 3);
    if (fd < 0 || ::ioctl (fd, SIOCGIFFLAGS, &request) != 0)
        fail (pipe, "loopback");
    request.ifr_flags = (short) (request.ifr_flags | IFF_UP);
    if (::ioctl (fd, SIOCSIFFLAGS, &request) != 0)
        fail (pipe, "loopback up");
    ::close (fd);
}

[[noreturn]] void enterAndRun (const Plan& plan, int pipe)
{
    // Root makes the namespaces directly; anyone else through one of users.
    if (::geteuid() != 0 || ::unshare (CLONE_NEWNS | CLONE_NEWNET) != 0)
        enterUserNamespace (plan, pipe);
    // Recursively private mounts keep the bind mounts below inside this namespace instead of
    // propagating to the host.
    if (::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        fail (pipe, "private mounts");
    if (::mount (plan.resolvConf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
        fail (pipe, "resolv.conf");
    if (plan.replaceNsswitch && ::mount (plan.nsswitchConf.c_str(), "/etc/nsswitch.conf", nullptr, MS_BIND, nullptr) != 0)
        fail (pipe, "nsswitch.conf");
    bringLoopbackUp (pipe);
    ::execve (plan.program.c_str(), plan.argv.data(), plan.envp.data());
    // Reached only if execve failed.
    fail (pipe, "exec");
}

// Runs in the parent before the fork, so every allocation happens there.
Plan makePlan (const juce::File& folder)
{
    Plan plan;
    // A query waits 30 s for an answer that never comes.
    const auto resolv = folder.getChildFile ("resolv.conf");
    resolv.replaceWithText ("nameserver 127.0.0.1\noptions timeout:30 attempts:1\n");
    const auto nsswitch = folder.getChildFile ("nsswitch.conf");
    nsswitch.replaceWithText ("passwd: files\ngroup: files\nshadow: files\nhosts: dns\n");
    plan.resolvConf = resolv.getFullPathName().toStdString();
    plan.nsswitchConf = nsswitch.getFullPathName().toStdString();
    plan.replaceNsswitch = juce::File ("/etc/nsswitch.conf").existsAsFile();
    plan.uidMap = "0 " + std::to_string (::geteuid()) + " 1";
    plan.gidMap = "0 " + std::to_string (::getegid()) + " 1";

    // The resolved path of the running binary, so the child execs the same program.
    plan.program = juce::File ("/proc/self/exe").getLinkedTarget().getFullPathName().toStdString();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Restricts the rerun to this one test, for example "--gtest_filter=Suite.Name".
    plan.arguments = { plan.program, std::string ("--gtest_filter=") + test->test_suite_name() + "." + test->name() };
    for (char** variable = environ; *variable != nullptr; ++variable)
        plan.environment.emplace_back (*variable);
    plan.environment.push_back (std::string (insideVariable) + "=1");
    for (auto& a : plan.arguments)
        plan.argv.push_back (a.data());
    plan.argv.push_back (nullptr);
    for (auto& e : plan.environment)
        plan.envp.push_back (e.data());
    plan.envp.push_back (nullptr);
    return plan;
}

int waitForExit (pid_t child, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    int status = 0;
    // A return of 0 from WNOHANG means the child still runs; it is checked every 20 ms.
    while (::waitpid (child, &status, WNOHANG) == 0)
    {
        // On timeout the child is killed and reaped, so no zombie remains.
        if (juce::Time::getMillisecondCounter() > end)
        {
            ::kill (child, SIGKILL);
            ::waitpid (child, &status, 0);
            ADD_FAILURE() << "the run inside the private network took longer than " << timeoutMs << " ms";
            return -1;
        }
        juce::Thread::sleep (20);
    }
    // A signal death reports 128 plus its number, for example 137 for SIGKILL, which keeps it
    // distinct from 0.
    return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
}
} // namespace

bool PrivateNetwork::isInside()
{
    return std::getenv (insideVariable) != nullptr;
}

PrivateNetwork::Outcome PrivateNetwork::runCurrentTestInside (int timeoutMs)
{
    const auto folder = juce::File::createTempFile ("private-network");
    folder.createDirectory();
    const auto plan = makePlan (folder);

    int report[2];
    if (::pipe2 (report, O_CLOEXEC) != 0)
        return { false, "no pipe" };
    const auto child = ::fork();
    if (child == 0)
        enterAndRun (plan, report[1]);
    ::close (report[1]);
    if (child < 0)
    {
        ::close (report[0]);
        return { false, "no fork" };
    }

    // The pipe closes without a word when the run starts.
    char why[256] {};
    // Blocks until the child writes a failure or execs; the last byte stays zero for juce::String.
    const auto got = ::read (report[0], why, sizeof (why) - 1);
    ::close (report[0]);
    const auto code = waitForExit (child, timeoutMs);
    // Removed only after the child has ended, because its bind mounts use these files.
    folder.deleteRecursively();
    // A message means the namespaces could not be made, which is reported as "not made" rather
    // than as a test failure.
    if (got > 0)
        return { false, juce::String (why) };
    return { true, {}, code };
}

SilentNameServer::SilentNameServer()
{
    // If socket or bind fails, fd ends as -1, no reader thread starts and isListening() returns
    // false.
    fd = ::socket (AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons (53);
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    if (fd >= 0 && ::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
    {
        ::close (fd);
        fd = -1;
    }
    if (fd < 0)
        return;
    // Drains each query and sets queried, a manual-reset event, so once one query arrives every
    // later waitForQuery returns true.
    reader = std::thread ([this] {
        char query[512];
        while (! stopping.load())
        {
            pollfd waiting { fd, POLLIN, 0 };
            if (::poll (&waiting, 1, 50) == 1 && ::recv (fd, query, sizeof (query), 0) > 0)
                queried.signal();
        }
    });
}

SilentNameServer::~SilentNameServer()
{
    // The reader notices stopping within one 50 ms poll; the socket is closed only after the join,
    // once the thread is done with it.
    stopping.store (true);
    if (reader.joinable())
        reader.join();
    if (fd >= 0)
        ::close (fd);
}
