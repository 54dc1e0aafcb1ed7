#include "hosting/Vst3FormatLock.h"

namespace
{
// Never destroyed: the standalone program's end keeps it locked until the
// process is gone, while a scan's loader may still wait for it.
std::recursive_mutex& formatMutex()
{
    static auto& mutex = *new std::recursive_mutex();
    return mutex;
}
} // namespace

Vst3FormatLock::Vst3FormatLock() : lock (formatMutex()) {}

Vst3FormatLock::Vst3FormatLock (TryTag) : lock (formatMutex(), std::try_to_lock) {}

Vst3FormatLock::~Vst3FormatLock() = default;
