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
    virtual ~ImageFormatDecoder() = default;
    // extension is already lower-case.
    virtual bool IsAcceptable(const std::string & extension) = 0;
    virtual void Decode(InputStream & source, Image & target) = 0;
};

// One image file format the saver can write. A negative quality is the encoder's default.
class ImageFormatEncoder {
public:
    virtual ~ImageFormatEncoder() = default;
    virtual void Encode(OutputStream & target, const Image & source, int quality) = 0;
};

} // namespace impl
} // namespace zyn
