#pragma once

#include <functional>

// Threads started ahead of need, for work a person's action starts on the
// message thread. While one thread's dlopen waits in a page fault (a module
// on a share that stopped answering), it holds the dynamic linker's lock,
// and every new thread waits for that lock as it starts: a message thread
// that started its own worker would freeze with it. Here it only hands the
// work over; a thread of the pool's own starts the next spare, and only it
// waits when the lock is held.
//
// Two pools, each with its spares and its own starter. Work that opens or
// closes a module (a synth's pre-read and scan, a module's release) waits
// for that same lock while another module's load holds it, and a person may
// pick synth after synth meanwhile: it has workers of its own, so that
// however much of it waits, a picked file is still read at once.
//
// The workers are detached and never end before the process: nothing waits
// for one, and none runs in code that is unloaded (the plug-in's module is
// linked to stay loaded). A worker bears the name of its work, as the
// system lists it, from the moment it is handed the work until the work
// has ended and released what it captured.
namespace readyworkers
{
// Starts both pools' spares and the threads that keep them ready, once;
// later calls do nothing. Called where a thread may be started (the
// processor's construction), so that the first piece of work finds one
// waiting.
void prepare();

// Runs `work` on a waiting worker, named `threadName` (at most 15
// characters) as the system lists it. Never starts a thread itself, once
// prepared: work handed over while every worker is busy and no spare could
// be started yet waits in turn for the next.
void run (const char* threadName, std::function<void()> work);

// As run(), on the pool kept for work that opens or closes a module.
void runModuleWork (const char* threadName, std::function<void()> work);
} // namespace readyworkers
