// Decoding speed of the engine's image loader beside ImageMagick's convert on the same
// files, the PNG writer of a scripted run's pictures, and block decompression. Decoding reports megapixels per second ("MPix/s"; its
// inverse is the time per megapixel) beside the bytes of the encoded input. convert runs as
// a process of its own, start-up included, writing raw pixels to /dev/null.
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageLoader.h"
#include "engine/graphics/pictures/ImageSaver.h"
#include "engine/platform/PngFile.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/MemoryOutputStream.h"
#include "support/PngBytes.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int c_Side = 2048;
// This is 2048 squared over a million, which is 4.194304 megapixels per decode.
constexpr double c_MegaPixels = c_Side * static_cast<double>(c_Side) / 1e6;

// Appends v low byte first, so 54 becomes the bytes 54, 0, 0, 0.
void Put32(Bytes & b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// A photograph-like picture: smooth gradients with a little noise.
zyn::RefCounterPtr<zyn::Image> MakePicture()
{
    zyn::RefCounterPtr<zyn::Image> image(new zyn::Image(c_Side, c_Side, zyn::e_PixelType::RGB8));
    std::uint32_t noise = 12345;
    std::uint8_t * p = image->GetPixels();
    for (int y = 0; y < c_Side; ++y) {
        for (int x = 0; x < c_Side; ++x) {
            // A linear congruential step gives repeatable noise on every run.
            noise = noise * 1103515245u + 12345u;
            // Bits 16 to 18 give noise from 0 to 7, added to each channel. The & 0xFF wraps
            // overflow, so 255 + 7 becomes 6.
            const int n = static_cast<int>((noise >> 16) & 7);
            *p++ = static_cast<std::uint8_t>((x / 8 + n) & 0xFF);
            *p++ = static_cast<std::uint8_t>((y / 8 + n) & 0xFF);
            *p++ = static_cast<std::uint8_t>(((x + y) / 16 + n) & 0xFF);
        }
    }
    return image;
}

Bytes EncodePng(const zyn::Image & image)
{
    // Rows are copied without the pitch padding, so the encoder gets packed rows of width * 3
    // bytes, which is 6144 for 2048 pixels.
    const std::size_t rowBytes = static_cast<std::size_t>(image.GetWidth()) * 3;
    const std::size_t pitch = static_cast<std::size_t>(image.GetPitch());
    Bytes pixels;
    for (int y = 0; y < image.GetHeight(); ++y) {
        const std::uint8_t * row = image.GetPixels() + pitch * static_cast<std::size_t>(y);
        pixels.insert(pixels.end(), row, row + rowBytes);
    }
    return zyn::test::EncodePng(image.GetWidth(), image.GetHeight(), 2, pixels);
}

Bytes EncodeJpeg(const zyn::Image & image)
{
    // The output lives in memory, so the encoded bytes can be taken back with GetData.
    zyn::RefCounterPtr<zyn::MemoryOutputStream> out(new zyn::MemoryOutputStream("bench.jpg"));
    zyn::ImageSaver::Instance().SaveImageToStream(*out, image, zyn::e_ImageEncoderId::Jpeg, 90);
    return out->GetData();
}

// A 24-bit bottom-up bitmap.
Bytes EncodeBmp(const zyn::Image & image)
{
    // BMP rows are padded to a multiple of 4 bytes. A width of 5 gives 15 + 3 = 18, rounded down
    // to 16 and then up to a multiple of four, which is 16. A width of 2048 needs no padding:
    // 6144.
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(image.GetWidth() * 3 + 3) / 4 * 4;
    Bytes bmp = {'B', 'M'};
    // The file size is the 14-byte file header plus the 40-byte info header plus the pixel rows:
    // 54 + 6144 * 2048 = 12,582,966.
    Put32(bmp, 54 + rowBytes * image.GetHeight());
    Put32(bmp, 0);
    // This is the offset of the pixel data, right after both headers.
    Put32(bmp, 54);
    Put32(bmp, 40);
    Put32(bmp, static_cast<std::uint32_t>(image.GetWidth()));
    // A positive height marks the rows as stored bottom-up, which is why the loop below starts at
    // the last row.
    Put32(bmp, static_cast<std::uint32_t>(image.GetHeight()));
    // Planes (1) sit in the low half and 24 bits per pixel in the high half, packing two 16-bit
    // fields into one little-endian word.
    Put32(bmp, 1 | (24 << 16));
    // Six zero fields follow: compression, image size, two resolutions and two colour counts.
    for (int i = 0; i < 6; ++i) {
        Put32(bmp, 0);
    }
    for (int y = image.GetHeight() - 1; y >= 0; --y) {
        const std::uint8_t * p = image.GetPixels() + static_cast<std::size_t>(image.GetPitch()) * y;
        for (int x = 0; x < image.GetWidth(); ++x, p += 3) {
            // The image stores red, green, blue; BMP wants blue, green, red.
            bmp.insert(bmp.end(), {p[2], p[1], p[0]});
        }
        bmp.resize(bmp.size() + rowBytes - image.GetWidth() * 3, 0);
    }
    return bmp;
}

struct Files {
    Bytes png;
    Bytes jpeg;
    Bytes bmp;
};

const Files & GetFiles()
{
    // A function-local static is built once, on the first call, and shared by every benchmark.
    // That first call comes before any timed loop, so encoding the picture is never timed.
    static const Files s_Files = [] {
        zyn::impl::SetFrameworkRecordWriter(nullptr);
        zyn::RefCounterPtr<zyn::Image> picture = MakePicture();
        return Files{EncodePng(*picture), EncodeJpeg(*picture), EncodeBmp(*picture)};
    }();
    return s_Files;
}

void CountDecoded(benchmark::State & state, const Bytes & file)
{
    // Bytes count the encoded input, so bytes per second depends on how well each format
    // compresses, not on the pixels.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
    // kIsRate divides by the elapsed time: 100 decodes in 2 s give 4.194304 * 100 / 2, about 209.7
    // MPix/s.
    state.counters["MPix/s"] = benchmark::Counter(c_MegaPixels * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

void DecodeWithLoader(benchmark::State & state, const Bytes & file, const char * name)
{
    // One image is reused by every decode.
    zyn::RefCounterPtr<zyn::Image> image(new zyn::Image());
    for (auto _ : state) {
        // A new stream over the same bytes is built each iteration, and its construction is timed
        // with the decode.
        zyn::RefCounterPtr<zyn::MemoryInputStream> stream(
            new zyn::MemoryInputStream(file.data(), static_cast<unsigned>(file.size()), name));
        zyn::ImageLoader::Instance().LoadImageFromStream(*stream, *image);
        benchmark::DoNotOptimize(image->GetPixels());
    }
    CountDecoded(state, file);
}

// The file is written once to a scratch file that convert reads; timed in real time, since
// the work happens in the child process.
void DecodeWithConvert(benchmark::State & state, const Bytes & file, const char * extension)
{
    // The folder lives to the end of the function, so the scratch file stays for every iteration.
    const zyn::test::TempFolder folder;
    const std::string path = folder / (std::string("bench") + extension);
    zyn::test::WriteFileBytes(path, std::string(file.begin(), file.end()));
    const std::string command = "convert " + path + " -depth 8 rgba:/dev/null";
    for (auto _ : state) {
        // A non-zero exit ends the loop and marks the run skipped. CountDecoded still runs
        // afterwards.
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("convert failed (is ImageMagick installed?)");
            break;
        }
    }
    CountDecoded(state, file);
}

void BM_LoaderPng(benchmark::State & state) { DecodeWithLoader(state, GetFiles().png, "bench.png"); }
void BM_ConvertPng(benchmark::State & state) { DecodeWithConvert(state, GetFiles().png, ".png"); }
void BM_LoaderJpeg(benchmark::State & state) { DecodeWithLoader(state, GetFiles().jpeg, "bench.jpg"); }
void BM_ConvertJpeg(benchmark::State & state) { DecodeWithConvert(state, GetFiles().jpeg, ".jpg"); }
void BM_LoaderBmp(benchmark::State & state) { DecodeWithLoader(state, GetFiles().bmp, "bench.bmp"); }

BENCHMARK(BM_LoaderPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoaderJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoaderBmp)->Unit(benchmark::kMillisecond);

// The picture that a scripted run saves at a shot, written through the engine's PNG writer to
// a scratch file: encoding and the safe save together.
void BM_SavePngFile(benchmark::State & state)
{
    // The picture is built once, outside the timed loop.
    const zyn::RefCounterPtr<zyn::Image> image = MakePicture();
    const zyn::test::TempFolder folder;
    const std::string path = folder / "shot.png";
    const std::size_t pitch = static_cast<std::size_t>(image->GetPitch());
    for (auto _ : state) {
        // The callback hands back each row's start using the image's pitch, so padding past 2048 *
        // 3 bytes is never read.
        zyn::impl::PngFile::Save(path, c_Side, c_Side, 3, [&image, pitch](int row) {
            return image->GetPixels() + pitch * static_cast<std::size_t>(row);
        });
    }
    state.counters["MPix/s"] = benchmark::Counter(c_MegaPixels * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SavePngFile)->Unit(benchmark::kMillisecond);

// Decompression of 2048 x 2048 DXT5 blocks; Realloc drops the cached result each time.
void BM_DecompressDxt5(benchmark::State & state)
{
    // DXT5 packs each 4 x 4 block into 16 bytes: 512 * 512 * 16 = 4,194,304 bytes, one per pixel.
    const std::size_t size = static_cast<std::size_t>(c_Side / 4) * (c_Side / 4) * 16;
    zyn::Image image(c_Side, c_Side, zyn::e_PixelType::DXT5, size);
    std::uint32_t seed = 7;
    for (std::size_t i = 0; i < size; ++i) {
        // Another linear congruential step; its top byte fills the blocks with repeatable data.
        seed = seed * 1664525u + 1013904223u;
        image.GetPixels()[i] = static_cast<std::uint8_t>(seed >> 24);
    }
    for (auto _ : state) {
        image.Realloc(c_Side, c_Side, zyn::e_PixelType::DXT5, size);
        zyn::RefCounterPtr<zyn::Image> plain;
        // The result arrives through the out parameter. Its pixels are passed to DoNotOptimize, so
        // the work cannot be discarded.
        image.GetDecompressedImage(plain);
        benchmark::DoNotOptimize(plain->GetPixels());
    }
    // Bytes processed counts the compressed input, not the decompressed output.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_DecompressDxt5)->Unit(benchmark::kMillisecond);

} // namespace
