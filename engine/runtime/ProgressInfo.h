#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

// Receives the progress of a long operation as a fraction of the whole, 0 to 1.
class ProgressIndicator : public virtual RefCounter {
public:
    virtual void SetProgress(float progress) = 0;
    virtual void SetProgressText(const std::string &) {}
};

// The part of a progress indicator's scale that one operation covers. Passed by value into
// every load and recreate operation; an operation reports fractions of its own work and hands
// sub-ranges to the operations it calls, so nested loaders need not know where they sit.
class ProgressInfo {
public:
    ProgressInfo(ProgressIndicator * indicator, const std::string & name);
    virtual ~ProgressInfo() = default;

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

    RefCounterPtr<ProgressIndicator> m_pIndicator;
    float m_From = 0.0f;
    float m_To = 1.0f;
    int m_Depth = 0;
};

} // namespace zyn
