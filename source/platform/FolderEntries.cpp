/*
 * Opens the folder with opendir, passes each entry that readdir returns, except "." and "..", to
 * the callback, and lets the unique_ptr's deleter close the directory on every way out, a throwing
 * callback included.
 */
#include "platform/FolderEntries.h"

#include <dirent.h>
#include <memory>

void forEachFolderEntry (const juce::File& folder, const std::function<void (std::string_view, unsigned char)>& onEntry)
{
    struct CloseDir
    {
        void operator() (DIR* d) const { ::closedir (d); }
    };
    const std::unique_ptr<DIR, CloseDir> dir (::opendir (folder.getFullPathName().toRawUTF8()));
    if (dir == nullptr)
        return;
    while (const auto* entry = ::readdir (dir.get()))
    {
        const std::string_view bytes (entry->d_name);
        if (bytes != "." && bytes != "..")
            onEntry (bytes, entry->d_type);
    }
}
