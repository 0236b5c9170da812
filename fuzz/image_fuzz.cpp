// Feeds arbitrary bytes to every image decoder in turn, chosen by extension as the loader
// does (so that a file is a regression input as it is), and decompresses what comes out.
// Decoding may fail with an engine exception; it must never crash or allocate without bound.
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/MemoryInputStream.h"

#include <cstddef>
#include <cstdint>

namespace {

const char * const c_Names[] = {"fuzz.png", "fuzz.jpg", "fuzz.bmp", "fuzz.pvr", "fuzz.pgf", "fuzz"};

} // namespace

// No single allocation may pass the largest picture that the decoders accept (64 Mpixel at four
// bytes) by much: a few bytes that make a library ask for gigabytes fail the run, however high
// the limits that the fuzzing script sets for every target.
extern "C" const char * __asan_default_options()
{
    return "max_allocation_size_mb=512";
}

// libpgf loses small blocks when it gives up on a broken file; that is libpgf's, not ours.
extern "C" const char * __lsan_default_suppressions()
{
    return "leak:libpgf.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    static const bool s_Quiet = [] {
        zyn::impl::SetFrameworkRecordWriter(nullptr);
        return true;
    }();
    (void)s_Quiet;
    for (const char * name : c_Names) {
        zyn::RefCounterPtr<zyn::MemoryInputStream> stream(
            new zyn::MemoryInputStream(data, static_cast<unsigned>(size), name));
        zyn::RefCounterPtr<zyn::Image> image(new zyn::Image());
        try {
            zyn::ImageLoader::Instance().LoadImageFromStream(*stream, *image);
            zyn::RefCounterPtr<zyn::Image> plain;
            image->GetDecompressedImage(plain);
            plain->FindNonEmptyPixels(plain->GetRect(), 0);
        } catch (const zyn::Exception &) {
        }
    }
    return 0;
}
