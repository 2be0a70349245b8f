// A scratch folder per test for preference files, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// Gives each test an empty folder under the system's temporary directory, named after the process,
// suite and test, and deletes it when the test ends.
class PrefTestDir : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have slashes in their names, which would otherwise turn into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '-';
        _dir = std::filesystem::temp_directory_path() / ("brixel-prefs-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    std::filesystem::path file(const std::string& name = "prefs.db") const { return _dir / name; }

    std::filesystem::path _dir;
};
