#pragma once

#include "engine/runtime/RefCounter.h"

#include <sstream>
#include <string>
#include <vector>

namespace zyn {

// Receives the progress of a long operation as a fraction of the whole, 0 to 1.
class ProgressIndicator : public virtual RefCounter {
public:
    virtual void SetProgress(float progress) = 0;
    virtual void SetProgressText(const std::string &) {}
};

// The part of a progress indicator's scale that one operation covers. Passed by value into
// every load and recreate operation; an operation reports fractions of its own work and hands
// sub-ranges to the operations it calls, so nested loaders need not know where they sit. In
// debug mode a named report measures its time and, when it ends, adds one line to a timing
// tree that the outermost report prints to standard output.
class ProgressInfo {
public:
    ProgressInfo(ProgressIndicator * indicator, const std::string & name);
    // The copy makes the timing line in place of the source, which stays silent.
    ProgressInfo(const ProgressInfo & other);
    ProgressInfo & operator=(const ProgressInfo &) = delete;
    virtual ~ProgressInfo();

    // Reports go nowhere.
    static ProgressInfo NoProgress();

    // The range [from, to] of this report's own range.
    ProgressInfo GetSubProgress(float from, float to, const std::string & name) const;

    virtual void SetProgress(float progress) const;
    virtual void SetProgressText(const std::string & text) const;

    float GetFrom() const { return m_From; }
    float GetTo() const { return m_To; }
    int GetDepth() const { return m_Depth; }

private:
    float CalcSubProgress(float x) const { return m_From + (m_To - m_From) * x; }
    // This report's share of its parent's range (of the whole without a parent).
    float CalcInParentRange() const;
    void ReportDebugInfo() const;
    void SetSubDebugInfo(float seconds, const std::string & lines) const;

    const ProgressInfo * m_pParent = nullptr;
    RefCounterPtr<ProgressIndicator> m_pIndicator;
    float m_From = 0.0f;
    float m_To = 1.0f;
    int m_Depth = 0;
    double m_StartTime = 0.0;
    // Mutable: reporting is const, and the line is made once, by whichever copy ends first.
    mutable std::string m_DebugName;
    mutable std::ostringstream m_Lines;
    mutable std::vector<float> m_Times;
};

} // namespace zyn
