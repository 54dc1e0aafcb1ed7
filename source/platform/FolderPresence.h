#pragma once

#include <string>
#include <vector>

// Whether paths held as bytes (which need not be UTF-8) name a folder on
// disk now.
//
// A path on a share that stopped answering holds whoever asks about it in
// the kernel for as long as the share likes, so the question is put to a
// worker, and the caller waits at most `waitMs` for the answers: a path not
// answered by then is `unknown`, as is one the system could not tell about
// (no permission to look, an I/O error).
enum class FolderPresence
{
    folder,
    none,    // nothing there, or something that is no folder; a relative path
    unknown
};

std::vector<FolderPresence> folderPresence (const std::vector<std::string>& paths, int waitMs);
