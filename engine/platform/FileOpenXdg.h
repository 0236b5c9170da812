#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/shell/FileOpen.h"

#include <sys/types.h>
#include <vector>

namespace zyn::impl {

// The desktop's opener, "xdg-open". It is started and left to run: it may stay until the
// handler it starts ends, so its exit is collected at the next call or when the service
// goes, never waited for.
class FileOpenXdg : public FrameworkSingleton, public FileOpen {
public:
    void OpenURL(const std::string & target, Window * owner) override;
    void ExploreFolder(const std::string & path, Window * owner) override;
    void OpenFile(const std::string & target, Window * owner) override;

    // Whether the target names a place on the network rather than a local path: it begins
    // with a scheme ("http:", "mailto:", "file:" and the like).
    static bool HasScheme(const std::string & target);

private:
    friend class zyn::FrameworkSingletonFactory;
    FileOpenXdg() = default;
    ~FileOpenXdg() override;

    void Open(const std::string & target);
    void ReapChildren();

    std::vector<pid_t> m_Children;
};

} // namespace zyn::impl
