#pragma once

namespace zyn {

// Selects the game's mouse cursor through the game context. Until a cursor screen takes the
// part, the manager only remembers whether the system cursor is forced.
class CursorManager {
public:
    // While set, every cursor selection gives the system cursor.
    void SetSystemCursorMode(bool on) { m_SystemCursorMode = on; }
    bool IsSystemCursorMode() const { return m_SystemCursorMode; }

private:
    bool m_SystemCursorMode = false;
};

} // namespace zyn
