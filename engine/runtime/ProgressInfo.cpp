/*
 * Maps each operation's own 0..1 progress onto its slice of the indicator's scale and, in debug
 * mode, builds a timing tree. Each sub-report keeps a pointer to the report that made it, so the
 * parent must outlive it. When a named report ends, it fills in its children's percentages, then
 * either appends its block to the parent's buffers or, at the root, prints the whole tree.
 */
#include "engine/runtime/ProgressInfo.h"

#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/runtime/SystemInfo.h"

#include <cmath>
#include <iostream>
#include <numeric>

namespace zyn {
namespace {

const char c_Placeholder[] = "%percent";

int RoundedPercent(double fraction)
{
    // Rounds half up for the non-negative fractions used here: 0.255 gives 26.
    return static_cast<int>(fraction * 100.0 + 0.5);
}

} // namespace

ProgressInfo::ProgressInfo(ProgressIndicator * indicator, const std::string & name)
    : m_pIndicator(indicator), m_StartTime(SystemInfo::Instance().GetTime()),
      m_DebugName(RuntimeEnvironment::IsDebugMode() ? name : std::string())
{
}

ProgressInfo::ProgressInfo(const ProgressInfo & other)
    : m_pParent(other.m_pParent), m_pIndicator(other.m_pIndicator), m_From(other.m_From), m_To(other.m_To),
      m_Depth(other.m_Depth), m_StartTime(other.m_StartTime), m_DebugName(other.m_DebugName)
{
    // Only the copy keeps the name, so the temporary returned by GetSubProgress ends silently and
    // the named object reports once.
    other.m_DebugName.clear();
}

ProgressInfo::~ProgressInfo()
{
    ReportDebugInfo();
}

ProgressInfo ProgressInfo::NoProgress()
{
    return ProgressInfo(nullptr, std::string());
}

ProgressInfo ProgressInfo::GetSubProgress(float from, float to, const std::string & name) const
{
    ProgressInfo sub(m_pIndicator.Get(), name);
    sub.m_pParent = this;
    // With a parent range 0.2..0.6, from 0.5 maps to 0.2 + 0.4 * 0.5 = 0.4.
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
    // Reaching 1 reports at once; the destructor then finds the name cleared and prints nothing
    // more.
    if (std::fabs(progress - 1.0f) <= 0.00001f) {
        ReportDebugInfo();
    }
}

void ProgressInfo::SetProgressText(const std::string & text) const
{
    if (m_pIndicator) {
        m_pIndicator->SetProgressText(text);
    }
}

float ProgressInfo::CalcInParentRange() const
{
    if (!m_pParent) {
        return m_To - m_From;
    }
    const float parentRange = m_pParent->m_To - m_pParent->m_From;
    // A parent 0.2..0.6 and a child 0.4..0.6 give 1.0 - 0.5 = 0.5 of the parent's range.
    return (m_To - m_pParent->m_From) / parentRange - (m_From - m_pParent->m_From) / parentRange;
}

void ProgressInfo::ReportDebugInfo() const
{
    if (m_DebugName.empty()) {
        return;
    }
    const double elapsed = SystemInfo::Instance().GetTime() - m_StartTime;
    const float total = std::accumulate(m_Times.begin(), m_Times.end(), 0.0f);
    std::string lines = m_Lines.str();
    std::size_t at = 0;
    // Each child block starts with one unfilled placeholder on its own line and arrives in the
    // same order as its time, so the n-th placeholder gets the n-th child's share of the summed
    // child times.
    for (const float seconds : m_Times) {
        at = lines.find(c_Placeholder, at);
        if (at == std::string::npos) {
            break;
        }
        const std::string percent = std::to_string(total > 0.0f ? RoundedPercent(seconds / total) : 0);
        lines.replace(at, sizeof(c_Placeholder) - 1, percent);
        at += percent.size();
    }
    std::ostringstream line;
    line << std::string(static_cast<std::size_t>(m_Depth) * 2, ' ') << m_DebugName << " "
         << RoundedPercent(CalcInParentRange()) << "%" << " : " << elapsed << "(" << total << ") s. " << c_Placeholder
         << "%\n"
         << lines;
    // Cleared before handing the block up, so a later SetProgress(1) or the destructor cannot add
    // it a second time.
    m_DebugName.clear();
    if (m_pParent) {
        m_pParent->SetSubDebugInfo(static_cast<float>(elapsed), line.str());
    } else {
        std::cout << "Progress Report\n" << line.str() << "\n";
    }
}

void ProgressInfo::SetSubDebugInfo(float seconds, const std::string & lines) const
{
    m_Times.push_back(seconds);
    m_Lines << lines;
}

} // namespace zyn
