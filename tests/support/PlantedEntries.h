#pragma once

#include <string>
#include <vector>

namespace zyn::test {

// An entry that a test plants (the socket is MakeUnopenableFile's) in place of a file or folder of the game: a FIFO, a socket, a
// link to a device, a link that leads nowhere, a loop of links, or a link to what lies outside
// the data home.
struct PlantedKind {
    const char * name;
    // Plants it at path; outside is what the link out of the data home points to.
    void (*plant)(const std::string & path, const std::string & outside);
    // What the game says it is ("a FIFO", "a symbolic link").
    const char * said;
};

// Every kind above, in that order.
const std::vector<PlantedKind> & PlantedKinds();

// A folder, planted where a file belongs; "a folder".
const PlantedKind & PlantedFolder();

// Names, kinds, inodes, modification times and contents of everything below the folder (or of
// the file), links not followed: equal before and after when nothing there was written.
std::string SnapshotOf(const std::string & path);

} // namespace zyn::test
