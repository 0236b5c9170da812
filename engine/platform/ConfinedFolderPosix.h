#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::impl {

// A folder below a root folder, and its files, for content that leaves the machine: nothing
// reached through it lies outside the root. The root is the data home that the game holds
// (DataHomeFolder), or else the folder its path leads to now: a link at the root or above
// it is taken alike wherever it is (the user may have moved the whole data folder elsewhere).
// Every folder from the root down is opened one name at a time without following a symbolic
// link, and the folder is held open, so that a link planted anywhere on the way, or swapped
// in later, leads nowhere, and none where something is mounted (another device, or a folder
// elsewhere bound there) is taken for the root's. Its
// files are taken as themselves: only a regular file with no other name is examined or read,
// as a hard link shares its content with a name that may lie outside the root, and a FIFO or
// device could keep the reader waiting for ever or hand out endless bytes.
class ConfinedFolderPosix {
public:
    // Opens the folder at path, which must lie below root. A name on the way that does not
    // exist is no failure: the folder is then not found and has no files. Throws an Exception
    // naming the folder and why when it is not below the root, or naming the first name on
    // the way that is a link, is no folder, is where something is mounted or cannot be opened.
    ConfinedFolderPosix(const std::string & root, const std::string & path);
    ~ConfinedFolderPosix();
    ConfinedFolderPosix(const ConfinedFolderPosix &) = delete;
    ConfinedFolderPosix & operator=(const ConfinedFolderPosix &) = delete;

    bool IsFound() const { return m_Descriptor >= 0; }
    const std::string & GetPath() const { return m_Path; }
    // The folder's path, "/" and the name.
    std::string GetFilePath(const std::string & name) const;

    // The size of the folder's entry of that name when it is a regular file with no other
    // name; false for anything else, and for a name that is not one entry of the folder.
    bool GetFileSize(const std::string & name, std::uint64_t & size) const;
    // The whole content of such a file of at most maxBytes, checked on the open file, so that
    // a file swapped for a link, a FIFO or a hard link after it was examined is refused too.
    // Anything else throws an Exception naming the file's path and why.
    void ReadFile(const std::string & name, std::uint64_t maxBytes, std::vector<unsigned char> & bytes) const;

private:
    std::string m_Path;
    int m_Descriptor = -1;
};

} // namespace zyn::impl
