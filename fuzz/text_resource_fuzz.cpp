// Loads arbitrary bytes as a text resource of the game data ("xml/text_fuzz.xml") and looks
// up texts in two languages, with their macros replaced. A file may be refused, never crash.
#include "FuzzSupport.h"

#include "engine/resources/TextMacros.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::WriteGameDataFile("xml/text_fuzz.xml", data, size);
    for (const char * language : {"EN", "DE"}) {
        zyn::ResourceLoader::Instance().SetLanguageId(language);
        try {
            for (const char * key : {"Title", "Errors/GameDataCorrupted", "a/b/c", ""}) {
                zyn::PrepareText(zyn::GetResourceText("fuzz", key));
            }
        } catch (const zyn::Exception &) {
        }
    }
    return 0;
}
