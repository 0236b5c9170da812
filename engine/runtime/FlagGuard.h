#pragma once

namespace zyn {

// Raises a flag for as long as it lives and lowers it on every way out of the scope,
// exceptions included: a screen's own changes of its controls, or a change in progress, can
// be told from the ones it must react to.
class FlagGuard {
public:
    explicit FlagGuard(bool & flag) : m_Flag(flag) { m_Flag = true; }
    ~FlagGuard() { m_Flag = false; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard & operator=(const FlagGuard &) = delete;

private:
    bool & m_Flag;
};

} // namespace zyn
