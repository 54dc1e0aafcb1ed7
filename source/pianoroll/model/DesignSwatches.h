#pragma once

#include <array>
#include <cstdint>

// The colours the design panels offer: the eight playhead (and point)
// swatches and the Custom Colors panel's six named colour pairs.
namespace designSwatches
{
inline constexpr std::array<std::uint32_t, 8> playhead { 0xFFFBBF24, 0xFFEF4444, 0xFF22C55E, 0xFF60A5FA,
                                                         0xFFA78BFA, 0xFF67E8F9, 0xFFF472B6, 0xFFF1F5F9 };

struct Preset
{
    const char* name;
    std::uint32_t colourA;
    std::uint32_t colourB;
};

inline constexpr std::array<Preset, 6> presets { { { "Green", 0xFF4ADE80, 0xFF16A34A },
                                                   { "Blue", 0xFF60A5FA, 0xFF1D4ED8 },
                                                   { "Purple", 0xFFA78BFA, 0xFF7C3AED },
                                                   { "Amber", 0xFFFBBF24, 0xFFD97706 },
                                                   { "Red", 0xFFF87171, 0xFFDC2626 },
                                                   { "Cyan", 0xFF67E8F9, 0xFF0891B2 } } };

inline constexpr std::array<const char*, 5> customSlotCaptions { "Background", "Header", "Accent", "Note", "Grid" };

// The point colour a note gets when the user switches it to Custom.
inline constexpr std::uint32_t defaultPointColour = 0xFFFBBF24;
} // namespace designSwatches
