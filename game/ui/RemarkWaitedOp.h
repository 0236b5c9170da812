#pragma once

#include "game/flow/GameWaitedOp.h"
#include "game/ui/RemarkEventSink.h"

namespace TarnelCore {

// The remark that a script waits for ("remark"): done with the next close of its channel. A
// remark that a newer one replaced is not closed, so its operation waits for the newer one.
class RemarkWaitedOp : public GameWaitedOp, public RemarkEventSink {
public:
    static constexpr const char * c_Name = "remark";

    explicit RemarkWaitedOp(Remark & remark);
    ~RemarkWaitedOp() override;
    RemarkWaitedOp(const RemarkWaitedOp &) = delete;
    RemarkWaitedOp & operator=(const RemarkWaitedOp &) = delete;

    const char * GetName() const override { return c_Name; }
    bool IsDone() const override { return m_Done; }

    void OnRemarkClosed(Remark & remark) override;

private:
    zyn::RefCounterPtr<Remark> m_pRemark;
    bool m_Done = false;
};

} // namespace TarnelCore
