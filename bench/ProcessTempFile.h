#pragma once
// A file of the benchmark process: by default in the temporary folder, named after the
// process and removed when the process ends, so that a run leaves none of its generated logs
// behind; or a file the user named, kept.
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class ProcessTempFile {
public:
    // <temp>/<stem>-<pid>.<extension>, removed at the end.
    ProcessTempFile(const std::string& stem, const std::string& extension)
        : path_(std::filesystem::temp_directory_path() /
              (stem + "-" + std::to_string(::getpid()) + "." + extension)),
          kept_(false)
    {
    }
    // A file that outlives the process.
    explicit ProcessTempFile(std::filesystem::path kept) : path_(std::move(kept)), kept_(true) { }
    ~ProcessTempFile()
    {
        std::error_code ignored;
        if (!kept_)
            std::filesystem::remove(path_, ignored);
    }
    ProcessTempFile(const ProcessTempFile&) = delete;
    ProcessTempFile& operator=(const ProcessTempFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool kept() const { return kept_; }

private:
    std::filesystem::path path_;
    bool kept_;
};
