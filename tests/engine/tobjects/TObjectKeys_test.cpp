#include "engine/resources/SettingsNode.h"
#include "engine/tobjects/TObjectKeys.h"

#include "support/LogCapture.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace zyn {
namespace {

TEST(TObjectKeysTest, CountsAndSizesAreAtLeastOne)
{
    struct Case {
        const char * text;
        int count;
        bool warned;
    };
    const Case cases[] = {
        {"12", 12, false}, {"1", 1, false},          {"0", 1, true},        {"-5", 1, true},
        {"nan", 4, false}, {"inf", 4, false},       {"1e40", 4, false},    {"1e30", INT_MAX, true},
        {"2.7", 2, false}, {"junk", 4, false},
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
            EXPECT_NE(text.find("\"Frames\" of Ani"), std::string::npos) << text;
        }
    }
}

} // namespace
} // namespace zyn
