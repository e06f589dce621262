#pragma once

#include <stdexcept>
#include <string>
#include <utility>

/// What the system reported about a file it would not open, create or write.
enum class FileFault {
    Unknown,
    NoSuchFile,
    NoSuchFolder, // the folder the file is to be in
    Folder,
    Fifo,
    Device,
    NoPermission,
    ReadOnlyFile,
    ReadOnlyFileSystem,
    NoSpace,
    TooLarge, // beyond the file-size limit of the process
    NameTooLong,
    InUse, // Windows: another program holds it open
    LinkLoop, // the links on its path lead round in a circle, or too far
};

/// The fault in words, for a note: FileFault::Folder => "it is a folder, not a file".
/// "" for FileFault::Unknown.
std::string FaultText(FileFault fault);

/// Base of the failures the tool finds itself; the message is printed after "Error: ",
/// and the note, a line of the cause, when it is not empty, after "Note: ". Other
/// exceptions end a run the same way, with no note (see DescribeFailure).
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message, std::string note = std::string())
        : std::runtime_error(message), note_(std::move(note))
    {
    }
    const std::string& Note() const noexcept { return note_; }
    void SetNote(std::string note) { note_ = std::move(note); }

private:
    std::string note_;
};

/// A failure with a file whose cause the system reported; the note says it in words.
class EFileError : public Exception {
public:
    EFileError(const std::string& message, FileFault fault)
        : Exception(message, FaultText(fault)), fault_(fault)
    {
    }
    FileFault Fault() const noexcept { return fault_; }

private:
    FileFault fault_;
};

/// A file could not be opened for reading.
class EFOpenError : public EFileError {
public:
    explicit EFOpenError(const std::string& path, FileFault fault = FileFault::Unknown)
        : EFileError("Cannot open file " + path, fault)
    {
    }
};

/// A file could not be created or replaced.
class EFCreateError : public EFileError {
public:
    explicit EFCreateError(const std::string& path, FileFault fault = FileFault::Unknown)
        : EFileError("Cannot create file " + path, fault)
    {
    }
};

/// Not all of a file could be written.
class EWriteError : public EFileError {
public:
    explicit EWriteError(FileFault fault = FileFault::Unknown)
        : EFileError("Stream write error", fault)
    {
    }
};

/// A file could not be read to its end after it was opened.
class EReadError : public Exception {
public:
    EReadError() : Exception("Stream read error") {}
};

/// A character of a Unicode file that could not be read (see kUnreadable) reaches what
/// the tool writes.
class EConvertError : public Exception {
public:
    EConvertError(const std::string& path, unsigned codePage)
        : Exception("Cannot convert file " + path + " to code page " + std::to_string(codePage))
    {
    }
};

/// The running program's own path, where the template lies, could not be found.
class EProgramPathError : public Exception {
public:
    EProgramPathError() : Exception("Cannot find the program's own path") {}
};

/// A project template holds a '%' sequence the tool does not fill.
class ETemplateError : public Exception {
public:
    using Exception::Exception;
};

/// A value of the project file holds what its place in the file cannot hold.
class EValueError : public Exception {
public:
    using Exception::Exception;
};
