#pragma once

#include "engine/runtime/FrameworkSingleton.h"

namespace zyn {

class Tooltip;

// Which tooltip is shown now: only one at a time in the whole program.
class TooltipSentry : public FrameworkSingleton {
public:
    static TooltipSentry & Instance();

    Tooltip * GetShownTooltip() const { return m_pShown; }
    void SetShownTooltip(Tooltip * tooltip) { m_pShown = tooltip; }

private:
    friend class FrameworkSingletonFactory;
    TooltipSentry() = default;

    Tooltip * m_pShown = nullptr;
};

} // namespace zyn
