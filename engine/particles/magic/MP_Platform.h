#pragma once

#include <string>

namespace zyn {

// The file services the particle library's manager needs for its snapshots.
class MP_Platform {
public:
    virtual ~MP_Platform() = default;
    // The folder snapshot files go to.
    virtual std::string GetTempFolder() = 0;
    virtual void RemoveFile(const std::string & path) = 0;
    virtual bool IsFileExist(const std::string & path) = 0;
};

} // namespace zyn
