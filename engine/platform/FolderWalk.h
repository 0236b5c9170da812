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
// what lies there is not the tree's, and stays as it is.
class FolderWalk {
public:
    // For each entry that is no folder: its folder's descriptor, its name and what it is
    // (links not followed). False stops the walk, with errno set.
    using EntryVisitor = std::function<bool(int folder, const std::string & name, const struct stat & info)>;
    // For each folder below, once the walk is done with everything in it: its parent's
    // descriptor and its name. False stops the walk, with errno set.
    using FolderVisitor = std::function<bool(int parent, const std::string & name)>;

    // skipUnopened: a folder below that cannot be opened or listed is passed by; otherwise it
    // stops the walk.
    FolderWalk(EntryVisitor onEntry, FolderVisitor onFolderDone, bool skipUnopened);

    // Walks below the open folder, which stays open and is not visited itself. False with
    // errno set when the walk stopped; failed is then where, as a path below the folder.
    bool Run(int folder, std::string & failed) const;

private:
    struct Level;
    // Lists the open folder: each entry that is no folder visited, the folders of the walk's
    // device and mount kept for later.
    bool List(int folder, dev_t device, Level & level) const;

    EntryVisitor m_OnEntry;
    FolderVisitor m_OnFolderDone;
    bool m_SkipUnopened;
};

} // namespace zyn
