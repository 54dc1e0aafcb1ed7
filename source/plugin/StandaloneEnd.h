#pragma once

// The standalone program's end, once everything it keeps is written.
//
// While another thread's module load waits in a page fault (a synth on a
// share that stopped answering), it holds the dynamic linker's lock; the
// framework's last unloading of hosted modules and the process's exit both
// wait for that lock, for as long as the share is silent. So, after the
// window, the state, the settings and the framework's other objects of the
// application are gone, the program looks whether the loader answers; if
// it does not within a moment, the process ends there, skipping only the
// unloading of libraries and modules, which keep nothing of the person's.
namespace standaloneend
{
// Called as the standalone program's processor goes; does nothing inside a
// host or where no standalone application runs.
void endWithoutWaitingForAHeldLoad();
} // namespace standaloneend
