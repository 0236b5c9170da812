#pragma once

#include "engine/runtime/ProgressInfo.h"

#include <vector>

namespace zyn::test {

// Records every progress report, in order.
class ProgressRecorder : public ProgressIndicator {
public:
    void SetProgress(float progress) override { reports.push_back(progress); }

    std::vector<float> reports;
};

} // namespace zyn::test
