#pragma once

// Inside a host on Linux, the plug-in's messages run on a thread of the
// framework's plug-in client, made with the plug-in's first instance and
// ended, with the framework's own objects, when the last one went: a host
// adding the plug-in again made them anew, and a new thread waits for the
// dynamic linker's lock as it starts, which another thread's module load
// from a silent share holds. Kept from the first instance on, for the
// process's life (as the hosted modules are), they serve every later one.
namespace pluginmessagethread
{
// Keeps the plug-in client's message thread, and the framework it runs, for
// the rest of the process. Later calls do nothing.
void keepForTheProcess();
} // namespace pluginmessagethread
