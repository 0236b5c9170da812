/*
 * Drives a tooltip panel built from a settings description and updated through the screen's event
 * callbacks. Load finds the text and border objects inside the panel. ShowTooltip and HideTooltip
 * set the texts and claim or release the shared TooltipSentry slot, so only one tooltip shows at a
 * time. Each OnScreenCalcScene counts down the show delay, fades the panel in, measures the texts,
 * places the panel at its anchor and stretches the border pieces to the text area. Render then
 * draws the panel with the screen's world projection.
 */
#include "engine/tobjects/Tooltip.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlValue.h"
#include "engine/screens/TScreen.h"
#include "engine/shell/Window.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/TSpriteBase.h"
#include "engine/tobjects/TText.h"
#include "engine/tobjects/TooltipSentry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zyn {

namespace {

// Rounds half up: 2.5 gives 3, and -2.5 gives -2.
float Round(float value)
{
    return std::floor(value + 0.5f);
}

// Exactly two comma-separated numbers, else (0, 0).
PointT<float> ParseBindingPos(const std::string & text)
{
    std::vector<std::string> parts;
    SplitString(text, parts, ',');
    PointT<float> point;
    // "0.5,1" gives (0.5, 1); "0.5", "1,2,3" or "a,1" give (0, 0).
    if (parts.size() != 2 || !FromXml(parts[0], point.x) || !FromXml(parts[1], point.y)) {
        return PointT<float>();
    }
    return point;
}

// Replaces the text when it differs and lays it out again.
void ShowText(TText & object, const std::string & text)
{
    object.GetText().SetText(text, false);
}

// The position of a piece's placement before its translation and its parent's rectangle.
PointT<float> UntranslatedTopLeft(const Graphic & graphic)
{
    // LayOutPieces subtracts this position from its target, so the translation it sets lands the
    // piece on the target whatever its authored position.
    const RectT<float> rect = graphic.GetPlacementRect(false);
    return PointT<float>(rect.left, rect.top);
}

} // namespace

Tooltip::Tooltip(TScreen & screen, const std::string & name) : m_Screen(screen)
{
    // Load throws when a required object is missing; the reset drops any panel already built, so
    // the other methods see a null panel.
    try {
        Load(name);
    } catch (const Exception &) {
        // The exception's log record says what the description lacks; the tooltip stays inert.
        m_pPanel.Reset();
    }
    // A new tooltip starts hidden; HideTooltip also works with a null panel.
    HideTooltip();
    m_Screen.GetEvents().AddSink(*this);
}

Tooltip::Tooltip(const Tooltip & other)
    : ScreenEventSink(other),
      m_Screen(other.m_Screen),
      m_pPanel(other.m_pPanel),
      m_pText(other.m_pText),
      m_pHeader(other.m_pHeader),
      m_pBody(other.m_pBody),
      m_pRight(other.m_pRight),
      m_pBottom(other.m_pBottom),
      m_pCorner(other.m_pCorner),
      m_Position(other.m_Position),
      m_Binding(other.m_Binding),
      m_CurrentText(other.m_CurrentText),
      m_CurrentHeader(other.m_CurrentHeader),
      m_FadeInTime(other.m_FadeInTime),
      m_ShowDelay(other.m_ShowDelay),
      m_DelayTimer(other.m_DelayTimer),
      m_AllowOffScreen(other.m_AllowOffScreen)
{
    // The copy shares the panel but registers as its own sink, so each copy receives the
    // calc-scene calls.
    m_Screen.GetEvents().AddSink(*this);
}

Tooltip::~Tooltip()
{
    HideTooltip();
    m_Screen.GetEvents().RemoveSink(*this);
}

void Tooltip::Load(const std::string & name)
{
    RefCounterPtr<SettingsNode> node;
    // A non-empty name loads that settings path. Otherwise a missing "Tooltip" child leaves the
    // panel null, without an exception.
    if (!name.empty()) {
        node = EasySettings(name);
    } else if (!m_Screen.GetObjectNode().GetChild("Tooltip", false, node)) {
        return;
    }
    m_pPanel = new TPanel(m_Screen, *node, ProgressInfo::NoProgress());
    const TObjectList & objects = m_pPanel->GetObjects();
    // FindTypedObject leaves m_pHeader null when there is no "Header"; the other five objects use
    // GetTypedObject.
    objects.FindTypedObject("Header", m_pHeader);
    objects.GetTypedObject("Text", m_pText);
    objects.GetTypedObject("Body", m_pBody);
    objects.GetTypedObject("Right", m_pRight);
    objects.GetTypedObject("Bottom", m_pBottom);
    objects.GetTypedObject("Corner", m_pCorner);
    m_pPanel->Placement().SetAbsoluteOrigin();
    m_Binding = ParseBindingPos(node->GetString("BindingPos", std::string()));
    // Both times default to 0, which means no delay and no fade.
    m_ShowDelay = node->GetFloat("Properties/ShowDelay", 0.0f);
    m_FadeInTime = node->GetFloat("Properties/FadeInTime", 0.0f);
}

