#pragma once

#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/TScreen.h"
#include "frontend/PopupElementsExtractor.h"

#include <set>
#include <string>

namespace zyn {
class TObject;
class TObjectList;
} // namespace zyn

namespace Brim {

// Any described popup: its top-level object "Background", and every other object in
// drawing order, panels entered instead of taken. An object's own "OpenTransitionAnimation"
// and "CloseTransitionAnimation" name its animations.
class DefaultPopupElementsExtractor : public PopupElementsExtractor {
public:
    // Without a screen it only makes extractors for screens.
    explicit DefaultPopupElementsExtractor(zyn::TScreen * screen);

    bool CanHandle(zyn::Screen &) const override { return true; }
    zyn::RefCounterPtr<PopupElementsExtractor> CreateFor(zyn::Screen & screen) const override;
    bool GetBackground(PopupElement & out) override;
    void GetElements(std::vector<PopupElement> & out) override;

protected:
    // False when the object has no capable graphic.
    static bool FillElement(const zyn::TObject & object, PopupElement & out);
    zyn::TScreen * GetScreen() const { return m_pScreen.Get(); }

private:
    void CollectElements(const zyn::TObjectList & list, std::vector<PopupElement> & out) const;

    zyn::ScreenRefCounterPtr<zyn::TScreen> m_pScreen;
    std::set<std::string> m_Excluded;
};

} // namespace Brim
