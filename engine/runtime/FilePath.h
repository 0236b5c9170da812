#pragma once

#include <string>

namespace zyn {

// String operations on paths. Both "/" and the backslash separate components; nothing is
// normalised.
class FilePath {
public:
    FilePath() = delete;

    // Splits at the last separator; without one, directory is "" and name the whole path.
    // Either pointer may be null.
    static void SplitPath(const std::string & path, std::string * directory, std::string * name);
    // SplitPath, then SplitName of the file name.
    static void SplitPath(const std::string & path, std::string * directory, std::string * name,
        std::string * extension);
    // Splits at the last "."; the extension excludes it. Without a dot the extension is "".
    static void SplitName(const std::string & fileName, std::string * name, std::string * extension);
    // A path is absolute when it begins with "/", with two backslashes, or has ":" as its
    // second character (a drive).
    static bool IsAbsolutePath(const std::string & path);
};

} // namespace zyn
