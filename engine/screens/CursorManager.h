#pragma once

#include "engine/runtime/Point.h"

#include <string>

namespace zyn {

class Renderer;

// The kinds of cursor the game selects.
enum class e_Cursor : int {
    Standard = 0,
    Animated = 1,
    Named = 2,
    System = 3,
};

namespace impl {

// What the cursor screen offers the cursor manager.
class CursorManagerImpl {
public:
    virtual ~CursorManagerImpl() = default;
    // False when no cursor of that name exists.
    virtual bool SetCursor(const std::string & name) = 0;
    virtual std::string GetCursorName() const = 0;
    virtual void SetSystemCursor(bool on) = 0;
    virtual bool IsSystemCursor() const = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorShown() const = 0;
};

} // namespace impl

// Selects the game's mouse cursor by kind, through the cursor screen once it has registered.
// Until then selections do nothing.
class CursorManager {
public:
    static const char * const c_StandardName;
    static const char * const c_AnimatedName;

    // Takes impl when it is not null; a null impl clears the current one only when it is old.
    void SetCursorManagerImpl(impl::CursorManagerImpl * old, impl::CursorManagerImpl * impl);
    // While set, every selection gives the system cursor; takes effect at the next selection.
    void SetSystemCursorMode(bool on) { m_SystemCursorMode = on; }
    bool IsSystemCursorMode() const { return m_SystemCursorMode; }

    // The animated cursor falls back to the standard one, a named one too.
    void SetCursor(e_Cursor cursor, const std::string & name);
    e_Cursor GetCursor() const;
    void ShowCursor(bool show);
    bool IsCursorShown() const;
    // The mouse position of the renderer's window in world coordinates.
    static PointT<float> GetCursorPosition(Renderer & renderer);

private:
    impl::CursorManagerImpl * m_pImpl = nullptr;
    bool m_SystemCursorMode = false;
};

} // namespace zyn
