#pragma once

#include <cstdint>

namespace zyn {

// The identifier of a child in a screen list; -1 is free (no screen). Lists hand identifiers
// out once per process and never reuse them.
class ScreenId {
public:
    ScreenId() = default;
    ScreenId(int id) : m_Id(id) {}

    bool IsFree() const { return m_Id == -1; }
    void SetFree() { m_Id = -1; }
    int GetValue() const { return m_Id; }

    bool operator==(const ScreenId & other) const { return m_Id == other.m_Id; }
    bool operator!=(const ScreenId & other) const { return m_Id != other.m_Id; }

private:
    std::int32_t m_Id = -1;
};

} // namespace zyn
