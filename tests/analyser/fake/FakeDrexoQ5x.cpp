// A stand-in for the analyser library with scripted result codes, for the program's side of
// the download and the limit upload. Its log-store call is slow and moves the progress
// counters meanwhile; every call is noted in a log the tests read.
#include "q5xlib/DrexoQ5x.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Zero means success, so a default Script lets the calls succeed with mode 15. slowMs is the total
// delay of the log-store call, not the delay of one step.
struct Script {
    int initCode = 0;
    int connectCode = 0;
    int logStoreCode = 0;
    int screenCode = 0;
    int modeCode = 0;
    int mode = 15;
    int programCode = 0;
    int slowMs = 0;
};

// Guards script, calls and boundPath. The atomics below are read without it, so progress can be
// polled and an abort noticed while a slow call runs on another thread.
std::mutex mutex;
Script script;
std::string calls;
std::string boundPath;
std::atomic<std::uint32_t> received { 0 };
std::atomic<std::uint32_t> size { 0 };
std::atomic<bool> aborted { false };
std::atomic<int> initSlowMs { 0 };

// False when an abort came meanwhile.
bool SleepUnlessAborted(int ms)
{
    // The flag is checked before each 10 ms nap, so an abort is noticed within about one nap. A
    // wait of 25 ms takes three naps, and a wait of 0 only reports whether an abort is already
    // set.
    for (int slept = 0; slept < ms; slept += 10) {
        if (aborted)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !aborted;
}

void Note(const std::string& call)
{
    // Takes the lock itself, so a caller must not already hold the mutex, which is not recursive.
    // BindPort holds it and therefore appends to calls directly.
    std::lock_guard lock(mutex);
    calls += call + "\n";
}

Script Current()
{
    // Returns a copy, so the lock is not held during a slow call.
    std::lock_guard lock(mutex);
    return script;
}

void WriteFile(const char* folder, const char* name, const std::string& text)
{
    // Folder and name are joined as they are, so the folder must end with its separator.
    std::string path = std::string(folder) + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

} // namespace

#define FAKE_API extern "C" __attribute__((visibility("default")))

// Starts a fresh scenario: besides the codes it clears the log, the bound path, the progress
// counters, the abort flag and the init delay. FakeQ5x_SlowInit must therefore be called after it,
// not before.
FAKE_API void FakeQ5x_Script(int initCode, int connectCode, int logStoreCode, int screenCode,
    int modeCode, int mode, int programCode, int slowMs)
{
    std::lock_guard lock(mutex);
    script = { initCode, connectCode, logStoreCode, screenCode, modeCode, mode, programCode,
        slowMs };
    calls.clear();
    boundPath.clear();
    received = 0;
    size = 0;
    aborted = false;
    initSlowMs = 0;
}

// The search for the analyser takes this long (as a silent port's rate search does).
FAKE_API void FakeQ5x_SlowInit(int ms)
{
    initSlowMs = ms;
}

// The calls so far, one a line, and the path bound to the port.
FAKE_API const char* FakeQ5x_Calls()
{
    // Static, so the returned pointer outlives the lock and later changes to calls. It holds only
    // until the next call of this function.
    static std::string copy;
    std::lock_guard lock(mutex);
    copy = calls;
    return copy.c_str();
}

FAKE_API const char* FakeQ5x_BoundPath()
{
    static std::string copy;
    std::lock_guard lock(mutex);
    copy = boundPath;
    return copy.c_str();
}

FAKE_API Q5xErrorCode DrexoQ5x_BindPort(int32_t port, const char* devicePath)
{
    std::lock_guard lock(mutex);
    // A new binding drops an earlier abort, which would otherwise make the next init return 4 at
    // once.
    aborted = false;
    boundPath = devicePath != nullptr ? devicePath : "";
    calls += "BindPort " + std::to_string(port) + "\n";
    return 0;
}

FAKE_API Q5xErrorCode DrexoQ5x_InitCommunication(int32_t port, int32_t rate, char* identity)
{
    Note("InitCommunication " + std::to_string(port) + " " + std::to_string(rate));
    // An abort wins over the scripted code and leaves identity untouched. This holds even with no
    // delay, if the flag was set beforehand.
    if (!SleepUnlessAborted(initSlowMs))
        return 4;
    // The caller's buffer needs at least 25 bytes, 24 characters and the terminator. It is filled
    // even when the scripted init code is a failure.
    if (identity != nullptr)
        std::strcpy(identity, "DREXO Q57;V2.10;Q57-0001");
    return Current().initCode;
}

FAKE_API Q5xErrorCode DrexoQ5x_Connect(int32_t port, int32_t rate, const char*)
{
    Note("Connect " + std::to_string(port) + " " + std::to_string(rate));
    return Current().connectCode;
}

FAKE_API Q5xErrorCode DrexoQ5x_Disconnect(void)
{
    Note("Disconnect");
    // Clears the abort flag too, so the next session does not inherit it.
    aborted = false;
    return 0;
}

FAKE_API Q5xErrorCode DrexoQ5x_Abort(void)
{
    Note("Abort");
    // Only raises the flag; the running init or log-store call ends itself when its wait next
    // looks at it.
    aborted = true;
    return 0;
}

FAKE_API Q5xErrorCode DrexoQ5x_GetLogStore(const char* folder, const char* fileName)
{
    Note(std::string("GetLogStore ") + fileName);
    // Taken once, so a script replaced during the transfer does not change its delay or result.
    const Script s = Current();
    size = 4000;
    for (int step = 1; step <= 4; ++step) {
        // The delay is split into four equal steps. With slowMs 200 each waits 50 ms and received
        // goes 1000, 2000, 3000, 4000; an abort during the second step returns 11 with received
        // still at 1000.
        if (!SleepUnlessAborted(s.slowMs / 4))
            return 11;
        received = static_cast<std::uint32_t>(step * 1000);
    }
    // The file appears only on success; a scripted failure still runs the counter up to 4000
    // first.
    if (s.logStoreCode == 0)
        WriteFile(folder, fileName, "log store");
    return s.logStoreCode;
}

FAKE_API Q5xErrorCode DrexoQ5x_QueryInstrumentMode(int32_t* mode)
{
    Note("QueryInstrumentMode");
    const Script s = Current();
    // A scripted mode failure reports mode 0 with its code, so the scripted mode is seen only on
    // success.
    if (mode != nullptr)
        *mode = s.modeCode == 0 ? s.mode : 0;
    return s.modeCode;
}

FAKE_API uint32_t DrexoQ5x_QueryBytesReceived(void)
{
    return received;
}

FAKE_API uint32_t DrexoQ5x_QueryStoreSize(void)
{
    return size;
}

FAKE_API Q5xErrorCode DrexoQ5x_QueryAvailableBMPInfo(const char* folder, const char* fileName)
{
    Note(std::string("QueryAvailableBMPInfo ") + fileName);
    // The listing is the same for any script and returns 0. Its "notes" line sits between the
    // screen entries and does not begin with "Screen" as they do.
    WriteFile(folder, fileName,
        "Screen 1 meter,2024-05-01, \r\nnotes,x, \r\nScreen 2 trend,2024-05-01, \r\n"
        "Screen 3 events,2024-05-02, \r\n");
    return 0;
}

FAKE_API Q5xErrorCode DrexoQ5x_QueryAllBMP(
    const char* folder, const char* fileName, const char* screen)
{
    Note(std::string("QueryAllBMP ") + fileName + " [" + screen + "]");
    // The script's screen code applies to stored screens only. With screenCode 5, "Screen 1 meter"
    // returns 5 and writes nothing, while "ACTIVE" still returns 0 and writes "BMACTIVE".
    const bool stored = std::strcmp(screen, "ACTIVE") != 0;
    const int code = stored ? Current().screenCode : 0;
    if (code == 0)
        WriteFile(folder, fileName, std::string("BM") + screen);
    return code;
}

FAKE_API Q5xErrorCode DrexoQ5x_ProgramLimits(const char* folder, const char* fileName, int32_t slot)
{
    // The bars make the split between folder and name visible in the log, as in
    // "/data/limits/|summer.kmf|2". The limit file itself is not opened, so it need not exist.
    Note(std::string("ProgramLimits ") + folder + "|" + fileName + "|" + std::to_string(slot));
    return Current().programCode;
}
