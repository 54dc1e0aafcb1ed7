#pragma once

// Inside a host on Linux, the plug-in's messages run on a thread of the
// framework's plug-in client, made with the plug-in's first instance and
// ended, with the framework's own objects, when the last one went: a host
// adding the plug-in again made them anew, and a new thread waits for the
// dynamic linker's lock as it starts, which another thread's module load
// from a silent share holds. Kept from the first instance on, until the
// host exits or unloads this module, they serve every later one.
namespace pluginmessagethread
{
// Keeps the plug-in client's message thread, and the framework it runs,
// until the process exits or the module is unloaded. Later calls do nothing.
void keepForTheProcess();
} // namespace pluginmessagethread
