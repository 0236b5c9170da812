#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/services/HttpPost.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zyn::impl {

class ConfinedFolderPosix;

// The evidence of a run that did not end cleanly, sent as one asynchronous multipart post to
// the framework setting "CrashHandling/AutoURL{os}": the files of the previous run's log
// folder, then those of the active player's data folder (see ForEachCrashFile), as the parts
// "dataFile1", "dataFile2", ... each announcing the file's name without its folder, which
// would tell the user's name.
class CrashDataSender : public RefCounter {
public:
    // No file of evidence is sent above this size, nor all of them together above the total.
    static constexpr std::uint64_t c_MaxFileBytes = 4 * 1024 * 1024;
    static constexpr std::uint64_t c_MaxTotalBytes = 16 * 1024 * 1024;

    // Reads every file now. A folder that cannot be listed, or a file that cannot be read,
    // ends that folder's parts; the failed file's number stays unused.
    CrashDataSender();

    std::string GetUrl() const { return m_Post.GetUrl(); }
    // One step of the post: false while it runs, true once the server answered exactly
    // "SUCCESS". Any other answer throws "Server error: " followed by it.
    bool Perform();
    // The transfer has begun and has neither ended nor failed.
    bool IsInProgress() const { return m_Post.IsFormAttached() && !m_Failed; }

    // The folder held open, the name and the size of a file to send.
    using FileAction = std::function<void(const ConfinedFolderPosix &, const std::string &, std::uint64_t)>;
    // Calls the action for every regular file of the previous run's log folder, then of the
    // active player's data folder, in listing order. Only what lies inside the data home is
    // sent, the data home being the folder that the game resolved at its start wherever its
    // path leads: a folder reached through a link below the data home sends nothing (the
    // Exception that says so logs itself), and links, hard links, folders,
    // FIFOs and other special files in the folders are passed over, as are files above
    // c_MaxFileBytes and files that would take the sizes together above c_MaxTotalBytes. An
    // Exception while a folder is listed, or from the action, ends that folder's turn.
    static void ForEachCrashFile(const FileAction & action);

private:
    HttpPost m_Post;
    bool m_Failed = false;
};

} // namespace zyn::impl
