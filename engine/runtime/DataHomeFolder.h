#pragma once

#include <sys/stat.h>

#include <string>

namespace zyn {

// The data home as the game locked it at its start: every file of it is reached through the
// folder that the lock holds open, never through its path again. A data home moved, renamed
// or replaced while the game runs (a copy restored under its name, a link pointed elsewhere,
// a folder above it renamed) therefore keeps getting this game's files, and a second game
// that starts on the path and finds another folder there never shares one with it.
//
// Every file-system call of the engine asks Locate where a path lies; before Hold, and for
// paths outside the data home, that is the path itself.
class DataHomeFolder {
public:
    DataHomeFolder() = delete;

    // Where the system is to look for a path: a name relative to an open folder (AT_FDCWD
    // and the path itself for a path outside the held data home).
    struct Place {
        int folder;
        std::string name;
        // Lies inside the held data home (or is it).
        bool inside;
    };

    // From now on the path root and every path below it lead into this open folder, wherever
    // root's path leads by then. The folder is opened anew (a duplicate descriptor would share
    // its locks) and kept for the rest of the process. Called at the start, before other
    // threads use files.
    static void Hold(const std::string & root, int folder);
    // The held data home's path ("" before Hold).
    static std::string GetRoot();

    static Place Locate(const std::string & path);
    // The located path as one path, for calls that take no folder (a C++ file stream): inside
    // the data home the held folder's entry in /proc/self/fd, which the system resolves
    // through the open folder, followed by the name.
    static std::string GetSystemPath(const std::string & path);
    // stat(2) of the located path; flags as fstatat's (AT_SYMLINK_NOFOLLOW for the link
    // itself). False with errno set when it cannot be examined.
    static bool Examine(const std::string & path, struct stat & info, int flags);
    // access(2) of the located path: 0, or -1 with errno set.
    static int Access(const std::string & path, int mode);

    // Opens a file once, as every reader and writer of files must: inside the data home a
    // symbolic link is not followed; no FIFO is waited on; and anything but a regular file is
    // refused, to be read anywhere, to be written inside the data home (outside it, a device
    // such as /dev/full may be written). flags are open(2)'s; the answer is the descriptor, in
    // blocking mode, or -1 and why in words for the player ("Permission denied.", "It is a
    // FIFO, not a file.").
    static int Open(const std::string & path, int flags, std::string & why);
    // What an entry of that kind is, for the player: "a folder", "a FIFO", "a symbolic link",
    // "a socket", "a device" or "a file".
    static std::string DescribeKind(mode_t mode);
};

} // namespace zyn
