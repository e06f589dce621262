/*
 * Builds the folder's path from the run's seed and the names of the suite and the test, so that
 * differently named tests do not share files, which derived tests reach through Path.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

/// A fixture with a fresh temporary folder for each test, removed when it ends.
class TempDirTest : public testing::Test {
protected:
    void SetUp() override
    {
        const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
        dir_ =
            std::filesystem::temp_directory_path() /
            ("quillan-unit-" + std::to_string(unit.random_seed()) + "-" +
             unit.current_test_info()->test_suite_name() + "-" + unit.current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // A folder already gone is no error.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};
