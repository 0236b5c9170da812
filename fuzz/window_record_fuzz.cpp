// Reads arbitrary bytes as the record of the running game's window that a second start reads
// from the data home. Any record may name no window, never crash; a window that reads is the
// whole record, digits only.
#include "engine/platform/SingleInstanceLock.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>

namespace {

// The scratch folder as a data home, with the folder of the record.
std::string DataHome()
{
    zyn::fuzz::QuietLog();
    zyn::FileSystem::Instance().CreateFolder(zyn::fuzz::ScratchFolder::Path() + "/ProgramData");
    return zyn::fuzz::ScratchFolder::Path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    using zyn::impl::SingleInstanceLock;
    static const SingleInstanceLock s_Lock(DataHome());
    zyn::fuzz::WriteScratchFile(SingleInstanceLock::c_WindowFile, data, size);
    const unsigned long window = s_Lock.ReadPublishedWindow();
    const std::string text(reinterpret_cast<const char *>(data), size);
    zyn::fuzz::Check(window == 0 || (text.find_first_not_of("0123456789") == std::string::npos &&
                                     std::stoull(text) == window));
    return 0;
}
