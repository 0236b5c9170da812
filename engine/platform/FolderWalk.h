#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>

namespace zyn {

// Walks the tree below an open folder, each folder once and by its handle, deepest first: only
// the folder being looked at is open (and, while it is listed, its listing), however deep the
// tree, so that a chain of thousands of folders costs a few calls per folder and never uses up
// the process's descriptors. The way back up goes through "..", checked to be the very folder
// the walk came down from, so that a folder moved meanwhile ends the walk rather than leading
// it elsewhere. No link is followed and no FIFO waited on, and the walk never goes down into a
// folder where something is mounted (another device, or a bind mount of a folder elsewhere):
// what lies there is not the tree's, and stays as it is. Each folder is asked so again once it
// is opened, since a mount may be made there after its parent was listed. What a visitor cannot do (a folder
// that keeps such a mount cannot be removed) stops nothing: the walk goes on through the rest
// of the tree and tells the first failure at its end, so that a removal or a sweep does all
// it can around what it leaves.
class FolderWalk {
public:
    // For each entry that is no folder: its folder's descriptor, its name and what it is
    // (links not followed). False, with errno set, is a failure.
    using EntryVisitor = std::function<bool(int folder, const std::string & name, const struct stat & info)>;
    // For each folder below, once the walk is done with everything in it: its parent's
    // descriptor and its name. False, with errno set, is a failure.
    using FolderVisitor = std::function<bool(int parent, const std::string & name)>;

    // skipUnopened: a folder below that cannot be opened or listed is passed by as it is;
    // otherwise it is a failure too.
    FolderWalk(EntryVisitor onEntry, FolderVisitor onFolderDone, bool skipUnopened);

    // Walks below the open folder, which stays open and is not visited itself. False with
    // errno set after a failure, failed then being where, as a path below the folder: the
    // first one, once the rest of the tree was walked, or the folder whose way back up leads
    // elsewhere, where the walk stops at once. step, if given, tells what failed there.
    enum class e_Step {
        // Opening, listing or leaving a folder.
        Walking,
        // A visit of an entry that is no folder.
        Entry,
        // A visit of a folder, once the walk was done with it.
        Folder,
    };
    bool Run(int folder, std::string & failed, e_Step * step = nullptr) const;

    // The open folder is where something is mounted (or the root of a file system): what is
    // below it belongs to what is mounted, not to the folder it is mounted in.
    static bool IsMountRoot(int folder);

private:
    struct Level;
    struct Failure;
    // Lists the open folder: each entry that is no folder visited, the folders of the walk's
    // device and mount kept for later. False when it could not be listed to its end.
    bool List(int folder, dev_t device, Level & level, const std::string & where, Failure & failure) const;

    EntryVisitor m_OnEntry;
    FolderVisitor m_OnFolderDone;
    bool m_SkipUnopened;
};

} // namespace zyn
