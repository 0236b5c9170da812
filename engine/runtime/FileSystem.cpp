/*
 * Holds the portable part of FileSystem. Instance returns the platform's object, and Copy checks a
 * folder copy against the source tree before CopyFolder walks it recursively through the virtual
 * primitives.
 */
#include "engine/runtime/FileSystem.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/PlatformServices.h"

namespace zyn {
namespace {

// The absolute, link-free form of a path that may not exist yet: its longest existing
// prefix resolved by the system, with the missing rest appended.
std::string ResolvePath(const std::string & path)
{
    std::string head = path.empty() ? std::string(".") : path;
    std::string tail;
    // Each round moves the last component into tail until head resolves. If only "/a" exists,
    // "/a/b/c" tries "/a/b/c", then "/a/b" with tail "/c", then "/a", and returns its resolved
    // form plus "/b/c".
    for (;;) {
        const std::string resolved = ResolveLinks(head);
        if (!resolved.empty()) {
            return resolved + tail;
        }
        // Nothing on the way resolved, so the path comes back unchanged.
        if (head == "." || head == "/") {
            return path;
        }
        std::string directory;
        std::string name;
        FilePath::SplitPath(head, &directory, &name);
        tail = "/" + name + tail;
        // A bare relative name falls back to "." and "/x" to "/", so the loop always reaches a
        // stop value.
        head = directory.empty() ? (head[0] == '/' ? "/" : ".") : directory;
    }
}

bool IsInsideOrSame(const std::string & inner, const std::string & outer)
{
    // A prefix match alone would put "/data2" inside "/data", so the next character must be a
    // separator or the end; inside "/" everything matches.
    if (inner.compare(0, outer.size(), outer) != 0) {
        return false;
    }
    return inner.size() == outer.size() || inner[outer.size()] == '/' || outer == "/";
}

} // namespace

FileSystem & FileSystem::Instance()
{
    return PlatformServices::Get().fileSystem();
}

void FileSystem::Copy(const std::string & from, const std::string & to, bool overwrite)
{
    if (IsDirectory(from)) {
        // Copying a folder into itself would chase its own copies without end.
        if (IsInsideOrSame(ResolvePath(to), ResolvePath(from))) {
            ExceptionStream() << "Error copying file from \"" << from << "\" to \"" << to
                              << "\". The target lies inside the source." << ExceptionStreamEnd;
        }
        CopyFolder(from, to, overwrite);
        return;
    }
    std::string directory;
    FilePath::SplitPath(to, &directory, nullptr);
    // A bare file name needs no folder created.
    if (!directory.empty()) {
        CreateFolder(directory);
    }
    CopyFile(from, to, overwrite);
}

void FileSystem::CopyFolder(const std::string & from, const std::string & to, bool overwrite)
{
    CreateFolder(to);
    RefCounterPtr<DirectoryEnumerator> enumerator;
    EnumerateFolder(from, enumerator);
    RefCounterPtr<DirectoryEntry> entry;
    while (enumerator->GetNext(entry)) {
        const std::string target = to + "/" + entry->m_Name;
        if (IsDirectory(entry->m_Path)) {
            CopyFolder(entry->m_Path, target, overwrite);
            continue;
        }
        CopyFile(entry->m_Path, target, overwrite);
    }
}

} // namespace zyn