void Tooltip::ShowTooltip(const std::string & text, const std::string & header)
{
    // Passing the same pair again is ignored, so repeated calls do not restart the delay.
    if (!m_pPanel || (text == m_CurrentText && header == m_CurrentHeader)) {
        return;
    }
    TooltipSentry & sentry = TooltipSentry::Instance();
    // While another tooltip holds the sentry, this one neither stores nor shows anything.
    if (sentry.GetShownTooltip() && sentry.GetShownTooltip() != this) {
        return;
    }
    m_CurrentText = text;
    m_CurrentHeader = header;
    if (text.empty() && header.empty()) {
        HideTooltip();
        return;
    }
    // Alpha restarts at 0 and the timer at m_ShowDelay, so each new text waits and fades in again.
    m_DelayTimer = m_ShowDelay;
    m_pPanel->SetAlpha(0.0f, e_ValueTerm::Term0);
    ShowTexts(text, header);
    m_pPanel->SetEnabled(true);
    sentry.SetShownTooltip(this);
}

void Tooltip::ShowTexts(const std::string & text, const std::string & header)
{
    // Example: text "Save" with header "File" fills both objects; text "Save" with no header puts
    // "Save" in the header object and empties the text object.
    if (!header.empty()) {
        if (m_pHeader) {
            ShowText(*m_pHeader, header);
        }
        ShowText(*m_pText, text);
    } else if (m_pHeader) {
        ShowText(*m_pHeader, text);
        ShowText(*m_pText, std::string());
    } else {
        ShowText(*m_pText, text);
    }
}

void Tooltip::HideTooltip()
{
    m_CurrentText.clear();
    m_CurrentHeader.clear();
    TooltipSentry & sentry = TooltipSentry::Instance();
    if (sentry.GetShownTooltip() == this) {
        sentry.SetShownTooltip(nullptr);
    }
    if (!m_pPanel) {
        return;
    }
    // OnScreenCalcScene checks these emptied texts to keep the panel disabled.
    ShowText(*m_pText, std::string());
    if (m_pHeader) {
        ShowText(*m_pHeader, std::string());
    }
    m_pPanel->SetEnabled(false);
}

bool Tooltip::IsTooltipShown() const
{
    return m_pPanel && m_pPanel->IsEnabled();
}

void Tooltip::SetTooltipBindPos(const PointT<float> & binding)
{
    // Only a changed binding restarts the delay and fade.
    if (m_pPanel && binding != m_Binding) {
        m_DelayTimer = m_ShowDelay;
        m_pPanel->SetAlpha(0.0f, e_ValueTerm::Term0);
    }
    m_Binding = binding;
}

void Tooltip::OnScreenCalcScene(Screen &, float dt)
{
    if (!m_pPanel) {
        return;
    }
    // Example: ShowDelay 0.5, FadeInTime 0.25 and dt 0.1. The timer runs out after about five
    // frames; alpha then grows by 0.4 per frame and reaches 1 on the third.
    if (m_DelayTimer > 0.0f) {
        m_DelayTimer -= dt;
    }
    if (m_DelayTimer <= 0.0f) {
        // The panel's own term, not the alpha combined with its parents', and never above 1.
        const float alpha =
            m_FadeInTime > 0.0f ? std::min(m_pPanel->GetAlpha(e_ValueTerm::Term0) + dt / m_FadeInTime, 1.0f) : 1.0f;
        m_pPanel->SetAlpha(alpha, e_ValueTerm::Term0);
    }
    m_pPanel->CalcScene(dt);
    // Empty texts disable the panel here too, even after ShowTooltip enabled it.
    if (m_pText->GetText().GetText().empty() && (!m_pHeader || m_pHeader->GetText().GetText().empty())) {
        m_pPanel->SetEnabled(false);
        return;
    }
    const PointT<float> textArea = MeasureTexts();
    // The panel size is the text area plus the right border's width and the bottom border's
    // height.
    const PointT<float> size(textArea.x + static_cast<float>(m_pRight->GetSprite()->GetWidth()),
                             textArea.y + static_cast<float>(m_pBottom->GetSprite()->GetHeight()));
    const PointT<float> topLeft = PlacePanel(size);
    LayOutPieces(textArea);
    m_pPanel->Placement().SetPosition(topLeft, e_ValueTerm::Term0);
}

