/*
 * Routes the engine's framework log records into a vector while the capture lives, keeping them in
 * the order they arrive.
 */
#include "support/LogCapture.h"

#include <algorithm>

namespace zyn::test {

LogCapture::LogCapture()
{
    // The writer holds this, so the destructor must clear it before the vector goes away.
    impl::SetFrameworkRecordWriter([this](e_LogRecord type, const std::string & text) {
        m_Records.emplace_back(type, text);
    });
}

LogCapture::~LogCapture()
{
    impl::SetFrameworkRecordWriter(nullptr);
}

std::size_t LogCapture::Count(e_LogRecord type) const
{
    return static_cast<std::size_t>(std::count_if(m_Records.begin(), m_Records.end(),
        [type](const auto & record) { return record.first == type; }));
}

std::vector<std::string> LogCapture::Texts(e_LogRecord type) const
{
    std::vector<std::string> texts;
    for (const auto & record : m_Records) {
        if (record.first == type) {
            texts.push_back(record.second);
        }
    }
    return texts;
}

} // namespace zyn::test
