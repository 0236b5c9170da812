/*
 * Finds the build folder from the path of the running test program. From there it either copies
 * the game's program, the files loaded beside it and its data into a test's folder, or lists those
 * same files with their sizes and change times, so that what one build made can be told from
 * another's.
 */
#include "support/BuildFolder.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace zyn::test {

std::filesystem::path BuildFolder()
{
    // /proc/self/exe links to the running test program in build/<flavour>/tests; the first parent
    // gives that tests folder and the second gives build/<flavour>. This works only where /proc
    // exists, as on Linux.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

namespace {

// The files beside the game program that it loads.
constexpr const char * c_ProgramFiles[] = {"brimlock", "ResourceLoader.xml", "libvelmometrics.so"};

} // namespace

std::filesystem::path CopyTheGame(const std::filesystem::path & folder)
{
    // Copying a single file does not create its target folder, so frontend must exist first. Since
    // no overwrite option is given, any file already at a target makes the copy throw.
    std::filesystem::create_directories(folder / "frontend");
    std::filesystem::copy(BuildFolder() / "brimdata", folder / "brimdata", std::filesystem::copy_options::recursive);
    for (const char * file : c_ProgramFiles) {
        std::filesystem::copy(BuildFolder() / "frontend" / file, folder / "frontend" / file);
    }
    return folder / "frontend/brimlock";
}

std::string WhatTheGamePlays()
{
    const std::filesystem::path build = BuildFolder();
    std::vector<std::filesystem::path> files;
    for (const char * file : c_ProgramFiles) {
        files.push_back(build / "frontend" / file);
    }
    for (const auto & entry : std::filesystem::recursive_directory_iterator(build / "brimdata")) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // Sorting makes the listing independent of the order the directory iterator yields. The change
    // time is printed as the file clock's raw tick count.
    std::sort(files.begin(), files.end());
    std::ostringstream listed;
    for (const std::filesystem::path & file : files) {
        listed << file.lexically_relative(build).string() << ' ' << std::filesystem::file_size(file) << ' '
               << std::filesystem::last_write_time(file).time_since_epoch().count() << '\n';
    }
    return listed.str();
}

} // namespace zyn::test
