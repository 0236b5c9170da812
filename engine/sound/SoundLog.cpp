/*
 * The cause-named text is built first, and its length decides whether the script log share admits
 * the record or it is dropped.
 */
#include "engine/sound/SoundLog.h"

#include "engine/runtime/DebugLog.h"
#include "engine/runtime/ScriptLogShare.h"

namespace zyn {

void WriteSoundRecord(e_LogRecord type, const std::string & text)
{
    const std::string record = ScriptLogShare::NameCause(text);
    if (ScriptLogShare::Admit(record.size())) {
        DebugLog::Instance().GetStream("sound-debug", type, false) << record;
    }
}

} // namespace zyn
