// Loads arbitrary bytes as the program's help file and looks up a few identifiers. A file
// may be refused, never crash.
#include "FuzzSupport.h"

#include "engine/resources/XmlHelpLoader.h"
#include "engine/runtime/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::QuietLog();
    const std::string path = zyn::fuzz::WriteScratchFile("fuzz.Help.xml", data, size);
    try {
        const zyn::XmlHelpLoader help(path);
        std::string topic;
        std::string message;
        for (const char * id : {"1", "start", ""}) {
            help.FindHelp(id, topic, message);
        }
    } catch (const zyn::Exception &) {
    }
    return 0;
}
