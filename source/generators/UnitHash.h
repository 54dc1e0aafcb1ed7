#pragma once

#include <cstdint>

// A 32-bit integer mix read as a value in 0..1, for "random" amounts that must
// come out the same every time from the same note and seed. 0 maps to 0.
double unitHash (std::uint32_t key) noexcept;
