#pragma once

#include "engine/graphics/view/CoordConv.h"

namespace zyn {

// The view an editor shows timeline objects in (a screen's world projection on its window):
// how window pixels map to world units there.
class TimelineEditorView {
public:
    virtual ~TimelineEditorView() = default;
    virtual CoordConv GetCoordConv() const = 0;
};

} // namespace zyn
