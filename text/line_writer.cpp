/*
 * Gathers text that arrives in pieces into one buffer and writes it to the file in large blocks,
 * with each kind of line break turned into CR LF. A break cut between two pieces is still counted
 * once, because afterCr_ outlives the call. Close comes last: it gives up the file that later
 * writes would need, while the destructor alone leaves buffered bytes unwritten.
 */
#include "text/line_writer.h"

#include "text/exceptions.h"
#include "text/platform.h"

LineWriter::LineWriter(const AnsiString& path) : file_(nullptr), buffer_(new char[kBufferSize])
{
    // The buffer comes first: a file is only created once it can be written.
    file_ = platform::OpenForWriting(path);
    if (!file_)
        throw EFCreateError("Cannot create file " + path);
    // The writer's own buffer is the only one: every write goes straight to the file.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

LineWriter::~LineWriter()
{
    if (file_)
        std::fclose(file_);
}

void LineWriter::Append(std::string_view text)
{
    if (text.size() > limit_)
        text = text.substr(0, limit_);
    // The limit counts bytes taken, not bytes written: a lone LF costs 1 though two bytes go out.
    limit_ -= text.size();
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* run = p;
        while (p < end && *p != '\r' && *p != '\n' && *p != '\0')
            ++p;
        if (p > run) {
            Put(run, static_cast<std::size_t>(p - run));
            afterCr_ = false;
            lineOpen_ = true;
        }
        if (p == end)
            break;
        const char c = *p++;
        if (c == '\0') {
            ended_ = true;
            limit_ = 0;
            return;
        }
        // With "a\r" and then "\nb", the CR has already written the whole break, so this LF is
        // swallowed. Clearing the flag makes a second LF a break of its own.
        if (c == '\n' && afterCr_) {
            afterCr_ = false;
            continue;
        }
        Put("\r\n", 2);
        afterCr_ = c == '\r';
        lineOpen_ = false;
    }
}

void LineWriter::AppendBlanks(std::size_t count)
{
    if (ended_ || count == 0)
        return;
    afterCr_ = false;
    lineOpen_ = true;
    static const char kBlanks[64] = {
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    while (count > 0) {
        const std::size_t part = count < sizeof kBlanks ? count : sizeof kBlanks;
        Put(kBlanks, part);
        count -= part;
    }
}

void LineWriter::Close()
{
    if (lineOpen_)
        Put("\r\n", 2);
    lineOpen_ = false;
    Flush();
    std::FILE* file = file_;
    // Cleared before fclose, so that the destructor does not close the file again when the throw
    // below is reached.
    file_ = nullptr;
    if (std::fclose(file) != 0)
        throw EWriteError("Stream write error");
}

void LineWriter::PutLarge(const char* data, std::size_t size)
{
    // Put comes here only when size exceeds the room left, so this copy fills the buffer exactly.
    // With 262000 bytes used, room is 144: of 300 new bytes, 144 complete the block and 156 start
    // the next.
    const std::size_t room = kBufferSize - used_;
    std::memcpy(buffer_.get() + used_, data, room);
    used_ += room;
    data += room;
    size -= room;
    Flush();
    if (size >= kBufferSize) {
        if (std::fwrite(data, 1, size, file_) != size)
            throw EWriteError("Stream write error");
        return;
    }
    std::memcpy(buffer_.get(), data, size);
    used_ = size;
}

void LineWriter::Flush()
{
    if (used_ == 0)
        return;
    const std::size_t size = used_;
    // Reset before the write, so a failed block is not offered again by a later flush.
    used_ = 0;
    if (std::fwrite(buffer_.get(), 1, size, file_) != size)
        throw EWriteError("Stream write error");
}
