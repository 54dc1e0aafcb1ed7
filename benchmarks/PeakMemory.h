#pragma once

#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Memory figures of work that reads outside files: the work runs once in a
// child process, so what the benchmark did before does not count and a
// refused file's memory is given back with the child.
namespace peakMemory
{
inline long statusKb (const char* field)
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    const std::string prefix = std::string (field) + ":";
    while (std::getline (status, line))
        if (line.rfind (prefix, 0) == 0)
            return std::stol (line.substr (prefix.size()));
    return -1;
}

// How far a child's resident memory peaks above where it started while it
// does the work once, in MB: the peak is reset in the child first, so what
// the benchmark did before does not count.
inline double peakRiseMb (const std::function<void()>& work)
{
    malloc_trim (0);
    int ends[2];
    if (pipe (ends) != 0)
        return -1.0;
    const auto child = fork();
    if (child == 0)
    {
        std::ofstream ("/proc/self/clear_refs") << "5";
        const auto before = statusKb ("VmRSS");
        work();
        const double mb = (double) (statusKb ("VmHWM") - before) / 1024.0;
        [[maybe_unused]] const auto written = write (ends[1], &mb, sizeof mb);
        _exit (0);
    }
    double mb = -1.0;
    [[maybe_unused]] const auto got = read (ends[0], &mb, sizeof mb);
    waitpid (child, nullptr, 0);
    close (ends[0]);
    close (ends[1]);
    return mb;
}
} // namespace peakMemory
