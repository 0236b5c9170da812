#pragma once

#include <string>

namespace zyn {

class MP_Manager;

// The state of an emitter at the start of its visible interval, kept in a file so that
// restarts jump there instead of simulating the start-up again.
class MP_EmitterSnapshot {
public:
    MP_EmitterSnapshot(MP_Manager & manager, unsigned emitterId, const std::string & path)
        : m_pManager(&manager), m_EmitterId(emitterId), m_Path(path)
    {
    }

    unsigned GetEmitterId() const { return m_EmitterId; }
    const std::string & GetPath() const { return m_Path; }
    int GetUseCount() const { return m_UseCount; }
    void AddUse() { ++m_UseCount; }
    // Answers the uses left.
    int DropUse() { return --m_UseCount; }

private:
    MP_Manager * m_pManager;
    unsigned m_EmitterId;
    std::string m_Path;
    int m_UseCount = 1;
};

} // namespace zyn
