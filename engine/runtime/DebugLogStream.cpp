#include "engine/runtime/DebugLogStream.h"

#include "engine/runtime/FileSystem.h"

#include <iostream>

namespace zyn {

DebugLogStream::DebugLogStream(bool console) : m_Console(console)
{
    if (m_Console) {
        m_Outputs.push_back(&std::cout);
    }
}

DebugLogStream::DebugLogStream(const std::string & path, bool console) : DebugLogStream(console)
{
    OpenOutputFileStream(m_File, path, std::ios_base::trunc | std::ios_base::binary);
    m_Outputs.push_back(&m_File);
}

} // namespace zyn
