#pragma once

#include "support/TempFolder.h"

#include <string>

namespace zyn::test {

// Gives a test a fresh set of engine singletons whose application-data location is a new
// temporary folder, held as a running game holds its data home (DataHomeFolder), with the
// debug log enabled or not. Afterwards every singleton is deleted
// and the folder removed.
class ScopedDataLocation {
public:
    explicit ScopedDataLocation(bool enableLog);
    ~ScopedDataLocation();
    ScopedDataLocation(const ScopedDataLocation &) = delete;
    ScopedDataLocation & operator=(const ScopedDataLocation &) = delete;

    // The temporary folder, which is also the data location.
    const std::string & GetPath() const { return m_Folder.Path(); }
    // The current log folder's file of a stream ("zyn1-debug").
    std::string GetLogFilePath(const std::string & stream) const;

private:
    TempFolder m_Folder;
};

// Holds the folder at path as a running game holds its data home, so that the data home's files
// are reached through it as the game's are. False when the folder cannot be opened.
bool HoldAsDataHome(const std::string & path);

// The whole content of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string & path);
void WriteWholeFile(const std::string & path, const std::string & text);

} // namespace zyn::test
