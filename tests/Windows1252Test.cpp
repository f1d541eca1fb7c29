// Windows-1252, the code page of names and typed characters, to and from Unicode: every one
// of the 256 bytes against the code page's own table, which names reach the outline font, the
// replay's JSON and the online table through.
#include "engine/Windows1252.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// What each byte stands for, in UTF-8, as Python's cp1252 codec decodes it; the five bytes the
// code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) as their C1 code points, as Windows
// does. Byte 0 is the empty string here: it ends a C string.
const std::array<std::string, 256> kCodePage = {
    "\x00",         "\x01",         "\x02",         "\x03",         "\x04",         "\x05",
    "\x06",         "\x07",         "\x08",         "\x09",         "\x0A",         "\x0B",
    "\x0C",         "\x0D",         "\x0E",         "\x0F",         "\x10",         "\x11",
    "\x12",         "\x13",         "\x14",         "\x15",         "\x16",         "\x17",
    "\x18",         "\x19",         "\x1A",         "\x1B",         "\x1C",         "\x1D",
    "\x1E",         "\x1F",         "\x20",         "\x21",         "\x22",         "\x23",
    "\x24",         "\x25",         "\x26",         "\x27",         "\x28",         "\x29",
    "\x2A",         "\x2B",         "\x2C",         "\x2D",         "\x2E",         "\x2F",
    "\x30",         "\x31",         "\x32",         "\x33",         "\x34",         "\x35",
    "\x36",         "\x37",         "\x38",         "\x39",         "\x3A",         "\x3B",
    "\x3C",         "\x3D",         "\x3E",         "\x3F",         "\x40",         "\x41",
    "\x42",         "\x43",         "\x44",         "\x45",         "\x46",         "\x47",
    "\x48",         "\x49",         "\x4A",         "\x4B",         "\x4C",         "\x4D",
    "\x4E",         "\x4F",         "\x50",         "\x51",         "\x52",         "\x53",
    "\x54",         "\x55",         "\x56",         "\x57",         "\x58",         "\x59",
    "\x5A",         "\x5B",         "\x5C",         "\x5D",         "\x5E",         "\x5F",
    "\x60",         "\x61",         "\x62",         "\x63",         "\x64",         "\x65",
    "\x66",         "\x67",         "\x68",         "\x69",         "\x6A",         "\x6B",
    "\x6C",         "\x6D",         "\x6E",         "\x6F",         "\x70",         "\x71",
    "\x72",         "\x73",         "\x74",         "\x75",         "\x76",         "\x77",
    "\x78",         "\x79",         "\x7A",         "\x7B",         "\x7C",         "\x7D",
    "\x7E",         "\x7F",         "\xE2\x82\xAC", "\xC2\x81",     "\xE2\x80\x9A", "\xC6\x92",
    "\xE2\x80\x9E", "\xE2\x80\xA6", "\xE2\x80\xA0", "\xE2\x80\xA1", "\xCB\x86",     "\xE2\x80\xB0",
    "\xC5\xA0",     "\xE2\x80\xB9", "\xC5\x92",     "\xC2\x8D",     "\xC5\xBD",     "\xC2\x8F",
    "\xC2\x90",     "\xE2\x80\x98", "\xE2\x80\x99", "\xE2\x80\x9C", "\xE2\x80\x9D", "\xE2\x80\xA2",
    "\xE2\x80\x93", "\xE2\x80\x94", "\xCB\x9C",     "\xE2\x84\xA2", "\xC5\xA1",     "\xE2\x80\xBA",
    "\xC5\x93",     "\xC2\x9D",     "\xC5\xBE",     "\xC5\xB8",     "\xC2\xA0",     "\xC2\xA1",
    "\xC2\xA2",     "\xC2\xA3",     "\xC2\xA4",     "\xC2\xA5",     "\xC2\xA6",     "\xC2\xA7",
    "\xC2\xA8",     "\xC2\xA9",     "\xC2\xAA",     "\xC2\xAB",     "\xC2\xAC",     "\xC2\xAD",
    "\xC2\xAE",     "\xC2\xAF",     "\xC2\xB0",     "\xC2\xB1",     "\xC2\xB2",     "\xC2\xB3",
    "\xC2\xB4",     "\xC2\xB5",     "\xC2\xB6",     "\xC2\xB7",     "\xC2\xB8",     "\xC2\xB9",
    "\xC2\xBA",     "\xC2\xBB",     "\xC2\xBC",     "\xC2\xBD",     "\xC2\xBE",     "\xC2\xBF",
    "\xC3\x80",     "\xC3\x81",     "\xC3\x82",     "\xC3\x83",     "\xC3\x84",     "\xC3\x85",
    "\xC3\x86",     "\xC3\x87",     "\xC3\x88",     "\xC3\x89",     "\xC3\x8A",     "\xC3\x8B",
    "\xC3\x8C",     "\xC3\x8D",     "\xC3\x8E",     "\xC3\x8F",     "\xC3\x90",     "\xC3\x91",
    "\xC3\x92",     "\xC3\x93",     "\xC3\x94",     "\xC3\x95",     "\xC3\x96",     "\xC3\x97",
    "\xC3\x98",     "\xC3\x99",     "\xC3\x9A",     "\xC3\x9B",     "\xC3\x9C",     "\xC3\x9D",
    "\xC3\x9E",     "\xC3\x9F",     "\xC3\xA0",     "\xC3\xA1",     "\xC3\xA2",     "\xC3\xA3",
    "\xC3\xA4",     "\xC3\xA5",     "\xC3\xA6",     "\xC3\xA7",     "\xC3\xA8",     "\xC3\xA9",
    "\xC3\xAA",     "\xC3\xAB",     "\xC3\xAC",     "\xC3\xAD",     "\xC3\xAE",     "\xC3\xAF",
    "\xC3\xB0",     "\xC3\xB1",     "\xC3\xB2",     "\xC3\xB3",     "\xC3\xB4",     "\xC3\xB5",
    "\xC3\xB6",     "\xC3\xB7",     "\xC3\xB8",     "\xC3\xB9",     "\xC3\xBA",     "\xC3\xBB",
    "\xC3\xBC",     "\xC3\xBD",     "\xC3\xBE",     "\xC3\xBF",
};

