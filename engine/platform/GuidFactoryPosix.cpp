/*
 * Makes random identifiers from /dev/urandom and converts them to and from a 36-character text
 * form of hex pairs and hyphens. CreateGuid fills the bytes and stamps the version and variant
 * bits. GuidToString and StringToGuid share IsHyphenPosition, so the layout they write is the
 * layout they read.
 */
#include "engine/platform/GuidFactoryPosix.h"

#include "engine/runtime/ExceptionStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zyn::impl {
namespace {

// Positions of the hyphens in the text form.
bool IsHyphenPosition(size_t position)
{
    // Counted in characters of the text: 8 hex digits, then groups of 4, 4, 4 and 12.
    return position == 8 || position == 13 || position == 18 || position == 23;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

void ReadRandomBytes(unsigned char * data, size_t size)
{
    const int file = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        ExceptionStream() << "Can't open \"/dev/urandom\". " << std::strerror(errno) << zyn::ExceptionStreamEnd;
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t count = read(file, data + done, size - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            const int error = errno;
            close(file);
            ExceptionStream() << "Can't read \"/dev/urandom\". " << std::strerror(error) << zyn::ExceptionStreamEnd;
        }
        done += static_cast<size_t>(count);
    }
    close(file);
}

} // namespace

Guid GuidFactoryPosix::CreateGuid()
{
    unsigned char data[Guid::c_DataSize];
    ReadRandomBytes(data, sizeof(data));
    // Version 4 (random) in the high nibble of byte 6, variant 10xx in byte 8.
    data[6] = static_cast<unsigned char>((data[6] & 0x0F) | 0x40);
    // For example, byte 6 of 0xD3 becomes 0x43 and byte 8 of 0xD3 becomes 0x93.
    data[8] = static_cast<unsigned char>((data[8] & 0x3F) | 0x80);
    return Guid(data, sizeof(data));
}

std::string GuidFactoryPosix::GuidToString(const Guid & guid)
{
    static const char c_Digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < Guid::c_DataSize; ++i) {
        if (IsHyphenPosition(text.size())) {
            text += '-';
        }
        text += c_Digits[guid.GetData()[i] >> 4];
        text += c_Digits[guid.GetData()[i] & 0x0F];
    }
    return text;
}

bool GuidFactoryPosix::StringToGuid(const std::string & text, Guid & guid)
{
    if (text.size() != 36) {
        return false;
    }
    unsigned char data[Guid::c_DataSize];
    unsigned int byte = 0;
    // Steps over pairs of digits. At a hyphen position, i moves one further so the pair starts
    // after the hyphen: i = 8 checks the hyphen and reads characters 9 and 10. The 36 characters
    // give 16 pairs.
    for (size_t i = 0; i < text.size(); i += 2) {
        if (IsHyphenPosition(i)) {
            if (text[i] != '-') {
                return false;
            }
            ++i;
        }
        // Either case is accepted, although GuidToString writes upper case.
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        data[byte++] = static_cast<unsigned char>(high * 16 + low);
    }
    // guid is written only on success, so a failed parse leaves it as it was.
    guid = Guid(data, sizeof(data));
    return true;
}

} // namespace zyn::impl
