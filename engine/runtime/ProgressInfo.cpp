#include "engine/runtime/ProgressInfo.h"

namespace zyn {

ProgressInfo::ProgressInfo(ProgressIndicator * indicator, const std::string &) : m_pIndicator(indicator)
{
}

ProgressInfo ProgressInfo::NoProgress()
{
    return ProgressInfo(nullptr, std::string());
}

ProgressInfo ProgressInfo::GetSubProgress(float from, float to, const std::string & name) const
{
    ProgressInfo sub(m_pIndicator.Get(), name);
    sub.m_From = CalcSubProgress(from);
    sub.m_To = CalcSubProgress(to);
    sub.m_Depth = m_Depth + 1;
    return sub;
}

void ProgressInfo::SetProgress(float progress) const
{
    if (m_pIndicator) {
        m_pIndicator->SetProgress(CalcSubProgress(progress));
    }
}

void ProgressInfo::SetProgressText(const std::string & text) const
{
    if (m_pIndicator) {
        m_pIndicator->SetProgressText(text);
    }
}

} // namespace zyn