bool Unassigned(int byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

} // namespace

TEST(Windows1252, EveryByteBecomesItsCharacterAndTypingItGivesTheByteBack) {
    for (int byte = 1; byte < 256; ++byte) {
        EXPECT_EQ(engine::Windows1252ToUtf8(std::string(1, static_cast<char>(byte))),
                  kCodePage[byte])
            << byte;
        // A C1 control is no character: no keyboard types it, so it is dropped.
        EXPECT_EQ(engine::Utf8ToWindows1252(kCodePage[byte].c_str()),
                  Unassigned(byte) ? std::vector<uint8_t>{} : std::vector<uint8_t>{uint8_t(byte)})
            << byte;
    }
}

TEST(Windows1252, TextOutsideTheCodePageAndBrokenUtf8AreDropped) {
    EXPECT_EQ(engine::Utf8ToWindows1252("J\xC3\xBCrgen M\xC3\xBC\xC3\x9F"),
              (std::vector<uint8_t>{'J', 0xFC, 'r', 'g', 'e', 'n', ' ', 'M', 0xFC, 0xDF}));
    EXPECT_TRUE(engine::Utf8ToWindows1252("\xE4\xB8\xAD").empty());     // not in the code page
    EXPECT_TRUE(engine::Utf8ToWindows1252("\xF0\x9F\x90\x9F").empty()); // nor is an emoji
    EXPECT_EQ(engine::Utf8ToWindows1252("a\x80"
                                        "b\xC3"),
              (std::vector<uint8_t>{'a', 'b'})); // stray bytes
    EXPECT_EQ(engine::Windows1252ToUtf8("Z\x80\xE4"), "Z\xE2\x82\xAC\xC3\xA4");
}

// A settings file of either encoding: well-formed UTF-8 is decoded, anything else is taken as
// Windows-1252 already (an older file, or one from Windows).
TEST(Windows1252, TextOfEitherEncodingIsTakenAsItWasMeant) {
    struct Case {
        const char* text;
        bool utf8;
        const char* windows1252;
    };
    const Case cases[] = {
        {"Ada", true, "Ada"},
        {"J\xC3\xBCrgen M\xC3\xBC\xC3\x9F", true, "J\xFCrgen M\xFC\xDF"},
        {"J\xFCrgen M\xFC\xDF", false, "J\xFCrgen M\xFC\xDF"},
        {"\x8A\x9A\xE4", false, "\x8A\x9A\xE4"},          // \u0160 \u0161 \u00E4 in the code page
        {"\xC5\xA0\xC5\xA1", true, "\x8A\x9A"},           // \u0160 \u0161 in UTF-8
        {"Zo\xC3\xAB \xF0\x9F\x90\x9F", true, "Zo\xEB "}, // the emoji has no byte
        {"\xC0\x80", false, "\xC0\x80"},                  // an overlong NUL
        {"\xED\xA0\x80", false, "\xED\xA0\x80"},          // a surrogate
        {"\xF4\x90\x80\x80", false, "\xF4\x90\x80\x80"},  // past U+10FFFF
        {"caf\xC3", false, "caf\xC3"},                    // cut short
        {"\xC3\xA4\xFC", false, "\xC3\xA4\xFC"},          // one broken byte spoils the lot
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::IsUtf8(c.text), c.utf8) << c.text;
        EXPECT_EQ(engine::Utf8OrWindows1252ToWindows1252(c.text), c.windows1252) << c.text;
    }
}
