#pragma once

#include <functional>

// Asked now and then while a picture is decoded: true ends the decode with
// no picture, so a read nobody waits for any more lets its thread go soon.
// Empty: the decode runs to its end.
using ImageStop = std::function<bool()>;

inline bool isStopped (const ImageStop& stop) { return stop && stop(); }

// The refusal of a decode that was stopped; nobody is shown it.
inline constexpr const char* stoppedImageText = "The read was stopped.";
