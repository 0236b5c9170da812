#pragma once

#include <cstdint>
#include <functional>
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
// This is what the engine asks of the data home in its own terms; the platform layer does the
// file work (DataHomeFolderPosix), and every file-system call of the engine goes through it.
// Before the data home is held, and for paths outside it, a path is the path itself.
class DataHomeFolder {
public:
    DataHomeFolder() = delete;

    // What an entry is, the entry itself: a link is never taken for what it leads to.
    enum class e_Kind { File, Folder, Link, Fifo, Socket, Device };

    // An entry as Examine finds it.
    struct Entry {
        e_Kind kind = e_Kind::File;
        std::uint64_t size = 0;
        // The nine permission bits, the owner's first (0750 for "rwxr-x---").
        unsigned rights = 0;
        // The number of the user who owns it.
        unsigned owner = 0;
    };

    // The entry at path itself, a link not followed. False with errno set when it cannot be
    // examined (ENOENT when nothing is there).
    static bool Examine(const std::string & path, Entry & entry);
    // Whether the game may search the folder at path, and search and write in it. False with
    // errno set when it may not (ELOOP for a link inside the data home, which leads nowhere).
    static bool MaySearch(const std::string & path);
    static bool MaySearchAndWrite(const std::string & path);
    // The bytes free for the game on the disk of the file at path, its folder reached as the
    // file is; false when they cannot be told.
    static bool GetFreeSpace(const std::string & path, std::uint64_t & bytes);
    // Swaps the two entries in one step; false with errno set when they cannot be swapped.
    static bool Exchange(const std::string & first, const std::string & second);

    // Why the path could not be reached, in words for the player ("Permission denied.", "It is
    // a FIFO, not a file.", "Its folder "…/UserData" is a symbolic link, not a folder."), for a
    // call that failed with error (an errno value).
    static std::string Explain(const std::string & path, int error);
    // What the link at path points to, and why that is not taken: "It is a symbolic link to
    // "TARGET", which is not followed." (or "is not there", "is a loop of links", "is no
    // folder").
    static std::string ExplainLink(const std::string & path);
    // What an entry of that kind is, for the player: "a folder", "a FIFO", "a symbolic link",
    // "a socket", "a device" or "a file". Safe in a signal handler.
    static const char * DescribeKind(e_Kind kind);

    // Why the game cannot use the regular file, or the folder, at one name of the folder as it
    // is to use it ("" when it can): for a file that is written anew any file will do, while
    // one that is written on at its end must let the game write to it; a folder that the game
    // moves or reads whole must be the data home's own (NothingMounted).
    using FileCheck = std::function<std::string(const std::string & name)>;
    // The check of a folder of the folder that the game moves or reads whole: one where
    // something is mounted (another device, or a folder elsewhere bound there) can be neither
    // moved nor emptied, and what it holds is not the data home's.
    static FileCheck NothingMounted(const std::string & folder);

    // The name that a file (or, for a folder, a folder) of the game takes in the folder, by
    // the one rule of NamesBeside: name itself when nothing is there or what is there is of
    // the kind wanted (links never are; a folder only where the game may search and write in
    // it; either only where check, when given, finds nothing against it), else a name beside
    // what is kept there. What stands in the way of name itself goes to blocked, in words
    // ("It is a FIFO, not a file."); "" when nothing does.
    static std::string ChooseName(const std::string & folder, const std::string & name, bool wantFolder,
        std::string & blocked, const FileCheck & check = FileCheck());
    // ChooseName, and what was in the way for the log, "" when nothing was: ""FOLDER/NAME" is
    // kept as it is: It is a FIFO, not a file. USER uses "FOLDER/NAME-2" instead."
    static std::string ChooseNameSaying(const std::string & folder, const std::string & name, bool wantFolder,
        const std::string & user, std::string & note, const FileCheck & check = FileCheck());

    // Why a folder that cannot be searched or written in is not taken for the game's own.
    static constexpr const char * c_UnusableFolderText = "It is a folder the game cannot search and write in.";
    // Why a folder where something is mounted is not taken for one the game moves or reads whole.
    static constexpr const char * c_MountedFolderText = "It is a folder where something else is mounted.";
    // Why a file with another name as well is not taken for one of the data home's own.
    static constexpr const char * c_HardLinkText =
        "It has another name as well (a hard link), which may lie outside its folder.";
};

} // namespace zyn
