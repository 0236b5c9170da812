#pragma once

#include "engine/runtime/DirectoryEnumerator.h"
#include "engine/runtime/DirectoryFinder.h"
#include "engine/runtime/RandomAccessStream.h"
#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <fstream>
#include <ios>
#include <string>

namespace zyn {

// Every file and folder access of the engine, by UTF-8 path. Failures throw Exception with
// the path in double quotes and the system's reason.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    static FileSystem & Instance();

    // Whether a file, folder or link of that name exists.
    virtual bool IsExist(const std::string & path) = 0;
    // Both throw when the path's attributes cannot be read.
    virtual bool IsDirectory(const std::string & path) = 0;
    // Names that begin with "." are hidden.
    virtual bool IsHidden(const std::string & path) = 0;
    // Whether the path, links followed, is a plain file. Never throws: a path that cannot be
    // examined is none.
    virtual bool IsRegularFile(const std::string & path) = 0;
    // The last modification time in nanoseconds, for noticing that a folder's listing
    // changed. Never throws: false when the path cannot be examined.
    virtual bool GetModificationStamp(const std::string & path, std::int64_t & stamp) = 0;
    // The extension of the first entry (in listing order) named path, a dot and anything,
    // of the kinds asked for; "" when there is none.
    virtual std::string FindExtension(const std::string & path, bool files, bool directories) = 0;
    virtual void OpenInputStream(const std::string & path, RefCounterPtr<InputRandomAccessStream> & out) = 0;
    // overwrite true truncates the file, false appends to it.
    virtual void OpenOutputStream(const std::string & path, bool overwrite,
        RefCounterPtr<OutputRandomAccessStream> & out) = 0;
    // A missing file is not an error.
    virtual void RemoveFile(const std::string & path) = 0;
    // Creates the folder with all missing parents.
    virtual void CreateFolder(const std::string & path) = 0;
    // Makes a new folder that no other process can have chosen, named prefix followed by six
    // random characters, readable by the user only; answers its path.
    virtual std::string CreatePrivateFolder(const std::string & prefix) = 0;
    // Deletes a folder tree if it exists. Symbolic links are removed, never followed.
    virtual void RemoveFolder(const std::string & path) = 0;
    virtual void EnumerateFolder(const std::string & path, RefCounterPtr<DirectoryEnumerator> & out) = 0;
    // Moves or renames a file or folder; fails when the target exists.
    virtual void Move(const std::string & from, const std::string & to) = 0;
    virtual DirectoryFinder & GetDirectoryFinder() = 0;
    virtual void CopyFile(const std::string & from, const std::string & to, bool overwrite) = 0;

    // Copies a file, creating the target's folder, or a whole folder tree. Copying a folder
    // into itself or one of its subfolders is refused.
    void Copy(const std::string & from, const std::string & to, bool overwrite);

protected:
    void CopyFolder(const std::string & from, const std::string & to, bool overwrite);
};

// Opens a standard output file stream at a UTF-8 path with mode plus output mode, as every
// file is opened (DataHomeFolderPosix::Open: only a regular file, no link followed in the data
// home, no FIFO waited on). Never throws: on failure the stream's fail bit is set, and why
// goes to why when given.
void OpenOutputFileStream(std::ofstream & stream, const std::string & path, std::ios_base::openmode mode,
    std::string * why = nullptr);

// The absolute path of an entry that exists, with every link on the way resolved by the
// system; "" when it cannot be resolved.
std::string ResolveLinks(const std::string & path);

} // namespace zyn
