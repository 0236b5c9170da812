/*
 * Manages a button caption as a TText whose parent is the button. Its placement and font follow
 * the button state through four slots: normal, mouse-over, pressed and grayed. Update applies a
 * state's slot; during a cross-fade of the look it clones the caption into a snapshot that fades
 * out while the live caption fades in. CalcScene advances the text, drops the snapshot once the
 * look's fade ends, reapplies alpha and lays out the optional underline. Render draws the
 * snapshot, then the caption, then the underline.
 */
#include "engine/controls/TButtonCaption.h"

#include "engine/graphics/view/CoordParser.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TParentObjectLink.h"

namespace zyn::impl {

namespace {

constexpr int c_NoIndex = -1;

// MouseOver and Highlighted share slot 1. Disappearing and any other state get no slot, so the
// caption keeps the last look applied to it.
int StateIndex(e_TButtonState state)
{
    switch (state) {
    case e_TButtonState::Normal:
        return 0;
    case e_TButtonState::MouseOver:
    case e_TButtonState::Highlighted:
        return 1;
    case e_TButtonState::Pressed:
        return 2;
    case e_TButtonState::Grayed:
        return 3;
    default:
        return c_NoIndex;
    }
}

// The placement of a position key, else the fallback.
RectPlacement ReadPlacement(const SettingsNode & node, const std::string & key, const RectPlacement & fallback)
{
    bool absent = false;
    const std::string text = node.GetString(key, std::string(), &absent);
    RectPlacement placement = fallback;
    // A key that is present is parsed over a copy of the fallback; an absent key returns the
    // fallback unchanged.
    if (!absent) {
        CoordParser::ParseXYString(text, placement);
    }
    return placement;
}

// The text of the caption is in front only when it and its parents are enabled.
void RenderIfEnabled(TText * text)
{
    if (text && text->IsEnabled()) {
        text->Render();
    }
}

} // namespace

TButtonCaption::TButtonCaption(Screen & screen, SettingsNode & node, TParentObjectLink & button,
                               const PointT<float> & frameSize)
    : m_pNode(&node), m_pButton(&button), m_FrameSize(frameSize), m_pCaption(new TText(screen, node))
{
    m_pCaption->SetParent(&button);
    m_pCaption->GetText().SetPlacementSize(frameSize.x, frameSize.y);
    const RectPlacement & own = m_pCaption->GetText().Placement();
    // Fallback chain: mouse-over falls back to normal, pressed to mouse-over, and grayed to
    // normal. With only MouseOverPosition set, for example, pressed uses it too.
    m_Placements[0] = own;
    m_Placements[1] = ReadPlacement(node, "MouseOverPosition{os}", m_Placements[0]);
    m_Placements[2] = ReadPlacement(node, "PressedPosition{os}", m_Placements[1]);
    m_Placements[3] = ReadPlacement(node, "GrayedPosition{os}", m_Placements[0]);
    LoadFonts();
    if (node.GetValue<bool>("HyperlinkStyle", false)) {
        // Starts white and of zero size, centred horizontally on its top edge. CalcScene sizes,
        // places and tints it each frame.
        m_pUnderline = new FillRect(screen.GetRenderer(), 0.0f, 0.0f, Color(255, 255, 255, 255));
        m_pUnderline->Placement().SetCenter(0.5f, 0.0f);
    }
}

TButtonCaption::~TButtonCaption() = default;

void TButtonCaption::LoadFonts()
{
    BitmapFontManager & fonts = m_pCaption->GetScreen().GetFontManager();
    // Source is required. Each state font that is empty or names the same font shares the normal
    // font object instead of being looked up again.
    const std::string normalName = m_pNode->GetExistingString("Source{os}");
    fonts.GetFont(normalName, m_Fonts[0]);
    const char * const keys[] = {"MouseOverFont{os}", "PressedFont{os}", "GrayedFont{os}"};
    for (int index = 1; index < 4; ++index) {
        const std::string name = m_pNode->GetString(keys[index - 1], std::string());
        if (name.empty() || name == normalName) {
            m_Fonts[index] = m_Fonts[0];
        } else {
            fonts.GetFont(name, m_Fonts[index]);
        }
    }
}

void TButtonCaption::SetStateFont(e_TButtonState state, BitmapFont * font)
{
    const int index = StateIndex(state);
    if (font && index != c_NoIndex) {
        m_Fonts[index] = font;
    }
}

void TButtonCaption::ApplyState(e_TButtonState state)
{
    const int index = StateIndex(state);
    if (index == c_NoIndex) {
        return;
    }
    Text & text = m_pCaption->GetText();
    text.Placement() = m_Placements[index];
    // Assigning the stored placement replaces the live one, so the caption's position censor is
    // set again after it.
    text.Placement().SetPositionCensor(m_pCaption->GetPositionCensor());
    text.SetFont(*m_Fonts[index]);
}

void TButtonCaption::ApplyAlpha(const TButtonAnimation & animation)
{
    // During a fade, the snapshot's alpha falls as the caption's rises: at progress 0.25 the
    // snapshot has 0.75 and the caption 0.25. Without a snapshot, the caption takes the look's
    // combined alpha.
    const float progress = animation.GetFadingSprite() ? animation.GetFadeProgress() : 0.0f;
    if (m_pPrevious) {
        m_pPrevious->GetText().SetAlpha(1.0f - progress, e_ValueTerm::Term0);
        m_pCaption->GetText().SetAlpha(progress, e_ValueTerm::Term0);
    } else {
        m_pCaption->GetText().SetAlpha(animation.GetAlpha(e_ValueTerm::Combined), e_ValueTerm::Term0);
    }
}

void TButtonCaption::Update(const TButtonAnimation & animation, bool crossFade)
{
    if (crossFade && animation.GetFadingSprite()) {
        // The clone reads its node again; it takes the caption's current look.
        const Text & current = m_pCaption->GetText();
        // The snapshot is made before ApplyState changes the live caption. The clone reads its
        // node, so its text, font and placement are overwritten with the live caption's.
        m_pPrevious = static_cast<TText *>(m_pCaption->Clone().Get());
        m_pPrevious->SetParent(m_pButton);
        m_pPrevious->SetDetachedFromXml(true);
        Text & snapshot = m_pPrevious->GetText();
        snapshot.SetPlacementSize(m_FrameSize.x, m_FrameSize.y);
        snapshot.SetText(current.GetFontDrawer().GetFont(), current.GetText());
        snapshot.Placement() = current.Placement();
        snapshot.Placement().SetPositionCensor(m_pPrevious->GetPositionCensor());
    }
    ApplyState(animation.GetState());
    ApplyAlpha(animation);
}

void TButtonCaption::CalcScene(const TButtonAnimation & animation, float dt)
{
    m_pCaption->CalcScene(dt);
    // A snapshot is kept only while the look still has a fading sprite.
    if (m_pPrevious && !animation.GetFadingSprite()) {
        m_pPrevious = nullptr;
    }
    ApplyAlpha(animation);
    if (!m_pUnderline) {
        return;
    }
    Text & text = m_pCaption->GetText();
    const RectT<float> rect = text.GetPlacementRect(true);
    m_pUnderline->SetSize(text.GetMeasuredWidth(), 1.0f);
    // The underline spans the measured text width, with its centre half that width right of the
    // text's left edge. It sits 5 units above the measured height: a 20-high text puts it 15 below
    // the top.
    m_pUnderline->Placement().SetPosition(rect.left + 0.5f * m_pUnderline->GetWidth(), rect.top, e_ValueTerm::Term0);
    m_pUnderline->Placement().SetTranslation(0.0f, text.GetMeasuredHeight() - 5.0f, e_ValueTerm::Term0);
    Color colour = text.GetColor();
    // The text colour's alpha is scaled by the text's combined alpha: 200 at 0.5 gives 100.
    colour.a = static_cast<std::uint8_t>(colour.a * text.GetAlpha(e_ValueTerm::Combined));
    m_pUnderline->SetColor(colour);
}

void TButtonCaption::Render()
{
    // The live caption is drawn after the snapshot, so it lies on top of it.
    RenderIfEnabled(m_pPrevious.Get());
    RenderIfEnabled(m_pCaption.Get());
    if (m_pUnderline) {
        m_pUnderline->Render();
    }
}

void TButtonCaption::UpdateLocalizedResources()
{
    LoadFonts();
    m_pCaption->UpdateLocalizedResources();
    // The snapshot holds the caption's words in the language just left: fading it out over the
    // new words would show a stale caption, so the caption takes the look's alpha at once.
    m_pPrevious = nullptr;
}

} // namespace zyn::impl
