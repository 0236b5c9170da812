#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class DirectoryEntry : public RefCounter {
public:
    bool m_IsDirectory = false;
    bool m_IsHidden = false;
    // The entry's file name.
    std::string m_Name;
    // The enumerated directory path unchanged, "/", then the name.
    std::string m_Path;
};

// Lists a directory without "." and "..", sorted by the bytes of the lower-cased names so
// that every run sees the same order.
class DirectoryEnumerator : public RefCounter {
public:
    // Stores the next entry and returns true; returns false, leaving entry alone, at the end.
    virtual bool GetNext(RefCounterPtr<DirectoryEntry> & entry) = 0;
};

} // namespace zyn
