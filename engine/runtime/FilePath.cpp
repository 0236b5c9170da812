/*
 * Splits paths by plain string search with no file system access; the four-argument SplitPath
 * chains the two-argument one and SplitName.
 */
#include "engine/runtime/FilePath.h"

namespace zyn {

void FilePath::SplitPath(const std::string & path, std::string * directory, std::string * name)
{
    // find_last_of takes either separator, so "a/b\c.txt" splits into "a/b" and "c.txt".
    const std::size_t separator = path.find_last_of("/\\");
    if (directory) {
        *directory = separator == std::string::npos ? std::string() : path.substr(0, separator);
    }
    if (name) {
        *name = separator == std::string::npos ? path : path.substr(separator + 1);
    }
}

void FilePath::SplitPath(const std::string & path, std::string * directory, std::string * name,
    std::string * extension)
{
    if (!directory && !name && !extension) {
        return;
    }
    std::string fileName;
    SplitPath(path, directory, &fileName);
    SplitName(fileName, name, extension);
}

void FilePath::SplitName(const std::string & fileName, std::string * name, std::string * extension)
{
    // rfind takes the last dot: "x.tar.gz" gives name "x.tar" and extension "gz", and ".cfg" gives
    // an empty name and extension "cfg".
    const std::size_t dot = fileName.rfind('.');
    if (name) {
        *name = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    }
    if (extension) {
        *extension = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
    }
}

bool FilePath::IsAbsolutePath(const std::string & path)
{
    if (path.empty()) {
        return false;
    }
    if (path[0] == '/') {
        return true;
    }
    // Any path whose second character is ":" counts as absolute, "C:" alone included.
    return path.size() >= 2 && ((path[0] == '\\' && path[1] == '\\') || path[1] == ':');
}

} // namespace zyn
