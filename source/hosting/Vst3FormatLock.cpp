#include "hosting/Vst3FormatLock.h"

namespace
{
std::recursive_mutex& formatMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}
} // namespace

Vst3FormatLock::Vst3FormatLock() : lock (formatMutex()) {}

Vst3FormatLock::Vst3FormatLock (TryTag) : lock (formatMutex(), std::try_to_lock) {}

Vst3FormatLock::~Vst3FormatLock() = default;
