#pragma once

#include "engine/runtime/RandomAccessStream.h"

#include <functional>
#include <string>

namespace zyn {

class Exception;

// Saves a file so that a failure never leaves it half written: the writer fills a new file
// "NAME.tmp-" followed by six characters that make its name unique in the folder (made only
// where no file is, so that no other file of the folder is ever overwritten), which is
// flushed, synced to the device and renamed over NAME, and the folder is synced. All of it
// happens in the one folder opened first, reached as every path of the held data home is
// (DataHomeFolder). On any failure the temporary file is removed, the old file stays whole,
// and an Exception names the file and the system's reason (an exception thrown by the writer
// passes through unchanged). Every save of the system goes through here.
//
//   SafeFileSaver::Save(path, [&](OutputStream & out) { out.WriteString(text); });
//
// A writer that wraps the stream (a zlib stream) must Finish() its wrapper before returning.
class SafeFileSaver {
public:
    using Writer = std::function<void(OutputRandomAccessStream &)>;

    SafeFileSaver() = delete;

    // Refuses (CheckReadable) to replace a file that cannot be opened.
    static void Save(const std::string & path, const Writer & writer);

    // Throws when something is at path that cannot be opened for reading as a file
    // (DataHomeFolderPosix::Open): its bytes are still someone's (a file saved by another user, or
    // one whose rights were taken away), and a FIFO, a folder or a link (in the data home)
    // holds no save: nothing that could not even be looked at may be replaced, moved or
    // removed in its stead. The reason names the file and says why, in words for a player;
    // the message has the whole path.
    static void CheckReadable(const std::string & path);
    // Why CheckReadable refuses path, as the words that follow the file's name (" cannot be
    // opened: … It is kept as it is."); empty where it would not. Asking writes no record,
    // so that a file looked at again and again is said once, by its caller.
    static std::string WhyUnreadable(const std::string & path);
    // What a file that cannot be opened is said to be, by file (its whole path or its name)
    // and why (WhyUnreadable).
    static std::string UnreadableText(const std::string & file, const std::string & why);
    // Throws, for path and why, the Exception CheckReadable throws.
    [[noreturn]] static void ThrowUnreadable(const std::string & path, const std::string & why);
    // Throws a save's failure as the player reads it: what could not be saved ("The game"),
    // where ("the folder \"…\""), and the system's reason ("No space left on device."); the
    // names of the files the save was writing mean nothing to the player.
    [[noreturn]] static void ThrowSaveFailure(const std::string & what, const std::string & where,
                                              const Exception & failure);

    // Removes, in the folder and below it, the temporary files that saves cut short by the
    // end of a process left behind. Returns how many were removed.
    static unsigned RemoveStaleTemporaries(const std::string & folder);

    // Follows NAME in the names of its temporary files, before mkstemp's six characters.
    static constexpr const char * c_TemporaryMark = ".tmp-";
};

} // namespace zyn
