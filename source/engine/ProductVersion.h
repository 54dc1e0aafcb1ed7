#pragma once

#include "NoctavelleVersion.h"

// The version as the program shows and reports it (header, saved state,
// usage report): the product version with every digit separated. Both texts
// come from the project's version in CMakeLists.txt.
inline constexpr const char* productVersionText = NOCTAVELLE_VERSION_DISPLAY_TEXT;

// The version hosts read from the plug-in.
inline constexpr const char* productPluginVersionText = NOCTAVELLE_VERSION_TEXT;
