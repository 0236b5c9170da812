// Reads arbitrary bytes as the input script of a scripted run and plays what reads for a few
// frames. A script may be refused with an Exception, never crash; one that reads keeps its
// frames in order and its points on the window, and every text it types fits SDL's events
// whole, with nothing lost.
#include "FuzzSupport.h"

#include "engine/platform/RunHook.h"
#include "engine/runtime/Exception.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr long c_Frames = 64;

using zyn::fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char *>(data), size);
    zyn::impl::InputScript script;
    try {
        script = zyn::impl::InputScript::Parse(text, "fuzz.txt");
    } catch (const zyn::Exception &) {
        return 0;
    }
    std::string typed;
    std::string expected;
    long previous = 0;
    for (const zyn::impl::InputScript::Line & line : script.GetLines()) {
        Check(line.frame >= previous && line.x >= 0 && line.y >= 0 && line.x <= 32767 && line.y <= 32767);
        previous = line.frame;
        if (line.action == zyn::impl::InputScript::e_Action::Text && line.frame <= c_Frames) {
            expected += line.text;
        }
    }
    zyn::impl::RunHook hook(zyn::impl::RunHookSettings(), script, [&typed](const SDL_Event & event) {
        if (event.type == SDL_TEXTINPUT) {
            const std::size_t length = strnlen(event.text.text, sizeof(event.text.text));
            Check(length > 0 && length < sizeof(event.text.text));
            typed.append(event.text.text, length);
        }
    });
    try {
        for (long frame = 0; frame < c_Frames; ++frame) {
            hook.OnFramePresented(1, [](zyn::impl::FramePicture &) { return false; });
        }
    } catch (const zyn::Exception &) {
        // A picture line stops the run: this target reads no frames.
        return 0;
    }
    Check(typed == expected);
    return 0;
}
