#pragma once

// The notes' rasteriser fills four samples or pixels at a time with SSE2
// where the compiler targets it, and one at a time otherwise; both must give
// the same pixels. NOCTAVELLE_PORTABLE_RASTER turns the four-lane paths off,
// so that the tests build and run the one-at-a-time paths here as well.
#if defined(__SSE2__) && ! defined(NOCTAVELLE_PORTABLE_RASTER)
 #define NOCTAVELLE_RASTER_SSE2 1
#else
 #define NOCTAVELLE_RASTER_SSE2 0
#endif
