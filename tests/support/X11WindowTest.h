#pragma once

#include "support/ExclusiveDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zyn::test {

// Base of tests with real windows on the X server of the test run (xvfb-run): skips without
// one, holds the display for the test, and makes SDL use X11. Derived SetUp functions call
// this one first and return when it skipped or failed.
class X11WindowTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Delivers window events for a while, or until the condition holds.
    static bool PumpFor(int milliseconds, const std::function<bool()> & done = nullptr);

private:
    std::unique_ptr<ExclusiveDisplay> m_Exclusive;
};

} // namespace zyn::test
