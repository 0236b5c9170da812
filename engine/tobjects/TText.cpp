/*
 * Builds a text object from its settings node. The font comes from "Source{os}", the string from
 * "Text" or a resolved text id, and the box, offset, alignment flags, colour and alpha from other
 * children. The constructor creates the Text graphic and, when asked for, a FillRect background.
 * CalcScene lays the text out each frame and copies its size and placement to the background, so
 * Render draws the background under the text. SetTextId and UpdateLocalizedResources share
 * m_TextId and the placeholder table, so a language change re-reads the same id and repeats the
 * macro replacement unless the object is detached.
 */
#include "engine/tobjects/TText.h"

#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/fonts/FitText.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TObjectPlacement.h"
#include "engine/tobjects/TSpriteBase.h"

namespace zyn {

TText::TText(Screen & screen, SettingsNode & node) : TObject(screen, node)
{
    // LoadFont reads the node through GetObjectNode, so the TObject base must already be built; it
    // throws when "Source{os}" is missing.
    RefCounterPtr<BitmapFont> font = LoadFont();
    const RectT<float> & world = screen.GetWorldProjection().GetWorldRect();
    // The box width defaults to the full world width (right minus left); the height default of 0
    // is passed to the Text as given.
    const PointT<float> box(node.GetFloat("Width{os}", world.right - world.left), node.GetFloat("Height{os}", 0.0f));
    const PointT<float> offset(node.GetFloat("HOffset{os}", 0.0f), node.GetFloat("VOffset{os}", 0.0f));
    m_pText = new Text(*font, GetNodeText(), false, box, MakeTextStyle(), offset);
    // Placement and centre are written into the Text's own placement, so the Text must exist
    // first.
    LoadRectPlacement(node, m_pText->Placement());
    ChangePlacementCenter(node, *m_pText);
    m_pText->Placement().SetPositionCensor(GetPositionCensor());

    Color color;
    // A missing or unparsable "Color" leaves the font colour as it is; a parsed one is multiplied
    // in.
    if (FromXml(node.GetString("Color", std::string()), color)) {
        m_pText->SetColor(color, e_EnvColorMode::Multiply);
    }
    m_pText->SetAlpha(node.GetFloat("Alpha", 1.0f), e_ValueTerm::Term0);
    const Color background = node.GetValue<Color>("BackgroundColor", Color::NoColor());
    // Color::NoColor() serves as the "no background" value, so the FillRect exists only when the
    // setting is given; CalcScene keeps its size in step with the text.
    if (background != Color::NoColor()) {
        m_pBackground = new FillRect(screen.GetRenderer(), m_pText->GetWidth(), m_pText->GetHeight(), background);
    }
}

TText::~TText()
{
    // m_pBackground is null when no background was set, and that null pointer is passed as it is.
    ReleasePositionCensor(m_pText.Get(), GetPositionCensor());
    ReleasePositionCensor(m_pBackground.Get(), GetPositionCensor());
}

RefCounterPtr<BitmapFont> TText::LoadFont() const
{
    bool absent = false;
    // The absent flag tells a missing child from an empty one: only a missing "Source{os}" throws,
    // while an empty spec still goes to the font manager.
    const std::string spec = GetObjectNode().GetString("Source{os}", std::string(), &absent);
    if (absent) {
        GetObjectNode().ThrowInvalidChildException("Source{os}");
    }
    RefCounterPtr<BitmapFont> font;
    GetScreen().GetFontManager().GetFont(spec, font);
    return font;
}

unsigned TText::MakeTextStyle() const
{
    const SettingsNode & node = GetObjectNode();
    unsigned style = 0;
    const std::string horizontal = node.GetString("HAlignment{os}", std::string());
    // Example: "center" plus a missing VAlignment gives c_TextAlignCenter | c_TextAlignMiddle.
    // Only "top" sets no vertical flag, so an empty or unknown value falls to middle.
    if (horizontal == "center") {
        style |= c_TextAlignCenter;
    } else if (horizontal == "right") {
        style |= c_TextAlignRight;
    }
    const std::string vertical = node.GetString("VAlignment{os}", std::string());
    if (vertical == "bottom") {
        style |= c_TextAlignBottom;
    } else if (vertical != "top") {
        style |= c_TextAlignMiddle;
    }
    const bool wordWrap = node.GetValue<bool>("WordWrap", true);
    if (!wordWrap) {
        style |= c_TextSingleLine;
    }
    if (node.GetValue<bool>("Capitalize", false)) {
        style |= c_TextCapitals;
    }
    // EvenLines is ignored when WordWrap is false, that is, when the style already has
    // c_TextSingleLine.
    if (wordWrap && node.GetValue<bool>("EvenLines", false)) {
        style |= c_TextEvenLines;
    }
    return style;
}

std::string TText::GetTextId() const
{
    const SettingsNode & node = GetObjectNode();
    bool absent = false;
    const std::string id = node.GetString("TextId", std::string(), &absent);
    if (absent) {
        return node.GetPath().String();
    }
    // compare(0, 10, ...) tests the 10-character prefix "framework/", and such ids stay absolute.
    // Example: with node root "menu", TextId "title" gives "menu/title", while "framework/ok" is
    // returned unchanged.
    if (id.compare(0, 10, "framework/") == 0) {
        return id;
    }
    return node.GetPath().RootElement() + "/" + id;
}

std::string GetTextOfTextId(const std::string & textId, bool * found)
{
    const XmlPath path(textId);
    // "menu/title/main" reads the key "title/main" from the resource "menu".
    const std::string key = path.SubPath(1).String();
    try {
        return GetResourceText(path.RootElement(), key, found);
    } catch (const Exception &) {
        // A text resource that does not exist knows no text either.
        if (found) {
            *found = false;
        }
        // The fallback shows only the key: "menu/title" gives "?title?".
        return "?" + key + "?";
    }
}

std::string TText::GetNodeText() const
{
    bool absent = false;
    const std::string text = GetObjectNode().GetString("Text", std::string(), &absent);
    // A present but empty "Text" still wins over the text id.
    return absent ? GetTextOfTextId(GetTextId()) : text;
}

std::string TText::GetTextByTextId() const
{
    // Placeholders are replaced after the lookup, so they apply to the node text as well as to an
    // id set by SetTextId.
    std::string text = m_TextId.empty() ? GetNodeText() : GetTextOfTextId(m_TextId);
    if (m_pPlaceholders) {
        ReplaceTextMacros(text, *m_pPlaceholders);
    }
    return text;
}

void TText::SetTextId(const std::string & textId, const StringUtilityT<char>::WildcardInfo * placeholders)
{
    // Only the pointer is kept and later language updates dereference it again, so the table must
    // stay alive until another SetTextId replaces it.
    m_TextId = textId;
    m_pPlaceholders = placeholders;
    m_pText->SetText(GetTextByTextId(), false);
}

void TText::UpdateLocalizedResources()
{
    RefCounterPtr<BitmapFont> font = LoadFont();
    if (m_DetachedFromXml) {
        m_pText->SetFont(*font);
    } else {
        m_pText->SetText(*font, GetTextByTextId());
    }
}

RefCounterPtr<TObject> TText::Clone() const
{
    // The clone is rebuilt from the node and does not receive m_TextId, the placeholders or the
    // detached flag; only a detached source's current text is copied.
    RefCounterPtr<TText> clone(new TText(GetScreen(), GetObjectNode()));
    if (m_DetachedFromXml) {
        clone->GetText().SetText(m_pText->GetText(), false);
    }
    return clone;
}

void TText::CalcScene(float)
{
    // The text is laid out before its size is read, so the background matches this frame's layout.
    m_pText->CalcText();
    if (!m_pBackground) {
        return;
    }
    m_pBackground->SetSize(m_pText->GetWidth(), m_pText->GetHeight());
    // Copying the whole placement puts the background exactly where the text is.
    m_pBackground->Placement() = m_pText->Placement();
}

void TText::Render()
{
    if (m_pBackground) {
        m_pBackground->Render();
    }
    m_pText->Render();
}

void FitText(TText & object, const std::string & text)
{
    FitText(object.GetText(), text);
}

void impl::TTextFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo,
                                RefCounterPtr<TObjectBase> & out) const
{
    out = new TText(screen, node);
}

} // namespace zyn