PointT<float> Tooltip::MeasureTexts() const
{
    const Text & text = m_pText->GetText();
    const PointT<float> textPos = text.Placement().GetPosition(false);
    // The text's x offset is kept on both sides: text at x 8 measuring 100.4 gives 2*8 + 100 =
    // 116. The height adds only the top offset.
    float width = Round(2.0f * textPos.x + Round(text.GetMeasuredWidth()));
    float height = Round(textPos.y + Round(text.GetMeasuredHeight()));
    if (m_pHeader) {
        const Text & header = m_pHeader->GetText();
        const PointT<float> headerPos = header.Placement().GetPosition(false);
        // The header widens the area to its own width and x offset plus the text's x offset as the
        // right margin.
        width = std::max(width, Round(header.GetMeasuredWidth()) + headerPos.x + textPos.x);
        height = std::max(height, Round(header.GetMeasuredHeight()) + headerPos.y);
    }
    return PointT<float>(width, height);
}

PointT<float> Tooltip::PlacePanel(const PointT<float> & size) const
{
    PointT<float> anchor = m_Position;
    // (0, 0) means "follow the mouse", so the world origin itself cannot be used as a fixed
    // anchor.
    if (anchor == PointT<float>()) {
        anchor = m_Screen.GetCoordConv().WindowToWorld(m_Screen.GetWindow().GetMouseInput().GetMousePosition());
    }
    // Example: anchor (400, 300), size (120, 40) and binding (0.5, 1) give the top-left (340,
    // 260), centred above the anchor.
    PointT<float> topLeft(anchor.x - size.x * m_Binding.x, anchor.y - size.y * m_Binding.y);
    if (m_AllowOffScreen) {
        return topLeft;
    }
    RectT<float> screen;
    m_Screen.GetScreenRect(screen);
    // The left edge is tested before the right one, so a panel wider than the screen ends flush
    // right; top and bottom work the same way.
    if (topLeft.x < screen.left) {
        topLeft.x = screen.left;
    }
    if (topLeft.x + size.x > screen.right) {
        topLeft.x = screen.right - size.x;
    }
    if (topLeft.y < screen.top) {
        topLeft.y = screen.top;
    }
    if (topLeft.y + size.y > screen.bottom) {
        topLeft.y = screen.bottom - size.y;
    }
    return topLeft;
}

void Tooltip::LayOutPieces(const PointT<float> & textArea)
{
    const int width = static_cast<int>(Round(textArea.x));
    const int height = static_cast<int>(Round(textArea.y));
    SpriteBase & body = *m_pBody->GetSprite();
    SpriteBase & right = *m_pRight->GetSprite();
    SpriteBase & bottom = *m_pBottom->GetSprite();
    SpriteBase & corner = *m_pCorner->GetSprite();
    // The body is clipped to the text area. Right and bottom keep their thickness and stretch
    // along one side, and the corner only moves.
    body.SetClipRect(RectT<int>(0, 0, width, height));
    right.SetClipRect(RectT<int>(0, 0, right.GetWidth(), height));
    // Each translation moves a piece from its untranslated spot to the far edge of the text area.
    right.Placement().SetTranslationX(textArea.x - UntranslatedTopLeft(right).x, e_ValueTerm::Term0);
    bottom.SetClipRect(RectT<int>(0, 0, width, bottom.GetHeight()));
    bottom.Placement().SetTranslationY(textArea.y - UntranslatedTopLeft(bottom).y, e_ValueTerm::Term0);
    const PointT<float> cornerTopLeft = UntranslatedTopLeft(corner);
    corner.Placement().SetTranslation(textArea.x - cornerTopLeft.x, textArea.y - cornerTopLeft.y, e_ValueTerm::Term0);
}

void Tooltip::Render()
{
    if (!IsTooltipShown() || m_DelayTimer > 0.0f) {
        return;
    }
    Renderer & renderer = m_Screen.GetRenderer();
    // The screen's projection is set for this draw and the previous one is restored afterwards, so
    // the caller's projection stays unchanged.
    RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(&m_Screen.GetWorldProjection());
    m_pPanel->Render();
    renderer.SetWorldProjection(previous.Get());
}

} // namespace zyn
