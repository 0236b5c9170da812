#pragma once

#include "engine/runtime/ProgressInfo.h"
#include "engine/screens/GameContext.h"

namespace zyn {

// Shows the window's wait indicator while a long operation runs and lets the window handle
// its messages at the start and the end.
class WaitProgressIndicator : public ProgressIndicator {
public:
    explicit WaitProgressIndicator(GameContext & context);
    ~WaitProgressIndicator() override;

    // The indicator goes once the whole is done.
    void SetProgress(float progress) override;

private:
    void ShowIndicator(bool show) const;

    RefCounterPtr<GameContext> m_pContext;
};

} // namespace zyn
