// The rules that depend on the Windows ANSI code page, with the system's own tables.
// Wine takes the code page from the locale it starts in: the Windows unit tests run once
// in a Japanese locale (932) and once in a western one (1252).
#ifdef _WIN32

#include "text/command_line.h"
#include "platform/platform.h"
#include "text/code_page.h"
#include "text/device_names.h"
#include "text/exceptions.h"
#include "text/file_names.h"

#include "temp_dir_test.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

TEST(Win32CodePage, UpperCaseTableOfWesternEurope)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "code page " << GetACP() << ", not 1252";
    struct Case {
        unsigned char lower;
        unsigned char upper;
    } const cases[] = {
        {'a', 'A'},   {'z', 'Z'}, {'A', 'A'}, {'1', '1'}, {0xE9, 0xC9}, // e acute
        {0x9A, 0x8A}, // s caron
        {0x9C, 0x8C}, // oe
        {0xFF, 0x9F}, // y diaeresis
        {0xDF, 0xDF}, // sharp s has no single upper-case letter
        {0xF7, 0xF7}, // division sign
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lower));
        EXPECT_EQ(platform::UpperChar(c.lower), c.upper);
    }
    EXPECT_TRUE(EqualsUpperCase("\xE9t\xE9.dcr", "\xC9T\xC9.DCR", platform::UpperChar));
    for (int c = 0; c < 256; ++c)
        EXPECT_FALSE(platform::IsLeadByte(static_cast<unsigned char>(c))) << c;
}

TEST(Win32CodePage, DoubleByteRulesOfJapanese)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "code page " << GetACP() << ", not 932";
    for (const int lead : {0x81, 0x9F, 0xE0, 0xFC})
        EXPECT_TRUE(platform::IsLeadByte(static_cast<unsigned char>(lead))) << lead;
    for (const int single : {0x5C, 0x80, 0xA0, 0xB1, 0xDF, 0xFD, 0x61})
        EXPECT_FALSE(platform::IsLeadByte(static_cast<unsigned char>(single))) << single;
    // Only ASCII letters have cases; a lead byte is never changed on its own.
    EXPECT_EQ(platform::UpperChar('a'), 'A');
    EXPECT_EQ(platform::UpperChar(0x82), 0x82);
    EXPECT_EQ(platform::UpperChar(0xB1), 0xB1);

    // 0x95 0x5C is one character: its second byte is no '\'.
    const std::string kanji = "\x95\\";
    const LeadByteTest lead = platform::IsLeadByte;
    EXPECT_EQ(ExtractFileName("a\\" + kanji + ".pas", lead), kanji + ".pas");
    EXPECT_EQ(NameOnly("a\\" + kanji + ".pas", lead), kanji);
    EXPECT_EQ(ExtractFileExt("x." + kanji, lead), "." + kanji);
    EXPECT_EQ(ChangeFileExt(kanji, ".dpk", lead), kanji + ".dpk");
    EXPECT_EQ(SplitCommandLine("prog " + kanji + "\"a b\"", lead),
              (std::vector<std::string>{"prog", kanji + "a b"}));
}

/// UTF-16 source text as the platform reads it: from a file with a byte-order mark.
std::string ReadUtf16(const std::wstring& text, const std::string& path)
{
    std::string bytes = "\xFF\xFE";
    for (const wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    WriteBytes(path, bytes);
    return platform::ReadFile(path).text;
}

using Win32CodePageFiles = TempDirTest;

TEST_F(Win32CodePageFiles, Utf16TextIsReadInTheCodePage)
{
    const char bad = kUnreadable;
    struct Case {
        unsigned codePage;
        const wchar_t* text;
        std::string ansi; // kUnreadable for each character with no form in the code page
    } const cases[] = {
        {1252, L"Z\u00e4hler \u20ac", "Z\xE4hler \x80"},
        {1252, L"a\u674eb\U0001F600c", std::string("a") + bad + "b" + bad + "c"},
        {932, L"\u674e \uff71", "\x97\x9B \xB1"},
        {932, L"Z\u00e4hler", std::string("Z") + bad + "hler"},
        // Windows' best fit would make this an 'a', a name that is no name in the source.
        {1252, L"\u0101", std::string(1, bad)},
        // A lone surrogate is no character in any code page.
        {1252, L"x\xD800y", std::string("x") + bad + "y"},
        {932, L"x\xDC00y", std::string("x") + bad + "y"},
    };
    int tried = 0;
    for (const Case& c : cases) {
        if (GetACP() != c.codePage)
            continue;
        ++tried;
        SCOPED_TRACE(c.ansi);
        EXPECT_EQ(ReadUtf16(c.text, Path("U.dpk")), c.ansi);
    }
    if (tried == 0)
        GTEST_SKIP() << "code page " << GetACP() << ", neither 1252 nor 932";
    EXPECT_EQ(platform::CodePageNumber(), GetACP());
}

TEST(Win32CodePage, TextIsGivenInUtf8)
{
    struct Case {
        unsigned codePage;
        std::string ansi;
        std::string utf8;
    } const cases[] = {
        {1252, "caf\xE9 Biblioth\xE8que\\ \x80", "caf\xC3\xA9 Biblioth\xC3\xA8que\\ \xE2\x82\xAC"},
        // U+8868 U+793A, the first with the byte of '\\' as its second.
        {932, "\x95\\\x8E\xA6\\ \xB1", "\xE8\xA1\xA8\xE7\xA4\xBA\\ \xEF\xBD\xB1"},
        {932, "", ""},
    };
    int tried = 0;
    for (const Case& c : cases) {
        if (GetACP() != c.codePage)
            continue;
        ++tried;
        SCOPED_TRACE(c.ansi);
        EXPECT_EQ(platform::SystemTextToUtf8(c.ansi), c.utf8);
    }
    if (tried == 0)
        GTEST_SKIP() << "code page " << GetACP() << ", neither 1252 nor 932";
}

TEST_F(Win32CodePageFiles, SuperscriptDigitsNameDevicesInTheirCodePageForm)
{
    // In code page 1252 0xB9, 0xB2 and 0xB3 are the superscript digits, and COM or LPT
    // with one of them is a device; 0xB4, the acute accent, is none. (The form of each
    // code page is in the rule's own table; in the Japanese run Wine here cannot create
    // files with non-ASCII names at all, so 932 has no case of its own.)
    if (GetACP() != 1252)
        GTEST_SKIP() << "code page " << GetACP() << ", not 1252";
    struct Case {
        const char* name;
        bool device;
    } const cases[] = {
        {"COM\xB9.bpk", true},
        {"lpt\xB3.bpk", true},
        {"COM\xB4.bpk", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Joined as bytes: std::filesystem would take the name for UTF-8.
        const std::string path = dir_.string() + "\\" + c.name;
        if (!c.device) {
            EXPECT_NO_THROW(platform::WriteFile(path, "x"));
            EXPECT_EQ(ReadBytes(path), "x");
            continue;
        }
        EXPECT_THROW(platform::WriteFile(path, "x"), EFCreateError);
        EXPECT_THROW(platform::ReadFile(path), EFOpenError);
        EXPECT_TRUE(std::filesystem::is_empty(dir_));
    }
}

} // namespace

#endif
