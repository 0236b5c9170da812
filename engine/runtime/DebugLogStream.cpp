#include "engine/runtime/DebugLogStream.h"

#include "engine/runtime/DataHomeFolder.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/StringUtils.h"

#include <algorithm>
#include <iostream>

namespace zyn {
namespace {

std::ios_base::openmode ModeOf(DebugLogStream::e_Opening opening)
{
    return (opening == DebugLogStream::e_Opening::Anew ? std::ios_base::trunc : std::ios_base::app) |
           std::ios_base::binary;
}

} // namespace

DebugLogStream::DebugLogStream(bool console) : m_Console(console)
{
    if (m_Console) {
        m_Outputs.push_back(&std::cout);
    }
}

DebugLogStream::DebugLogStream(const std::string & path, bool console, std::uint64_t freeSpaceFloor, e_Opening opening)
    : DebugLogStream(console)
{
    m_Path = path;
    m_FreeSpaceFloor = freeSpaceFloor;
    OpenOutputFileStream(m_File, path, ModeOf(opening), &m_Failure);
    m_Outputs.push_back(&m_File);
    if (m_File.is_open()) {
        KeepFreeSpace();
    }
}

std::string DebugLogStream::WhyCannotAppendTo(const std::string & path)
{
    std::ofstream file;
    std::string why;
    OpenOutputFileStream(file, path, ModeOf(e_Opening::Appending), &why);
    return why;
}

DebugLogStream & DebugLogStream::WriteText(const std::string & text)
{
    if (text.size() <= c_TextLimit) {
        return Write(text);
    }
    return Write(CutText(text, c_TextLimit, c_TextLimit));
}

void DebugLogStream::KeepFreeSpace()
{
    const std::streamoff at = m_File.tellp();
    if (at >= 0 && at - m_CheckedAt < c_CheckBytes) {
        return;
    }
    m_CheckedAt = at;
    // Until the next look the file grows by less than c_CheckBytes and one more write.
    const std::uint64_t needed = m_FreeSpaceFloor + static_cast<std::uint64_t>(c_CheckBytes) + c_TextLimit;
    std::uint64_t freeBytes = 0;
    // A disk whose free space cannot be told is written on, as before.
    if (!DataHomeFolder::GetFreeSpace(m_Path, freeBytes) || freeBytes >= needed) {
        return;
    }
    const std::string why =
        std::to_string(m_FreeSpaceFloor >> 20) + " MB are free on its disk, and they are kept for saves.";
    m_File << "\nThe log stops here: less than " << why;
    m_File.close();
    // A file stopped as it opens is one that cannot be written: its opener says why.
    m_Failure = "Less than " + why;
    m_Outputs.erase(std::remove(m_Outputs.begin(), m_Outputs.end(), &m_File), m_Outputs.end());
}

} // namespace zyn
