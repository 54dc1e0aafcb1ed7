#pragma once

// The version as the program shows and reports it (header, saved state,
// usage report): the product version 0.9.73 with every digit separated.
inline constexpr const char* productVersionText = "0.9.7.3";
