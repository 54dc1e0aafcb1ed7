#pragma once

#include <string_view>

#include <juce_core/juce_core.h>

#include "engine/OutsideText.h"

// Calls `onLine` with each line of `text` as UTF-8 bytes, lines ended by
// LF, CR LF or CR as `juce::StringArray::addLines` splits them, in one pass
// and without a string per line, so that a file of nothing but line breaks
// or separators costs its length and no more.
template <typename OnLine>
void forEachLine (const juce::String& text, OnLine&& onLine)
{
    const std::string_view all (text.toRawUTF8(), text.getNumBytesAsUTF8());
    size_t start = 0;
    while (start < all.size())
    {
        auto end = all.find_first_of ("\r\n", start);
        if (end == std::string_view::npos)
            end = all.size();
        onLine (all.substr (start, end - start));
        start = end + 1;
        if (end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n')
            ++start;
    }
}

inline juce::String utf8String (std::string_view bytes)
{
    return textFromOutside (bytes);
}
