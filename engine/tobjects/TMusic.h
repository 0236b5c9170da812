#pragma once

#include "engine/tobjects/TSound.h"

namespace zyn {

// The screen's music ("TMusic"): pushed on the game's music stack while the screen is
// shown. With "PlayOnLoad" it also plays its event as a cue, as a TSound does.
class TMusic : public TSound {
public:
    using TSound::TSound;

    void OnScreenShow(Screen & screen) override;
    void OnScreenHide(Screen & screen) override;
};

namespace impl {

class TMusicFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TMusic"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl

} // namespace zyn
