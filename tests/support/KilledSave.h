#pragma once
// Saves ended part way, as by a run killed in their middle: the work runs in a forked child that
// leaves with _exit while what it made is still alive, so no destructor tidies up after it.
#include "logfile/WzdxSqlite.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

// Runs `work` in a child process; the work ends it with _exit(0) where the run is killed.
// Returning or throwing instead fails the caller.
inline void KilledDuring(const std::function<void()>& work)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            work();
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A change to the wzdx file itself, killed after it wrote part of it: its rollback journal
// stays beside the file, which stands half written.
inline void LeaveUnfinishedChange(const std::filesystem::path& path)
{
    KilledDuring([&] {
        WzdxDatabase db(path, WzdxDatabase::Mode::Create);
        // A change larger than the cache of a few pages reaches the file before the commit.
        db.Execute("PRAGMA journal_mode = DELETE; PRAGMA cache_size = 1; BEGIN; "
                   "UPDATE header SET body = body || zeroblob(1000000)");
        ::_exit(0);
    });
}

// The file turned to WAL mode and changed by `sql` by a writer killed before it checkpointed:
// the change is in its -wal file. The writer's -shm file goes, as a restart of the machine or
// a copy to another would lose it.
inline void LeaveWriteAheadLog(const std::filesystem::path& path, const std::string& sql)
{
    KilledDuring([&] {
        WzdxDatabase db(path, WzdxDatabase::Mode::Create);
        db.Execute(("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; " + sql).c_str());
        ::_exit(0);
    });
    std::filesystem::remove(path.string() + "-shm");
}

} // namespace testsupport
