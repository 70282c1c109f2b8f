#pragma once
// A folder of the process's own for the files a target writes: under TMPDIR when it is set,
// else in memory (/dev/shm), so that millions of runs do not wear a disk. It goes, with
// everything in it, when the process ends normally (libFuzzer's end and the replay's).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace fuzz {

class ScratchFolder {
public:
    // The path of `name` inside the folder.
    static std::filesystem::path File(const std::string& name) { return instance().path_ / name; }

private:
    ScratchFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/dev/shm") + "/lumarix-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
        else
            std::abort(); // a target without a place for its files cannot run
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    static ScratchFolder& instance()
    {
        static ScratchFolder folder;
        return folder;
    }

    std::filesystem::path path_;
};

} // namespace fuzz
