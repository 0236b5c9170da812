/*
 * Builds a text that moves and fades each frame at fixed rates read from its settings. It records
 * where it started so that Reset can restore it.
 */
#include "engine/tobjects/TFlyingText.h"

#include "engine/runtime/XmlValue.h"


namespace zyn {

TFlyingText::TFlyingText(Screen & screen, SettingsNode & node)
    : TObject(screen, node), m_pText(new TText(screen, node))
{
    // Missing keys give zero speed and zero fade, so such a text stands still and never fades.
    m_FlySpeed = node.GetValue("FlySpeed", PointT<float>());
    m_FadeSpeed = node.GetFloat("FadeSpeed", 0.0f);
    m_StartPosition = GetText().Placement().GetPosition(false);
    m_StartAlpha = GetText().GetAlpha(e_ValueTerm::Combined);
}

RefCounterPtr<TObject> TFlyingText::Clone() const
{
    return new TFlyingText(GetScreen(), GetObjectNode());
}

void TFlyingText::Reset()
{
    GetText().Placement().SetPosition(m_StartPosition, e_ValueTerm::Term0);
    GetText().SetAlpha(m_StartAlpha, e_ValueTerm::Term0);
}

void TFlyingText::CalcScene(float dt)
{
    Text & text = GetText();
    const PointT<float> position = text.Placement().GetPositionTerm(e_ValueTerm::Term0);
    // Movement and fade act on Term0 only. With FlySpeed (10, -20) and dt 0.5 the position moves
    // by (5, -10), and FadeSpeed 2 lowers alpha by 1.
    text.Placement().SetPosition(position.x + m_FlySpeed.x * dt, position.y + m_FlySpeed.y * dt, e_ValueTerm::Term0);
    text.SetAlpha(text.GetAlpha(e_ValueTerm::Term0) - m_FadeSpeed * dt, e_ValueTerm::Term0);
    // The inner TText is stepped after the new terms are set.
    m_pText->CalcScene(dt);
}

bool TFlyingText::IsAlive() const
{
    // The combined alpha is checked, not Term0, so the other terms also decide when the text
    // counts as gone.
    return GetText().GetAlpha(e_ValueTerm::Combined) > 0.0f;
}

void impl::TFlyingTextFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo,
                                      RefCounterPtr<TObjectBase> & out) const
{
    out = new TFlyingText(screen, node);
}

} // namespace zyn
