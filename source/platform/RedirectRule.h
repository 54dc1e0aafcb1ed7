#pragma once

#include <string>

// Whether a service request follows a redirect from `from` to `to`: only to
// an http or https address, and never from https down to http, where anyone
// on the way would read the path and query, and after a 307 or 308 the body
// sent again (the usage report). The case of the scheme does not matter.
bool mayFollowRedirect (const std::string& from, const std::string& to);
