#pragma once

#include <stdexcept>
#include <string>

/// Base of every failure the tool reports; the message is printed after "Error: ".
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A file could not be opened for reading: "Cannot open file <path>".
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

/// A file could not be created or truncated: "Cannot create file <path>".
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

/// Not all of a file could be written: "Stream write error".
class EWriteError : public Exception {
public:
    using Exception::Exception;
};

/// A file could not be read to its end after it was opened: "Stream read error".
class EReadError : public Exception {
public:
    using Exception::Exception;
};

/// A project template holds a '%' sequence the tool does not fill.
class ETemplateError : public Exception {
public:
    using Exception::Exception;
};
