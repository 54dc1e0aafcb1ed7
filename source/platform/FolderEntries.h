#pragma once

#include <functional>
#include <string_view>

#include <juce_core/juce_core.h>

// Calls `onEntry (name, type)` for each entry of `folder` but "." and "..",
// hidden ones included, with the name's bytes as they lie on disk (which
// need not be UTF-8) and the entry's type from the listing (a `DT_` value of
// <dirent.h>, DT_UNKNOWN where the file system gives none). A folder that
// cannot be opened lists nothing.
void forEachFolderEntry (const juce::File& folder, const std::function<void (std::string_view, unsigned char)>& onEntry);
