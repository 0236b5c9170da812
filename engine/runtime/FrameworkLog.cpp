#include "engine/runtime/FrameworkLog.h"

#include "engine/runtime/DebugLog.h"
#include "engine/runtime/ScriptLogShare.h"

namespace zyn {
namespace {

impl::FrameworkRecordWriter & RecordWriter()
{
    static impl::FrameworkRecordWriter s_Writer;
    return s_Writer;
}

} // namespace

void WriteFrameworkRecord(e_LogRecord type, const std::string & text)
{
    if (!ScriptLogShare::Admit(text.size())) {
        return;
    }
    const impl::FrameworkRecordWriter & writer = RecordWriter();
    if (writer) {
        writer(type, text);
    }
    DebugLog & log = DebugLog::Instance();
    if (log.KeepEarlyRecord(type, text)) {
        return;
    }
    log.WriteEarlyRecords();
    GetFrameworkLogStream(type) << text;
}

namespace impl {

void SetFrameworkRecordWriter(FrameworkRecordWriter writer)
{
    RecordWriter() = std::move(writer);
}

} // namespace impl
} // namespace zyn
