#pragma once

#include <string>

namespace zyn {

class Image;
class InputStream;
class OutputStream;

namespace impl {

// One image file format the loader can read.
class ImageFormatDecoder {
public:
    // Images with more pixels, or a longer side, are refused before they are decoded.
    static constexpr int c_MaxSide = 16384;
    static constexpr long long c_MaxPixels = 64LL * 1024 * 1024;

    virtual ~ImageFormatDecoder() = default;
    // extension is already lower-case.
    virtual bool IsAcceptable(const std::string & extension) = 0;
    virtual void Decode(InputStream & source, Image & target) = 0;

    // Whether a picture of this size keeps to both limits; every decoder asks before it
    // allocates pixels, since a few header bytes can claim any size.
    static bool IsWithinLimits(unsigned long long width, unsigned long long height);
};

// One image file format the saver can write. A negative quality is the encoder's default.
class ImageFormatEncoder {
public:
    virtual ~ImageFormatEncoder() = default;
    virtual void Encode(OutputStream & target, const Image & source, int quality) = 0;
};

} // namespace impl
} // namespace zyn
