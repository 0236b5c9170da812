#pragma once

namespace zyn {

// Sets a flag for as long as it lives, so that a screen's own changes of its controls are
// not taken for the player's. Sentries may nest: each puts back the value it found.
class UpdatingSentry {
public:
    explicit UpdatingSentry(bool & flag) : m_Flag(flag), m_Previous(flag) { m_Flag = true; }
    ~UpdatingSentry() { m_Flag = m_Previous; }
    UpdatingSentry(const UpdatingSentry &) = delete;
    UpdatingSentry & operator=(const UpdatingSentry &) = delete;

private:
    bool & m_Flag;
    bool m_Previous;
};

} // namespace zyn
