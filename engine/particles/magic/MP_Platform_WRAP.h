#pragma once

#include "engine/particles/magic/MP_Platform.h"

namespace zyn {

// Snapshot files live in a folder of their own, made afresh (mkdtemp) under the
// application-data folder when the manager starts, after removing what an earlier run left,
// and removed with everything in it when the manager ends, so no other user or process can
// plant or read them and none are left.
class MP_Platform_WRAP : public MP_Platform {
public:
    MP_Platform_WRAP();
    ~MP_Platform_WRAP() override;

    std::string GetTempFolder() override { return m_Folder; }
    // Engine failures are dropped: a snapshot that stays behind goes with the folder.
    void RemoveFile(const std::string & path) override;
    bool IsFileExist(const std::string & path) override;

private:
    std::string m_Folder;
};

} // namespace zyn
