#pragma once

#include "engine/runtime/Rect.h"
#include "game/ui/GameUIElement.h"

#include <string>

namespace TarnelCore {

// What presents the remarks of a channel: one speech bubble at a time.
class RemarkUI : public GameUIElement {
public:
    // face: a picture path, or empty for none; font: a bitmap font name, or empty for the
    // bubble's own; sound: a sound event, or empty for the bubble's own.
    virtual void ShowText(const std::string & text, const std::string & face, const std::string & font,
                          const std::string & sound) = 0;
    virtual void RequestClose() = 0;
    // A hidden bubble stays open but is not drawn.
    virtual void SetHidden(bool hidden) = 0;
    virtual bool IsShowing() const = 0;
    // The shown bubble's screen rectangle, all zero when none is shown.
    virtual zyn::RectT<float> GetRect() const = 0;
};

} // namespace TarnelCore
