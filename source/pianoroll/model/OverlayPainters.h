#pragma once

// Whether the roll has a painter for each of its full-size overlays. One
// without a painter shows nothing, so it does not open: open, it would take
// the keys, the wheel and the corner buttons of a roll that looks untouched,
// and keep the roll's timer repainting everything for an animation nobody
// sees. The flags turn true together with the painters.
namespace overlayPainters
{
constexpr bool help = true;
constexpr bool quickStart = true;
} // namespace overlayPainters
