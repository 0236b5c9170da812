#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

namespace zyn {

// The data home as the game locked it at its start: every file of it is reached through the
// folder that the lock holds open, never through its path again. A data home moved, renamed
// or replaced while the game runs (a copy restored under its name, a link pointed elsewhere,
// a folder above it renamed) therefore keeps getting this game's files, and a second game
// that starts on the path and finds another folder there never shares one with it.
//
// Below the held folder every path is walked one name at a time, each folder on the way
// opened without following a symbolic link and without waiting on a FIFO: a link in place of
// a player's folder, of "UserData" or of "ProgramLog" leads nowhere, whatever it points to,
// so nothing of the game is ever read or written outside the data home.
//
// Every file-system call of the engine asks Locate where a path lies; before Hold, and for
// paths outside the data home, that is the path itself.
class DataHomeFolder {
public:
    DataHomeFolder() = delete;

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
    // The held data home's path ("" before Hold).
    static std::string GetRoot();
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
    // unlinkat(2), mkdirat(2), renameat2(2) and readlinkat(2) of the located paths: 0 (the
    // length for ReadLink), or -1 with errno set.
    static int Remove(const std::string & path, int flags);
    static int MakeFolder(const std::string & path);
    static int Move(const std::string & from, const std::string & to, unsigned flags);
    static int ReadLink(const std::string & path, std::string & target);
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
    // why in words for the player ("Permission denied.", "It is a FIFO, not a file.", "Its
    // folder "…/UserData" is a symbolic link, not a folder.").
    static int Open(const std::string & path, int flags, std::string & why);
    // Why the path could not be reached, in the same words, for a call that failed with error.
    static std::string Explain(const std::string & path, int error);
    // What an entry of that kind is, for the player: "a folder", "a FIFO", "a symbolic link",
    // "a socket", "a device" or "a file".
    static std::string DescribeKind(mode_t mode);

    // The name that a file (or, for a folder, a folder) of the game takes in the folder, by
    // the one rule of NamesBeside: name itself when nothing is there or what is there is of
    // the kind wanted (links never are; a folder only where the game may search and write in
    // it), else a name beside what is kept there. What stands in the way of name itself goes
    // to blocked, in words ("It is a FIFO, not a file."); "" when nothing does.
    static std::string ChooseName(const std::string & folder, const std::string & name, bool wantFolder,
        std::string & blocked);
    // The same in an open folder, for code that holds the folder rather than its path.
    static std::string ChooseNameAt(int folder, const std::string & name, bool wantFolder, std::string & blocked);
    // The folder of the game chosen so in the open folder, opened (for the *at calls, not to
    // be listed) as it was judged: never through a link, so what it points to is never taken
    // for the game's own. When the name chosen is free it is made first if make is set, else
    // the answer is -1; -1 with errno set also when it cannot be made or opened.
    static int OpenFolderBeside(int folder, const std::string & name, bool make, std::string & chosen,
        std::string & blocked);
    // ChooseName, and what was in the way for the log, "" when nothing was: ""FOLDER/NAME" is
    // kept as it is: It is a FIFO, not a file. USER uses "FOLDER/NAME-2" instead."
    static std::string ChooseNameSaying(const std::string & folder, const std::string & name, bool wantFolder,
        const std::string & user, std::string & note);

    // Why a folder that cannot be searched or written in is not taken for the game's own.
    static constexpr const char * c_UnusableFolderText = "It is a folder the game cannot search and write in.";
    // Why a file with another name as well is not taken for one of the data home's own.
    static constexpr const char * c_HardLinkText =
        "It has another name as well (a hard link), which may lie outside its folder.";
};

} // namespace zyn
