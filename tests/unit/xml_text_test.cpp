/*
 * Checks AppendXml and AppendXmlPath through tables of cases, each run on its own XmlText under a
 * trace that shows the text at fault. The first test covers the entities and the forbidden byte
 * that is recorded beside the text; the second covers when a path, joined with its suffix, is put
 * in quotes.
 */
#include "output/xml_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(XmlText, EntitiesAndTheFirstByteNoAttributeMayHold)
{
    struct Case {
        std::string text;
        const char* expected;
        unsigned char forbidden;
    } const cases[] = {
        {"", "", 0},
        {"src\\Unit1.pas", "src\\Unit1.pas", 0},
        {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e'f", 0},
        {"&&", "&amp;&amp;", 0},
        {"tab\there", "tab\there", 0}, // a tab is allowed
        {"a\x01z\x1F", "a\x01z\x1F", 0x01}, // written, the first one kept
        {"line\r\nbreak", "line\r\nbreak", '\r'}, // read back as blanks
        {"\xE9t\xC3\xA9", "\xE9t\xC3\xA9", 0}, // bytes above 0x7F as they are
        {"<x\x02>", "&lt;x\x02&gt;", 0x02},
    };
    for (const auto& c : cases) {
        // The texts hold control bytes, which PrintToString shows as escapes in a failure message.
        SCOPED_TRACE(testing::PrintToString(c.text));
        // Starting from text that is already there shows that AppendXml adds to it and does not
        // replace it.
        XmlText out{"head:", 0};
        AppendXml(out, c.text);
        EXPECT_EQ(out.text, std::string("head:") + c.expected);
        EXPECT_EQ(out.forbidden, c.forbidden);
    }
    XmlText twice;
    AppendXml(twice, "a\x03");
    AppendXml(twice, "b\x04");
    EXPECT_EQ(twice.forbidden, 0x03); // the first of all that were appended
}

TEST(XmlText, APathThatWouldSplitAListIsEnclosed)
{
    struct Case {
        const char* path;
        const char* suffix;
        const char* expected;
    } const cases[] = {
        {"src\\A", ".obj", "src\\A.obj"},
        {"my dir\\A", ".obj", "&quot;my dir\\A.obj&quot;"},
        {"tab\tbed", "", "&quot;tab\tbed&quot;"},
        {"a;b", "", "&quot;a;b&quot;"},
        {"plain", " x", "&quot;plain x&quot;"}, // the suffix counts too
        {"R&D dir", ".obj", "&quot;R&amp;D dir.obj&quot;"},
        {"R&D", "", "R&amp;D"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        XmlText out;
        AppendXmlPath(out, c.path, c.suffix);
        EXPECT_EQ(out.text, c.expected);
    }
}
