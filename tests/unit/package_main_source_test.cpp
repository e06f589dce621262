#include "output/package_main_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// The lines of a text whose every line ends in CR LF; a line break of another kind, or
/// text after the last CR LF, fails the test.
std::vector<std::string> CrlfLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text after the last CR LF: " << text.substr(at);
            break;
        }
        lines.push_back(text.substr(at, end - at));
        EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos) << lines.back();
        at = end + 2;
    }
    return lines;
}

} // namespace

TEST(PackageMainSource, SixteenLinesWithTheCreditAndTheTime)
{
    EXPECT_EQ(GenerationStamp({1999, 1, 2, 3, 4, 5}, ':'), "02-01-1999  03:04:05");
    EXPECT_EQ(GenerationStamp({2005, 10, 9, 0, 0, 0}, ':'), "09-10-2005  00:00:00");
    // The lines themselves are the example's expected main source, which the end-to-end
    // suite compares byte for byte; here, where the credit and the time go, and that
    // nothing else depends on them.
    const std::vector<std::string> made =
        CrlfLines(MakePackageMainSource("Credit, 2.1", {2024, 12, 31, 23, 59, 58}, '.'));
    ASSERT_EQ(made.size(), 16u);
    EXPECT_EQ(made[1], "// Credit, 2.1");
    EXPECT_EQ(made[2], "// Generated: 31-12-2024  23.59.58");
    std::vector<std::string> other =
        CrlfLines(MakePackageMainSource("Other, 9.9", {1999, 1, 2, 3, 4, 5}, ':'));
    ASSERT_EQ(other.size(), 16u);
    other[1] = made[1];
    other[2] = made[2];
    EXPECT_EQ(other, made);
}

TEST(PackageMainSource, SameWhenOnlyTheStampDiffers)
{
    const std::string made = MakePackageMainSource("Credit, 2.1", {2024, 12, 31, 23, 59, 58}, ':');
    const auto with = [&made](const std::string& from, const std::string& to) {
        std::string text = made;
        return text.replace(text.find(from), from.size(), to);
    };
    struct Case {
        const char* name;
        std::string old;
        bool same;
    } const cases[] = {
        {"the same bytes", made, true},
        {"another time", with("31-12-2024  23:59:58", "01-01-2025  00:00:00"), true},
        {"another time separator", with("23:59:58", "23.59.58"), true},
        {"another credit", with("Credit, 2.1", "Credit, 2.2"), false},
        {"an edited line", with("return 1;", "return 0;"), false},
        {"an edited line of the same size", with("return 1;", "return 2;"), false},
        {"no stamp line", with("// Generated: ", "// Generated? "), false},
        {"text after the stamp on its line", with("59:58\r\n", "59:5\r\n8"), false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SamePackageMainSource(c.old, made), c.same);
        EXPECT_EQ(SamePackageMainSource(made, c.old), c.same);
    }
    EXPECT_TRUE(SamePackageMainSource("", ""));
}
