// What a failure tells the user, and the program's last resort: a failure that reaches
// std::terminate still ends the run with one "Error: " line on standard output and
// status 1, never with an abort.

#include "app/run.h"
#include "text/exceptions.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>

TEST(DescribeFailure, AlwaysOneLineWithItsNote)
{
    EFOpenError folder("x\xC2\x9B.dpk", FileFault::Folder);
    struct Case {
        const char* name;
        std::exception_ptr failure;
        std::string message;
        std::string note;
    } const cases[] = {
        {"runtime error", std::make_exception_ptr(std::runtime_error("a\nb\r")), "a\\x0Ab\\x0D",
         ""},
        {"own exception", std::make_exception_ptr(EFOpenError("x.dpk")), "Cannot open file x.dpk",
         ""},
        {"with a fault", std::make_exception_ptr(folder), "Cannot open file x\\xC2\\x9B.dpk",
         "it is a folder, not a file"},
        {"note set later", std::make_exception_ptr(Exception("m", "a\x1b[1mnote")), "m",
         "a\\x1B[1mnote"},
        {"no memory", std::make_exception_ptr(std::bad_alloc()), "Out of memory", ""},
        {"no exception at all", nullptr, "Out of memory", ""},
        {"not an exception", std::make_exception_ptr(42), "Unknown failure", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FailureText text = DescribeFailure(c.failure, true);
        EXPECT_EQ(text.message, c.message);
        EXPECT_EQ(text.note, c.note);
    }
}

namespace {

/// Where a dying run's standard output goes: the same path in the test and in the child
/// that runs the statement, however the child was started.
std::string OutputPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("quillan-terminate-") + name))
        .string();
}

/// Sends standard output to a file, installs the handler and ends the run through
/// std::terminate, with failure as the exception being handled (none when null).
[[noreturn]] void TerminateWith(const std::string& output, std::exception_ptr failure)
{
    if (!std::freopen(output.c_str(), "w", stdout))
        std::_Exit(2);
    ReportTerminationAsError();
    if (!failure)
        std::terminate();
    try {
        std::rethrow_exception(failure);
    } catch (...) {
        std::terminate();
    }
}

TEST(TerminateDeathTest, EndsWithOneErrorLineAndStatusOne)
{
#ifdef _WIN32
    const std::string eol = "\r\n";
#else
    const std::string eol = "\n";
#endif
    struct Case {
        const char* name;
        std::exception_ptr failure;
        std::string message;
    } const cases[] = {
        {"no-memory", std::make_exception_ptr(std::bad_alloc()), "Out of memory"},
        {"message", std::make_exception_ptr(std::runtime_error("a\nb")), "a\\x0Ab"},
        {"no-exception", nullptr, "Out of memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = OutputPath(c.name);
        EXPECT_EXIT(TerminateWith(output, c.failure), testing::ExitedWithCode(1), "");
        EXPECT_EQ(ReadBytes(output), "Error: " + c.message + eol);
        std::filesystem::remove(output);
    }
}

} // namespace
