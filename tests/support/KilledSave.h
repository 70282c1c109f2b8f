#pragma once
// Saves ended part way, as by a run killed in their middle. The save runs in a program of its
// own (killed_save), not in a fork of the test: a test process runs other threads (Qt's
// network thread among them), and a fork taken while one of them holds the allocator's lock
// would wait for it for ever.
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// Runs killed_save: `what` begins a save or change of `path` that ends where the run is
// killed; `ledger` is the folder of the list of saves in progress it enters (none when empty).
inline void KilledSave(const std::string& what, const std::filesystem::path& path,
    const std::filesystem::path& ledger = {}, const std::string& sql = {})
{
    std::vector<std::string> args { LUMARIX_KILLED_SAVE, what, path.string(), ledger.string() };
    if (!sql.empty())
        args.push_back(sql);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, LUMARIX_KILLED_SAVE, nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << ' ' << path;
}

// A change to the wzdx file itself, killed after it wrote part of it: its rollback journal
// stays beside the file, which stands half written.
inline void LeaveUnfinishedChange(const std::filesystem::path& path)
{
    KilledSave("unfinished", path);
}

// The file turned to WAL mode and changed by `sql` by a writer killed before it checkpointed:
// the change is in its -wal file. The writer's -shm file goes, as a restart of the machine or
// a copy to another would lose it.
inline void LeaveWriteAheadLog(const std::filesystem::path& path, const std::string& sql)
{
    KilledSave("wal", path, {}, sql);
    std::filesystem::remove(path.string() + "-shm");
}

} // namespace testsupport
