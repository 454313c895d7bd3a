// A scratch working directory for tests that make files: made fresh under the
// temporary folder, current for the test's lifetime, removed afterwards with
// the old working directory restored.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

class TScratchDirectory {
  public:
    explicit TScratchDirectory(const std::string& prefix) : old_(std::filesystem::current_path()) {
        // A new folder under a random name: creating it fails if it exists,
        // so no other process's folder is ever taken.
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::filesystem::path candidate =
                std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(random() % 1000000000));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                path_ = candidate;
            }
        }
        if (!path_.empty()) {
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
