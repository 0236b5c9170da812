#pragma once

#include "engine/screens/CursorManager.h"

#include <string>
#include <vector>

namespace zyn::test {

// A cursor back end that remembers the cursors asked for, and has every one of them.
class CursorLog : public impl::CursorManagerImpl {
public:
    bool SetCursor(const std::string & name) override
    {
        names.push_back(name);
        return true;
    }
    std::string GetCursorName() const override { return names.empty() ? std::string() : names.back(); }
    void SetSystemCursor(bool) override {}
    bool IsSystemCursor() const override { return false; }
    void ShowCursor(bool) override {}
    bool IsCursorShown() const override { return true; }

    std::vector<std::string> names;
};

} // namespace zyn::test
