#include "hosting/ModulePreloads.h"

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <link.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "platform/ReadyWorkers.h"
#include "platform/RegularFile.h"

namespace
{
// Reads the file to its end and forgets the bytes: what it leaves behind is
// the system's cache of the file, which the module's open then reads from.
bool readThrough (juce::InputStream& stream)
{
    std::vector<char> chunk ((size_t) 1 << 20);
    while (! stream.isExhausted())
        if (stream.read (chunk.data(), (int) chunk.size()) <= 0)
            break;
    return stream.isExhausted();
}

struct Span
{
    const volatile char* start;
    size_t length;
};

// The readable spans of the loaded module `handle` that come from its file
// (past them lie zeroed pages, which touching would only fill), found under
// the dynamic linker's list lock, which the pages' reads must not be made
// under.
std::vector<Span> readableSpans (void* handle)
{
    struct Search
    {
        const link_map* module = nullptr;
        std::vector<Span> spans;
    } search;
    if (::dlinfo (handle, RTLD_DI_LINKMAP, &search.module) != 0 || search.module == nullptr)
        return {};

    ::dl_iterate_phdr (
        [] (dl_phdr_info* info, size_t, void* data) {
            auto& s = *static_cast<Search*> (data);
            if (info->dlpi_addr != s.module->l_addr || info->dlpi_name == nullptr
                || std::strcmp (info->dlpi_name, s.module->l_name) != 0)
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i)
            {
                const auto& segment = info->dlpi_phdr[i];
                if (segment.p_type == PT_LOAD && (segment.p_flags & PF_R) != 0)
                    s.spans.push_back ({ reinterpret_cast<const volatile char*> (info->dlpi_addr + segment.p_vaddr),
                                         (size_t) segment.p_filesz });
            }
            return 1;
        },
        &search);
    return std::move (search.spans);
}

// Brings every page of the module into memory here, on the worker, rather
// than at its first call on the message thread. It reads the mapped image
// byte by byte, padding between a sanitized module's globals and data its
// own threads write included: the reads are not the program's use of that
// memory, so the sanitizers are told to look away.
__attribute__ ((no_sanitize ("address", "thread"))) void touchEveryPage (void* handle)
{
    const auto page = (size_t) ::sysconf (_SC_PAGESIZE);
    for (const auto& span : readableSpans (handle))
        for (size_t offset = 0; offset < span.length; offset += page)
            (void) span.start[offset];
}

// The module's own initialisers run in the open and its finalisers in the
// close, where the thread sanitizer's suppressions name them: it keeps the
// accesses of a module the loader unmapped, and takes those of the next
// mapping at the same addresses to race with them.
[[gnu::noinline]] void* openPreloadedModule (const juce::File& file)
{
    return ::dlopen (file.getFullPathName().toRawUTF8(), RTLD_LOCAL | RTLD_NOW);
}

[[gnu::noinline]] void closePreloadedModule (void* handle)
{
    ::dlclose (handle);
}
} // namespace

juce::File moduleFileOfBundle (const juce::String& bundlePath)
{
    struct utsname machine {};
    const juce::String arch = ::uname (&machine) == 0 ? juce::String (machine.machine) : juce::String();
    const juce::File bundle (bundlePath);
    return bundle.getChildFile ("Contents").getChildFile (arch + "-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

PreloadedModule preloadModule (const juce::String& bundlePath, const OutsideReads::Stop& stop)
{
    if (! juce::File::isAbsolutePath (bundlePath))
        return {};
    const auto file = moduleFileOfBundle (bundlePath);
    // Anything else the framework's own open refuses, with its own message.
    const OpenedRegularFile opened (file, std::numeric_limits<size_t>::max(), OpenedRegularFile::WhenLent::refuse, stop);
    if (opened.wasLent())
        return { nullptr, "\"" + juce::File (bundlePath).getFileName() + "\" cannot be loaded: " + lentFileReason() };
    if (! opened.isOpen())
        return {};
    if (auto stream = opened.createInputStream(); stream == nullptr || ! readThrough (*stream) || stop())
        return {};

    // The framework opens the module by this very path, with these flags:
    // its open then finds it loaded and reads nothing.
    void* handle = openPreloadedModule (file);
    if (handle == nullptr)
        return {};
    touchEveryPage (handle);
    // Let go of wherever the hold goes last, the message thread included:
    // dlclose waits for the loader's lock that another module's load holds.
    return { std::shared_ptr<void> (handle, [] (void* h) { readyworkers::runModuleWork ("Module release", [h] { closePreloadedModule (h); }); }), {} };
}

void ModulePreloads::preload (const juce::String& bundlePath, Then then, WhileHeld whileHeld)
{
    reads.read<PreloadedModule> (
        [bundlePath, whileHeld = std::move (whileHeld)] (const OutsideReads::Stop& stop) {
            auto module = preloadModule (bundlePath, stop);
            if (whileHeld && module.refusal.isEmpty() && ! stop())
                whileHeld (stop);
            return module;
        },
        std::move (then));
}
