#include "frontend/MessagePopupElementsExtractor.h"

#include "engine/graphics/drawables/CapableGraphicComposition.h"
#include "engine/graphics/sprites/SpriteBase.h"
#include "frontend/PopupGraphicPivot.h"

namespace Brim {

using namespace zyn;

MessagePopupElementsExtractor::MessagePopupElementsExtractor(MessageScreen * screen)
    : DefaultPopupElementsExtractor(screen), m_pMessage(screen)
{
}

bool MessagePopupElementsExtractor::CanHandle(Screen & screen) const
{
    return dynamic_cast<MessageScreen *>(&screen) != nullptr;
}

RefCounterPtr<PopupElementsExtractor> MessagePopupElementsExtractor::CreateFor(Screen & screen) const
{
    return new MessagePopupElementsExtractor(dynamic_cast<MessageScreen *>(&screen));
}

bool MessagePopupElementsExtractor::GetBackground(PopupElement & out)
{
    if (!m_pMessage) {
        return false;
    }
    RefCounterPtr<SpriteBase> top;
    RefCounterPtr<SpriteBase> bottom;
    m_pMessage->GetBackground(top, bottom);
    if (!top || !bottom) {
        out.graphic = top ? top.Get() : bottom.Get();
        return out.graphic.Get() != nullptr;
    }
    // Both pictures turn about the middle of the visible part of the top one: the top's
    // pivot lies half its shown height down, the bottom's as far above its own top.
    const float shown = static_cast<float>(top->GetClipRect().GetHeight());
    const float topHeight = top->GetPlacementRect(false).GetHeight();
    const float bottomHeight = bottom->GetPlacementRect(false).GetHeight();
    SetPivotInPlace(*top, PointT<float>(0.5f, topHeight > 0.0f ? shown / topHeight * 0.5f : 0.5f));
    SetPivotInPlace(*bottom, PointT<float>(0.5f, bottomHeight > 0.0f ? -shown / bottomHeight * 0.5f : 0.5f));
    out.graphic = new CapableGraphicComposition(*top, *bottom);
    return true;
}

} // namespace Brim
