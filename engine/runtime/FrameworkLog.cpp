/*
 * Passes each engine record through the scripts' log share, then to the test writer if one is set,
 * then to DebugLog. Only a record DebugLog does not keep reaches the framework log stream.
 */
#include "engine/runtime/FrameworkLog.h"

#include "engine/runtime/DebugLog.h"
#include "engine/runtime/ScriptLogShare.h"

namespace zyn {
namespace {

impl::FrameworkRecordWriter & RecordWriter()
{
    // A function-local static, so a writer set during another file's static initialisation finds
    // it built.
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
    if (DebugLog::Instance().KeepEarlyRecord(type, text)) {
        return;
    }
    GetFrameworkLogStream(type) << text;
}

namespace impl {

void SetFrameworkRecordWriter(FrameworkRecordWriter writer)
{
    RecordWriter() = std::move(writer);
}

} // namespace impl
} // namespace zyn
