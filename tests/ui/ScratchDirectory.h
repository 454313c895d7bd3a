// A scratch working directory for tests that make files: made fresh under the
// temporary folder, current for the test's lifetime, removed afterwards with
// the old working directory restored.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class TScratchDirectory {
  public:
    explicit TScratchDirectory(const std::string& prefix) : old_(std::filesystem::current_path()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (char* made = mkdtemp(pattern.data())) {
            path_ = made;
            std::filesystem::current_path(path_);
        } else {
            ADD_FAILURE() << "no scratch directory";
        }
    }
    ~TScratchDirectory() {
        std::filesystem::current_path(old_);
        if (!path_.empty()) {
            std::filesystem::remove_all(path_);
        }
    }
    TScratchDirectory(const TScratchDirectory&) = delete;
    TScratchDirectory& operator=(const TScratchDirectory&) = delete;

  private:
    std::filesystem::path old_;
    std::filesystem::path path_;
};
