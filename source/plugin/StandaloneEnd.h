#pragma once

// The standalone program's end, once everything it keeps is written.
//
// While another thread's module load waits on a share that stopped
// answering (in a page fault, or in the open of the module's file), it
// holds the dynamic linker's lock; the rest of the end waits for that
// lock, for as long as the share is silent: a hosted synth's teardown, the
// audio devices' libraries and the hosted modules unloaded, the process's
// exit. So at each step of the end, once
// what the person keeps is on disk, the program looks whether the loader
// answers; if it does not within a moment, the process ends there, skipping
// only teardown, which keeps nothing of the person's. Ending, it lets go of
// every descriptor first (the display, the audio device, the clip port): a
// thread held in a share's request may keep the process a while, but off
// the screen and holding nothing.
namespace standaloneend
{
// True while the standalone program's application ends: its event loop was
// told to stop (its window closed, or the system asked it to quit). False
// inside a host, where no standalone application runs, and while the
// processor is deleted and made again (Options > "Reset to default state").
bool isEnding();

// Ends the process here, with the application's return value, when the
// program is ending and the loader does not answer within a moment. The
// first call of the end also arms the last look, made before the
// framework's own objects go at its shutdown, which also releases the
// hosted instances a scan kept from being released (or ends the process
// when that scan still holds the format): none outlives its module. Once a
// hosted module was loaded, the process never runs exit(), whose module
// destructors may read a silent share: it ends there too.
void endHereIfTheLoaderIsHeld();
} // namespace standaloneend
