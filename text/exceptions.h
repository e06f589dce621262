#pragma once

#include <stdexcept>
#include <string>

/// Base of every failure the tool reports; the message is printed after "Error: ".
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A file could not be opened for reading.
class EFOpenError : public Exception {
public:
    explicit EFOpenError(const std::string& path) : Exception("Cannot open file " + path) {}
};

/// A file could not be created or replaced.
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const std::string& path) : Exception("Cannot create file " + path) {}
};

/// Not all of a file could be written.
class EWriteError : public Exception {
public:
    EWriteError() : Exception("Stream write error") {}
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
