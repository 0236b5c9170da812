#pragma once

#include "engine/standard_screens/MessageScreen.h"
#include "frontend/DefaultPopupElementsExtractor.h"

namespace Brim {

// A message box: its two background pictures animate as one, turning and scaling about the
// middle of the part of the top picture that the message layout shows. Its other parts are
// those of any popup.
class MessagePopupElementsExtractor : public DefaultPopupElementsExtractor {
public:
    explicit MessagePopupElementsExtractor(zyn::MessageScreen * screen);

    bool CanHandle(zyn::Screen & screen) const override;
    zyn::RefCounterPtr<PopupElementsExtractor> CreateFor(zyn::Screen & screen) const override;
    // A message box with one background animates that one; with none, nothing.
    bool GetBackground(PopupElement & out) override;

private:
    zyn::ScreenRefCounterPtr<zyn::MessageScreen> m_pMessage;
};

} // namespace Brim
