#pragma once

#include <functional>
#include <memory>

#include <juce_core/juce_core.h>

#include "platform/OutsideReads.h"

// A VST3 module brought into memory on a worker before the framework
// creates its instance on the message thread. Opening a module reads its
// file: on a share that stopped answering that read takes as long as the
// share is silent, and a module a file server has lent out may not be
// opened for tens of seconds. The worker reads the whole file first (where
// it holds no lock of the dynamic linker's), then opens the module and
// touches every page of it, so that the framework's own open, which finds
// it loaded by its path, reads nothing.
struct PreloadedModule
{
    // Keeps the module loaded until the framework has opened it itself.
    std::shared_ptr<void> hold;
    // Why it must not be loaded now; empty when it may.
    juce::String refusal;
};

// Preloads for one host, each on a worker of its own. Only the latest one
// is answered: a newer preload, cancel() or this going drops the answer of
// any still under way and tells its worker to stop, without waiting for it;
// what a dropped worker holds (the module) goes when the worker lets go.
// Message thread only.
class ModulePreloads
{
public:
    using Then = std::function<void (PreloadedModule)>;
    // Runs on the worker once the module is in memory, while it is held, and
    // only when it may be loaded and nothing asked the worker to stop.
    using WhileHeld = std::function<void (const OutsideReads::Stop&)>;

    // Preloads the module of the VST3 bundle at `bundlePath`, then calls
    // `then` on the message thread.
    void preload (const juce::String& bundlePath, Then then, WhileHeld whileHeld = {});
    // Drops the answer of the preload under way, if any.
    void cancel() { reads.cancel(); }

private:
    // Module work never takes the workers picked files are read on: a
    // module's open waits while another module's load holds the loader.
    OutsideReads reads { "Synth module", readyworkers::runModuleWork };
};

// The module file the framework opens for a VST3 bundle on this machine.
juce::File moduleFileOfBundle (const juce::String& bundlePath);

// The preload's work, on the worker: what `then` is given.
PreloadedModule preloadModule (const juce::String& bundlePath, const OutsideReads::Stop& stop);
