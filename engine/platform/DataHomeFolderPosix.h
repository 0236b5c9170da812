#pragma once

#include "engine/runtime/DataHomeFolder.h"

#include <sys/stat.h>

#include <memory>
#include <string>

namespace zyn {

// The file work of the data home (DataHomeFolder) on descriptors: the held folder, every path
// below it walked one name at a time, and the one opening of files. Every file-system call of
// the engine asks Locate where a path lies; before Hold, and for paths outside the data home,
// that is the path itself.
class DataHomeFolderPosix {
public:
    DataHomeFolderPosix() = delete;

    // Where the system is to look for a path: one name in an open folder (AT_FDCWD and the
    // path itself for a path outside the held data home).
    struct Place {
        // -1 when a folder on the way cannot be reached (error says why).
        int folder = -1;
        std::string name;
        // Lies inside the held data home (or is it).
        bool inside = false;
        // errno of the folder on the way that cannot be reached; 0 when folder is open.
        int error = 0;
        // That folder's path, and what it is when it is there but no folder (0 otherwise).
        std::string blocked;
        mode_t blockedMode = 0;
        // Keeps the folder open while the place is used.
        std::shared_ptr<const int> owner;
    };

    // From now on the path root and every path below it lead into this open folder, wherever
    // root's path leads by then. The folder is opened anew (a duplicate descriptor would share
    // its locks) and kept for the rest of the process. Called at the start, before other
    // threads use files.
    static void Hold(const std::string & root, int folder);
    // A new descriptor of the held folder, for code that must reach it without asking (the
    // fault handler), and the path's name below it ("." for the folder itself); -1 and the
    // path unchanged for a path outside it. The caller closes the descriptor.
    static int OpenRoot(const std::string & path, std::string & name);

    static Place Locate(const std::string & path);
    // stat(2) of the located path; flags as fstatat's (AT_SYMLINK_NOFOLLOW for the link
    // itself; inside the data home a link is never followed). False with errno set when it
    // cannot be examined.
    static bool Examine(const std::string & path, struct stat & info, int flags);
    // access(2) of the located path: 0, or -1 with errno set (ELOOP for a link inside the
    // data home, which leads nowhere).
    static int Access(const std::string & path, int mode);
    // unlinkat(2), mkdirat(2) and renameat2(2) of the located paths: 0, or -1 with errno set.
    static int Remove(const std::string & path, int flags);
    static int MakeFolder(const std::string & path);
    // A new folder, readable by the user only, named prefix followed by six characters that
    // no other entry of its folder has, made as mkdtemp(3) makes one but through the located
    // folder: 0 and its path in made, or -1 with errno set.
    static int MakePrivateFolder(const std::string & prefix, std::string & made);
    // Six characters that make a new name unique, as mkstemp(3)'s do.
    static std::string UniqueSuffix();
    static int Move(const std::string & from, const std::string & to, unsigned flags);
    // The folder at path, opened for reading (a link to a folder is followed only outside
    // the data home); -1 with errno set when it cannot be.
    static int OpenFolder(const std::string & path);

    // Opens a file once, as every reader and writer of files must: inside the data home a
    // symbolic link is not followed; no FIFO is waited on; and anything but a regular file is
    // refused, to be read anywhere, to be written inside the data home (outside it, a device
    // such as /dev/full may be written). A file of the data home is written only where the
    // game made it: one opened to be written anew (O_CREAT and O_TRUNC) is removed and made
    // again, never truncated in place, and one opened to be written otherwise is refused when
    // it has another name as well (a hard link, whose bytes may be a file outside the data
    // home). flags are open(2)'s; the answer is the descriptor, in blocking mode, or -1 and
    // why in words for the player (DataHomeFolder::Explain).
    static int Open(const std::string & path, int flags, std::string & why);

    // The kind of entry that mode(2) bits tell.
    static DataHomeFolder::e_Kind KindOf(mode_t mode);

    // DataHomeFolder::ChooseName in an open folder, for code that holds the folder rather
    // than its path.
    static std::string ChooseNameAt(int folder, const std::string & name, bool wantFolder, std::string & blocked,
        const DataHomeFolder::FileCheck & check = DataHomeFolder::FileCheck());
    // The folder of the game chosen so in the open folder (check as ChooseName's), opened (for
    // the *at calls, not to be listed) as it was judged: never through a link, so what it points to is never taken
    // for the game's own. When the name chosen is free it is made first if make is set, else
    // the answer is -1; -1 with errno set also when it cannot be made or opened.
    static int OpenFolderBeside(int folder, const std::string & name, bool make, std::string & chosen,
        std::string & blocked, const DataHomeFolder::FileCheck & check = DataHomeFolder::FileCheck());
};

} // namespace zyn
