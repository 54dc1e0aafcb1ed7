/*
 * Defines the counter and replaces the C library's getaddrinfo for the whole binary, counting each
 * call before forwarding it to the next definition.
 */
#include "gui/NameLookups.h"

#include <dlfcn.h>
#include <netdb.h>

std::atomic<int> NameLookups::count { 0 };

extern "C" int getaddrinfo (const char* node, const char* service, const addrinfo* hints, addrinfo** result)
{
    using Resolver = int (*) (const char*, const char*, const addrinfo*, addrinfo**);
    static const auto system = reinterpret_cast<Resolver> (::dlsym (RTLD_NEXT, "getaddrinfo"));
    ++NameLookups::count;
    return system (node, service, hints, result);
}
