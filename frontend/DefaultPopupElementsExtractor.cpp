/*
 * Splits a described screen into its background and its other animated parts. CreateFor binds a
 * new extractor to a screen. GetBackground looks up the top-level "Background". GetElements walks
 * the object tree in list order, entering panels and skipping excluded names, so the background is
 * never taken twice.
 */
#include "frontend/DefaultPopupElementsExtractor.h"

#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"

namespace Brim {

using namespace zyn;

namespace {

const char c_Background[] = "Background";

} // namespace

// Only the background's name is excluded, which keeps it out of the element list that GetElements
// fills.
DefaultPopupElementsExtractor::DefaultPopupElementsExtractor(TScreen * screen)
    : m_pScreen(screen), m_Excluded{c_Background}
{
}

RefCounterPtr<PopupElementsExtractor> DefaultPopupElementsExtractor::CreateFor(Screen & screen) const
{
    // A screen that is no TScreen gives a null screen, and the extractor then reports no
    // background and no elements.
    return new DefaultPopupElementsExtractor(dynamic_cast<TScreen *>(&screen));
}

bool DefaultPopupElementsExtractor::FillElement(const TObject & object, PopupElement & out)
{
    out.graphic = dynamic_cast<CapableGraphic *>(object.GetGraphic());
    if (!out.graphic) {
        return false;
    }
    const SettingsNode & node = object.GetObjectNode();
    out.openAnimation = node.GetString("OpenTransitionAnimation", std::string());
    out.closeAnimation = node.GetString("CloseTransitionAnimation", std::string());
    return true;
}

bool DefaultPopupElementsExtractor::GetBackground(PopupElement & out)
{
    RefCounterPtr<TObject> background;
    if (!m_pScreen || !m_pScreen->GetObjects().FindTypedObject(c_Background, background)) {
        return false;
    }
    return FillElement(*background, out);
}

void DefaultPopupElementsExtractor::GetElements(std::vector<PopupElement> & out)
{
    if (m_pScreen) {
        CollectElements(m_pScreen->GetObjects(), out);
    }
}

void DefaultPopupElementsExtractor::CollectElements(const TObjectList & list, std::vector<PopupElement> & out) const
{
    for (const RefCounterPtr<TObjectBase> & base : list.GetObjectVector()) {
        if (const auto * panel = dynamic_cast<const TPanel *>(base.Get())) {
            // A panel is never an element itself; only its children can be.
            CollectElements(panel->GetObjects(), out);
            continue;
        }
        const auto * object = dynamic_cast<const TObject *>(base.Get());
        PopupElement element;
        if (object && m_Excluded.count(object->GetObjectName()) == 0 && FillElement(*object, element)) {
            out.push_back(element);
        }
    }
}

} // namespace Brim
