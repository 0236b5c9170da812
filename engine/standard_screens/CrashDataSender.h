#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/services/HttpPost.h"

#include <functional>
#include <string>

namespace zyn::impl {

// The evidence of a run that did not end cleanly, sent as one asynchronous multipart post to
// the framework setting "CrashHandling/AutoURL{os}": every file of the previous run's log
// folder, then every file of the active player's data folder, as the parts "dataFile1",
// "dataFile2", ... each announcing its full path as its file name.
class CrashDataSender : public RefCounter {
public:
    // Reads every file now. A folder that cannot be listed, or a file that cannot be read,
    // ends that folder's parts; the failed file's number stays unused.
    CrashDataSender();

    std::string GetUrl() const { return m_Post.GetUrl(); }
    // One step of the post: false while it runs, true once the server answered exactly
    // "SUCCESS". Any other answer throws "Server error: " followed by it.
    bool Perform();
    // The transfer has begun and has neither ended nor failed.
    bool IsInProgress() const { return m_Post.IsFormAttached() && !m_Failed; }

    // Calls the action with the path of every file (not folder) of the previous run's log
    // folder, then of the active player's data folder, in listing order. An Exception while
    // a folder is listed, or from the action, ends that folder's turn.
    static void ForEachCrashFile(const std::function<void(const std::string &)> & action);

private:
    HttpPost m_Post;
    bool m_Failed = false;
};

} // namespace zyn::impl
