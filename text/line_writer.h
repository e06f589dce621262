#pragma once

#include "text/ansi_string.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

/// Writes a text to a file as a line list would save it after SetText: CR LF, CR and LF
/// each become CR LF (LF CR is two), a NUL ends the text, and a last line without a
/// break gets one. The text comes in pieces and leaves in large writes, so a project
/// file of any size needs no more memory than the writer's buffer.
class LineWriter {
public:
    /// Creates or truncates the file. Throws EFCreateError "Cannot create file <path>".
    explicit LineWriter(const AnsiString& path);
    /// Closes the file without ending it when Close() was not reached.
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    /// Any bytes.
    void Append(std::string_view text);

    /// Bytes among which there is no CR, LF or NUL: they go out as they are.
    void AppendPlain(std::string_view text)
    {
        if (text.size() > limit_)
            text = text.substr(0, limit_);
        if (text.empty())
            return;
        limit_ -= text.size();
        afterCr_ = false;
        lineOpen_ = true;
        Put(text.data(), text.size());
    }

    /// AppendPlain of each piece in turn, in one step when no limit is near.
    template <class... Pieces> void AppendPlain(std::string_view first, const Pieces&... rest)
    {
        const std::size_t size = (first.size() + ... + std::string_view(rest).size());
        if (size > limit_ || size > kBufferSize - used_) {
            AppendPlain(first);
            (AppendPlain(std::string_view(rest)), ...);
            return;
        }
        if (size == 0)
            return;
        limit_ -= size;
        afterCr_ = false;
        lineOpen_ = true;
        char* at = buffer_.get() + used_;
        std::memcpy(at, first.data(), first.size());
        at += first.size();
        ((std::memcpy(at, std::string_view(rest).data(), std::string_view(rest).size()),
          at += std::string_view(rest).size()),
         ...);
        used_ += size;
    }

    /// Append("\r\n").
    void AppendLineBreak()
    {
        if (limit_ < 2) {
            Append("\r\n");
            return;
        }
        limit_ -= 2;
        afterCr_ = false;
        lineOpen_ = false;
        Put("\r\n", 2);
    }

    /// Blanks, which no limit cuts.
    void AppendBlanks(std::size_t count);

    /// From now on at most limit more bytes are taken, the rest dropped; kNoLimit lifts
    /// it. A NUL drops everything after it, whatever the limit.
    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
    void SetLimit(std::size_t limit)
    {
        if (!ended_)
            limit_ = limit;
    }
    /// True when no more bytes would be taken.
    bool Full() const { return limit_ == 0; }

    /// Ends the last line, writes what is buffered and closes the file. Throws
    /// EWriteError "Stream write error" when the file could not be written in full.
    void Close();

private:
    static constexpr std::size_t kBufferSize = std::size_t(256) << 10;

    void Put(const char* data, std::size_t size)
    {
        if (size <= kBufferSize - used_) {
            std::memcpy(buffer_.get() + used_, data, size);
            used_ += size;
            return;
        }
        PutLarge(data, size);
    }
    void PutLarge(const char* data, std::size_t size);
    void Flush();

    std::FILE* file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::size_t limit_ = kNoLimit;
    bool ended_ = false; // a NUL was met
    bool afterCr_ = false; // the last byte taken was a CR: an LF now is part of its break
    bool lineOpen_ = false; // bytes were written since the last break
};
