/*
 * Builds the cursor's sprite animation with its hot spot on the click point, loads prototype click
 * effects, and subscribes to the window's protected mouse events for its whole lifetime. Each
 * calculation can move the sprite to the mouse in world coordinates. Each press clones the
 * prototype matching the clicked object's type and hands it, placed at the cursor, to the cursor
 * screen's click effects.
 */
#include "engine/controls/TCursor.h"

#include "engine/graphics/view/CoordParser.h"
#include "engine/particles/ParticleEmitterFadingEffect.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/CursorScreen.h"
#include "engine/shell/Window.h"

namespace zyn {

TCursor::TCursor(Screen & screen, SettingsNode & node) : TObject(screen, node), m_pAnimation(new TSpriteAni(screen, node))
{
    PointT<float> hotSpot;
    impl::CoordParser::ParseXYString(node.GetString("ClickPoint{os}", std::string()), nullptr, &hotSpot);
    Sprite & sprite = *GetSprite();
    sprite.Placement().SetAbsoluteOrigin();
    // The center is a fraction of the sprite size: hot spot (8, 16) on a 32 by 32 sprite gives
    // (0.25, 0.5), so that point sits on the position.
    sprite.Placement().SetCenter(hotSpot.x / static_cast<float>(sprite.GetWidth()),
                                 hotSpot.y / static_cast<float>(sprite.GetHeight()));

    RefCounterPtr<SettingsNode> child;
    if (node.GetChild("ClickParticleEffect", true, child)) {
        m_pClickEffect = new TParticleEmitter(screen, *child);
    }
    RefCounterPtr<SettingsNode> perType;
    if (node.GetChild("ObjectClickParticleEffect", true, perType)) {
        RefCounterPtr<SettingsNodeEnumerator> children;
        perType->EnumChildren(children);
        while (children->Next(child)) {
            // One prototype per child, keyed by the child's name, which is matched against the
            // clicked object's type.
            m_ObjectClickEffects[child->GetName()] = new TParticleEmitter(screen, *child);
        }
    }
    screen.GetWindow().GetMouseInput().GetProtectedEventSource().AddSink(*this);
}

TCursor::~TCursor()
{
    // Undoes the constructor's subscription so that the mouse no longer reaches a destroyed
    // cursor.
    GetScreen().GetWindow().GetMouseInput().GetProtectedEventSource().RemoveSink(*this);
}

RefCounterPtr<TObject> TCursor::Clone() const
{
    return new TCursor(GetScreen(), GetObjectNode());
}

void TCursor::CalcScene(float dt)
{
    if (m_AutoUpdatePosition) {
        const Screen & screen = GetScreen();
        const PointT<float> world = screen.GetCoordConv().WindowToWorld(screen.GetWindow().GetMouseInput().GetMousePosition());
        GetSprite()->Placement().SetPosition(world, e_ValueTerm::Term0);
    }
    m_pAnimation->CalcScene(dt);
}

RefCounterPtr<TParticleEmitter> TCursor::MakeClickEffect(const std::string & objectType) const
{
    const auto found = m_ObjectClickEffects.find(objectType);
    // A per-type effect wins over the general one; with neither, the press spawns nothing.
    const TParticleEmitter * prototype = found != m_ObjectClickEffects.end() ? found->second.Get() : m_pClickEffect.Get();
    if (!prototype) {
        return nullptr;
    }
    // Each click gets its own clone, leaving the prototypes untouched for later clicks.
    return static_cast<TParticleEmitter *>(prototype->Clone().Get());
}

void TCursor::OnMouseButtonDown(MouseInput &, const MouseInputButtonEvent & event)
{
    // A click effect is decoration: when it cannot be made, the click spawns nothing.
    try {
        const RefCounterPtr<TParticleEmitter> effect = MakeClickEffect(event.GetHitTestInfo().GetObjectType());
        if (!effect) {
            return;
        }
        RectPlacement & placement = effect->GetGraphic()->Placement();
        placement.SetAbsoluteOrigin();
        // Placed at the cursor sprite's position rather than the raw mouse point, so with
        // auto-update off the effect appears where the sprite is drawn.
        placement.SetPosition(GetSprite()->Placement().GetPosition(false), e_ValueTerm::Term0);
        // On any other kind of screen the effect is built but never shown.
        if (auto * cursorScreen = dynamic_cast<impl::CursorScreen *>(&GetScreen())) {
            cursorScreen->GetClickEffects().Add(*new ParticleEmitterFadingEffect(*effect));
        }
    } catch (const Exception &) {
    }
}

namespace impl {

void TCursorFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const
{
    out = new TCursor(screen, node);
}

} // namespace impl
} // namespace zyn
