#pragma once

#include "engine/graphics/drawables/FillRect.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/resources/TextMacros.h"
#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TObjectFactory.h"
#include "engine/tobjects/TParentObjectLink.h"

#include <string>

namespace zyn {

class BitmapFont;

// A block of text in a bitmap font ("TText"): the node's "Text", or the localised text of a
// text id, laid out in a box, optionally over a plain background. It follows permanent
// language changes until it is detached from its settings.
class TText : public TObject, public TParentObjectLink {
public:
    TText(Screen & screen, SettingsNode & node);
    ~TText() override;

    // Reloads the font; an attached object also its text.
    void UpdateLocalizedResources() override;
    // A detached object's clone shows the same current text.
    RefCounterPtr<TObject> Clone() const override;
    void CalcScene(float dt) override;
    void Render() override;
    Graphic * GetGraphic() const override { return m_pText.Get(); }

    bool IsParentEnabled() const override { return IsEnabled(); }
    bool IsParentInteractive() const override { return false; }
    void GetParentObjectRect(RectT<float> & rect) const override { rect = m_pText->GetPlacementRect(true); }

    Text & GetText() const { return *m_pText; }
    // While detached, language changes keep the text that the program set on the Text.
    void SetDetachedFromXml(bool detached) { m_DetachedFromXml = detached; }
    // Shows the text of another id, with the table's placeholders replaced (the table, not
    // owned, may be null), from now on.
    void SetTextId(const std::string & textId, const StringUtilityT<char>::WildcardInfo * placeholders);
    // "TextId", else the node's path; ids other than "framework/..." are relative to the
    // node's settings root.
    std::string GetTextId() const;

private:
    std::string GetTextByTextId() const;
    // The node's "Text" when present, else the text of the resolved text id.
    std::string GetNodeText() const;
    unsigned MakeTextStyle() const;
    RefCounterPtr<BitmapFont> LoadFont() const;

    RefCounterPtr<Text> m_pText;
    RefCounterPtr<FillRect> m_pBackground;
    bool m_DetachedFromXml = false;
    std::string m_TextId;
    const StringUtilityT<char>::WildcardInfo * m_pPlaceholders = nullptr;
};

// The text of a text id: its first element names the text resource, the rest is the key. A
// text nobody knows shows the key between question marks (found, when given, says which).
std::string GetTextOfTextId(const std::string & textId, bool * found = nullptr);

// Shows text in the object, shortened to a head and "..." until it fits its box (as the
// graphic's FitText does); the head never ends inside a UTF-8 character.
void FitText(TText & object, const std::string & text);

namespace impl {

class TTextFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TText"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl

} // namespace zyn
