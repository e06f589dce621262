/*
 * Replays a list of writer calls twice and compares the bytes: once on a real LineWriter whose
 * file is read back, once on a plain string model split and saved by TStringList. The small
 * builder functions make the calls, so one list drives both sides. The last test instead checks
 * which exceptions come out when a file cannot be created or written.
 */
#include "text/exceptions.h"
#include "text/line_writer.h"
#include "text/string_list.h"

#include "temp_dir_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

/// One call on a writer.
struct Op {
    enum Kind { kAppend, kPlain, kBreak, kBlanks, kLimit } kind;
    std::string text;
    // A count of blanks for kBlanks and a byte limit for kLimit; the other kinds leave it at zero
    // and do not read it.
    std::size_t number = 0;
};

Op Append(std::string text)
{
    return {Op::kAppend, std::move(text)};
}
Op Plain(std::string text)
{
    return {Op::kPlain, std::move(text)};
}
Op Break()
{
    return {Op::kBreak, ""};
}
Op Blanks(std::size_t count)
{
    return {Op::kBlanks, "", count};
}
Op Limit(std::size_t limit)
{
    return {Op::kLimit, "", limit};
}

class LineWriterTest : public TempDirTest {
protected:
    /// What the writer puts in a file for the calls.
    std::string Written(const std::vector<Op>& ops) const
    {
        const std::string path = Path("out.txt");
        LineWriter out(path);
        for (const Op& op : ops) {
            switch (op.kind) {
            case Op::kAppend:
                out.Append(op.text);
                break;
            case Op::kPlain:
                out.AppendPlain(op.text);
                break;
            case Op::kBreak:
                out.AppendLineBreak();
                break;
            case Op::kBlanks:
                out.AppendBlanks(op.number);
                break;
            case Op::kLimit:
                out.SetLimit(op.number);
                break;
            }
        }
        // Closing comes before the read, since bytes still in the writer's buffer would be missing
        // from the file.
        out.Close();
        // Binary mode keeps CR and LF as written; a text-mode read could turn CR LF into LF on
        // Windows and hide a wrong line end.
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

/// What the calls stand for: the bytes joined, a limit cutting what follows it (but not
/// blanks), then split and saved by a line list.
std::string Expected(const std::vector<Op>& ops)
{
    std::string raw;
    std::size_t limit = LineWriter::kNoLimit;
    const auto take = [&](const std::string& text) {
        // Each piece spends the limit. With limit 3, "abcdef" gives "abc" and leaves 0, so "gh"
        // adds nothing until the limit is set again.
        const std::size_t n = std::min(limit, text.size());
        raw += text.substr(0, n);
        limit -= n;
    };
    for (const Op& op : ops) {
        switch (op.kind) {
        case Op::kAppend:
        case Op::kPlain:
            take(op.text);
            break;
        case Op::kBreak:
            // A break costs two bytes, so limit 1 keeps only the CR; an LF appended later
            // completes it to one break.
            take("\r\n");
            break;
        case Op::kBlanks:
            raw.append(op.number, ' ');
            break;
        case Op::kLimit:
            limit = op.number;
            break;
        }
    }
    TStringList list;
    list.SetText(raw);
    return list.Text();
}

} // namespace

TEST_F(LineWriterTest, WritesWhatTheLineListWouldSave)
{
    const std::vector<Op> cases[] = {
        {},
        {Append("")},
        {Append("a")},
        {Append("a\nb\rc\r\nd\n\re")},
        {Append("a\r"), Append("\nb")}, // a CR LF split between pieces is one break
        {Append("a\r"), Break(), Append("b")},
        {Plain("a"), Break(), Break(), Plain("b"), Break()},
        {Append("a"), Append(std::string("b\0c", 3)), Append("d\n"), Blanks(3), Break()},
        {Plain("x"), Blanks(2), Append("\r")},
        {Limit(3), Append("abcdef"), Plain("gh"), Limit(LineWriter::kNoLimit), Append("|")},
        {Plain("a"), Limit(1), Break(), Limit(LineWriter::kNoLimit),
         Append("\nb")}, // cut after the CR
        {Plain("a"), Limit(0), Break(), Blanks(2), Limit(LineWriter::kNoLimit), Plain("b")},
    };
    for (const std::vector<Op>& ops : cases) {
        SCOPED_TRACE(testing::PrintToString(Expected(ops)));
        EXPECT_EQ(Written(ops), Expected(ops));
    }
}

TEST_F(LineWriterTest, LongTextGoesThroughTheBufferWhole)
{
    // Pieces that fill the buffer many times over, one larger than the buffer, and
    // lines that straddle its edge.
    std::vector<Op> ops;
    for (int i = 0; i < 30000; ++i) {
        ops.push_back(Plain("line " + std::to_string(i)));
        // Every third line ends in a bare LF and the rest in CR LF, so both kinds of end fall at
        // many buffer positions.
        ops.push_back(i % 3 == 0 ? Append("\n") : Break());
    }
    ops.push_back(Append(std::string(700000, 'x') + "\r" + std::string(10, 'y')));
    ops.push_back(Blanks(1000));
    EXPECT_EQ(Written(ops), Expected(ops));
}

TEST_F(LineWriterTest, FailuresCarryTheirMessages)
{
    try {
        LineWriter out(dir_.string());
        // Reached only if opening a directory as a file did not throw; FAIL records the failure
        // and leaves the test.
        FAIL() << "no exception";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir_.string());
    }
    // On Linux this device refuses writes as if the disk were full. Append stands outside the
    // expectation, so the error must come from Close.
    if (std::filesystem::exists("/dev/full")) {
        LineWriter out("/dev/full");
        out.Append("x");
        EXPECT_THROW(out.Close(), EWriteError);
    }
}
