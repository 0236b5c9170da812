/*
 * Tests how Guid is built from a byte buffer and orders its values, and how GuidFactory writes,
 * parses and creates them. A buffer is copied up to c_DataSize bytes, and a shorter one is padded
 * with zeros. Bytes compare as unsigned. Text must be the hyphenated hex form in either case, and
 * a failed parse leaves the target Guid unchanged. New values are random version-4 identifiers,
 * and python3's uuid module reads their text back unchanged.
 */
#include "engine/runtime/Guid.h"
#include "engine/runtime/GuidFactory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace zyn {
namespace {

TEST(GuidTest, CopiesAtMostSixteenBytesAndOrdersUnsigned)
{
    unsigned char bytes[32];
    for (int i = 0; i < 32; ++i) {
        // Bytes 1 to 32, so the first c_DataSize bytes of the long buffer and the exact one match.
        bytes[i] = static_cast<unsigned char>(i + 1);
    }
    const Guid longer(bytes, sizeof(bytes));
    const Guid exact(bytes, Guid::c_DataSize);
    EXPECT_EQ(longer, exact);
    // Four bytes copied: index 3 holds 4 and index 4 is padding, 0.
    const Guid shorter(bytes, 4);
    EXPECT_EQ(shorter.GetData()[3], 4);
    EXPECT_EQ(shorter.GetData()[4], 0);

    // 0x80 and then zeros, against 0x7F 0xFF. Compared unsigned, the first byte decides, 0x7F <
    // 0x80; as signed chars 0x80 would be negative and the order would flip.
    unsigned char high[16] = {0x80};
    unsigned char low[16] = {0x7F, 0xFF};
    EXPECT_LT(Guid(low, 16), Guid(high, 16));
    EXPECT_FALSE(Guid(high, 16) < Guid(low, 16));
    EXPECT_NE(Guid(low, 16), Guid());
}

TEST(GuidTest, TextRoundTripsAndRejectsOtherTexts)
{
    GuidFactory & factory = GuidFactory::Instance();
    const Guid guid = factory.CreateGuid();
    const std::string text = factory.GuidToString(guid);
    Guid parsed;
    ASSERT_TRUE(factory.StringToGuid(text, parsed));
    EXPECT_EQ(parsed, guid);

    std::string lower = text;
    for (char & c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    Guid fromLower;
    ASSERT_TRUE(factory.StringToGuid(lower, fromLower));
    EXPECT_EQ(fromLower, guid);

    // Rejected in turn: empty text, a first group of 12 digits with no hyphen, one digit short,
    // one digit too many, an underscore for a hyphen, a non-hex 'G', and braces.
    const char * invalid[] = {
        "",
        "0123456789AB-CDEF-0123-456789ABCDEF",
        "01234567-89AB-CDEF-0123-456789ABCDE",
        "01234567-89AB-CDEF-0123-456789ABCDEFF",
        "01234567-89AB-CDEF-0123_456789ABCDEF",
        "0123456G-89AB-CDEF-0123-456789ABCDEF",
        "{01234567-89AB-CDEF-0123-456789ABCDEF}",
    };
    for (const char * candidate : invalid) {
        // Starts from a known value, so the check below shows that a failed parse leaves it
        // untouched.
        Guid untouched = guid;
        EXPECT_FALSE(factory.StringToGuid(candidate, untouched)) << candidate;
        EXPECT_EQ(untouched, guid) << candidate;
    }
}

TEST(GuidTest, NewIdentifiersAreDistinctAndRandomVersion)
{
    GuidFactory & factory = GuidFactory::Instance();
    std::set<Guid> seen;
    for (int i = 0; i < 100; ++i) {
        const Guid guid = factory.CreateGuid();
        // High nibble of byte 6 is the version, 4 for random. The top two bits of byte 8, binary
        // 10, mark the RFC 4122 variant.
        EXPECT_EQ(guid.GetData()[6] >> 4, 4);
        EXPECT_EQ(guid.GetData()[8] >> 6, 2);
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

// The text form is the standard one: Python's uuid module reads it back unchanged.
TEST(GuidTest, TextIsReadByPythonUuid)
{
    GuidFactory & factory = GuidFactory::Instance();
    const std::string text = factory.GuidToString(factory.CreateGuid());
    const std::string command = "python3 -c \"import uuid,sys; u=uuid.UUID(sys.argv[1]); "
                                "print(str(u).upper(), u.version, u.variant == uuid.RFC_4122)\" " + text;
    // popen and pclose are POSIX. pclose returns 0 only if python3 ran and exited cleanly.
    FILE * pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256] = {};
    const size_t size = fread(buffer, 1, sizeof(buffer) - 1, pipe);
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(std::string(buffer, size), text + " 4 True\n");
}

} // namespace
} // namespace zyn
