#include "engine/resources/SettingsNode.h"
#include "engine/tobjects/TObjectKeys.h"

#include "support/LogCapture.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

TEST(TObjectKeysTest, FrameCountsAreWholeNumbersOfAtLeastOne)
{
    struct Case {
        const char * text;
        int count;
        // The warning of the gate, for a text that is no whole number; a count below one the
        // settings' check names (with its file and line), the reader says nothing more.
        const char * warned;
    };
    const char * noNumber = "Frames holds";
    const Case cases[] = {
        {"12", 12, nullptr},  {"1", 1, nullptr},      {"0", 1, nullptr},      {"-5", 1, nullptr},
        {"nan", 4, noNumber}, {"inf", 4, noNumber},   {"1e40", 4, noNumber},  {"1e3", 4, noNumber},
        {"2.7", 4, noNumber}, {"junk", 4, noNumber},  {"3000000000", 4, noNumber},
    };
    for (const Case & c : cases) {
        RefCounterPtr<SettingsNode> node(new SettingsNode(
            SettingsNode::DataNodes{test::ParseXml(std::string("<Ani><Frames>") + c.text + "</Frames></Ani>")},
            nullptr));
        test::LogCapture log;
        EXPECT_EQ(GetAtLeastOneInt(*node, "Frames", 4), c.count) << c.text;
        ASSERT_EQ(log.Count(e_LogRecord::Warning), c.warned ? 1u : 0u) << c.text;
        if (c.warned) {
            const std::string & text = log.Records().back().second;
            EXPECT_NE(text.find(c.warned), std::string::npos) << text;
        }
    }
}

} // namespace
} // namespace zyn
