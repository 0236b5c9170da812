/*
 * Subscribes to its remark channel for its lifetime and marks itself done at the first close
 * signal.
 */
#include "game/ui/RemarkWaitedOp.h"

#include "game/ui/Remark.h"

namespace TarnelCore {

RemarkWaitedOp::RemarkWaitedOp(Remark & remark) : m_pRemark(&remark)
{
    remark.AddSink(*this);
}

RemarkWaitedOp::~RemarkWaitedOp()
{
    m_pRemark->RemoveSink(*this);
}

void RemarkWaitedOp::OnRemarkClosed(Remark &)
{
    m_Done = true;
}

} // namespace TarnelCore
