// Reading and writing a wzd log of LUMARIX_BENCH_RECORDS records (a million unless set) of
// mixed kinds, against copying the same bytes. Counters: file size, and for reading the memory the
// loaded log occupies.
#include "PeakMemory.h"
#include "ProcessTempFile.h"
#include "SyntheticRecords.h"
#include "logfile/WzdReader.h"
#include "logfile/WzdWriter.h"
#include "model/LogDocument.h"
#include "model/Records.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kSecond = 1.0 / 86400;

template<class T> T* measured(std::uint32_t i, std::uint8_t mask, int channels)
{
    auto* r = new T(Instrument::Logger6280, 3);
    r->time = 45000 + i * kSecond;
    r->channelMask = mask;
    for (int c = 0; c < channels; ++c) {
        // In floating point: i is unsigned, and the minimum of slot 0 would wrap below zero.
        const float value = static_cast<float>(i % 1000 + c);
        r->maxValues[c] = value + 1;
        r->avgValues[c] = value;
        r->minValues[c] = value - 1;
    }
    return r;
}

// Per 20 records: voltages, currents, powers, power factors and energies on all channels,
// frequency, unbalance, flicker, a dip, and every 200th slot voltage harmonics.
Base* mixedWzdRecord(std::uint32_t i)
{
    switch (i % 20) {
    case 0:
    case 1:
    case 2:
        return measured<RMSVoltPhN>(i, 0x0F, 4);
    case 3:
    case 4:
    case 5:
        return measured<RMSCurrent>(i, 0xF0, 4);
    case 6:
    case 7:
    case 8:
        return measured<PActiva>(i, 0x0F, 4);
    case 9:
    case 10:
        return measured<FactorPotencia>(i, 0x0F, 4);
    case 11:
    case 12:
        return measured<EActiva>(i, 0x0F, 4);
    case 13:
    case 14: {
        auto* r = new Frecuencia();
        r->time = 45000 + i * kSecond;
        r->maxValue = 50.1f, r->avgValue = 50, r->minValue = 49.9f;
        return r;
    }
    case 15: {
        auto* r = new UnbalanceVn();
        r->time = 45000 + i * kSecond;
        return r;
    }
    case 16:
    case 17: {
        auto* r = new Pst(3);
        r->time = 45000 + i * kSecond;
        return r;
    }
    case 18: {
        auto* r = new Dip();
        r->time = 45000 + i * kSecond;
        r->extremeValue = 180;
        return r;
    }
    default: {
        if (i % 200 != 19)
            return measured<PReactiva>(i, 0x0F, 4);
        auto* r = new VHarm();
        r->time = 45000 + i * kSecond;
        r->channelMask = 0x0F;
        for (auto& channel : r->orders)
            channel.resize(25);
        return r;
    }
    }
}

// The file the cases share. LUMARIX_WZD_BENCH_FILE names one kept between runs:
//   LUMARIX_WZD_BENCH_FILE=f lumarix_bench --benchmark_filter=BM_WzdWrite
//   LUMARIX_WZD_BENCH_FILE=f lumarix_bench --benchmark_filter='BM_WzdReadFresh|BM_CatSameFile'
// Without it the file is this process's own (about 90 bytes a record).
const ProcessTempFile& sharedFile()
{
    static const ProcessTempFile file = std::getenv("LUMARIX_WZD_BENCH_FILE")
        ? ProcessTempFile(std::filesystem::path(std::getenv("LUMARIX_WZD_BENCH_FILE")))
        : ProcessTempFile("wzd-bench", "wzd");
    return file;
}

const std::filesystem::path& benchFile()
{
    return sharedFile().path();
}

LogDocument& millionRecordLog()
{
    static LogDocument* log = [] {
        auto* doc = new LogDocument();
        doc->Config.instrumentType = Instrument::Logger6280;
        doc->Config.Topol = 3;
        for (std::uint32_t i = 0; i < bench::RecordCount(); ++i)
            doc->Records.Add(RecordPtr(mixedWzdRecord(i)));
        return doc;
    }();
    return *log;
}

// Heap bytes in use, so the figure does not depend on memory the allocator kept from an
// earlier iteration.
double heapMegabytes()
{
    return static_cast<double>(mallinfo2().uordblks) / 1e6;
}

void BM_WzdWriteMillionRecords(benchmark::State& state)
{
    LogDocument& log = millionRecordLog();
    for (auto _ : state)
        if (!logfile::SaveWzdFile(benchFile(), log))
            state.SkipWithError("save failed");
    const auto size = std::filesystem::file_size(benchFile());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["file_MB"] = size / 1e6;
}
BENCHMARK(BM_WzdWriteMillionRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes from memory to a new file with the same flush and rename: the floor for
// the writer.
void BM_CopySameBytes(benchmark::State& state)
{
    if (!std::filesystem::exists(benchFile()))
        logfile::SaveWzdFile(benchFile(), millionRecordLog());
    std::ifstream in(benchFile(), std::ios::binary);
    const std::vector<char> bytes(
        (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string copy = benchFile().string() + ".copy";
    for (auto _ : state) {
        const std::string temp = copy + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(
                fd, bytes.data() + done, std::min<std::size_t>(bytes.size() - done, 1 << 20));
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::fsync(fd);
        ::close(fd);
        std::rename(temp.c_str(), copy.c_str());
    }
    std::filesystem::remove(copy);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CopySameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WzdReadMillionRecords(benchmark::State& state)
{
    if (!std::filesystem::exists(benchFile()))
        logfile::SaveWzdFile(benchFile(), millionRecordLog());
    const auto size = std::filesystem::file_size(benchFile());
    double logMegabytes = 0;
    for (auto _ : state) {
        const double before = heapMegabytes();
        auto log = std::make_unique<LogDocument>();
        if (!logfile::LoadWzdFile(benchFile(), *log))
            state.SkipWithError("read failed");
        // The records sit in the log's arena, outside the heap's count.
        logMegabytes = heapMegabytes() - before +
            static_cast<double>(log->Records.Arena().BytesInBlocks()) / 1e6;
        state.PauseTiming();
        log.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["file_MB"] = size / 1e6;
    state.counters["log_in_memory_MB"] = logMegabytes;
}
BENCHMARK(BM_WzdReadMillionRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

// The number after "key": in the JSON report of a benchmark run; none when it is missing.
std::optional<double> jsonNumber(const std::string& json, const std::string& key)
{
    const std::size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos)
        return std::nullopt;
    const char* start = json.c_str() + at + key.size() + 3;
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    return end == start ? std::nullopt : std::optional<double>(value);
}

// A plain run has touched pages in every case before this one, so the fresh read runs in a
// new process of this program on the kept file, and its figures are this case's.
void readFreshInChild(benchmark::State& state)
{
    if (!std::filesystem::exists(benchFile()) &&
        !logfile::SaveWzdFile(benchFile(), millionRecordLog())) {
        state.SkipWithError("save failed");
        return;
    }
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string command = "LUMARIX_WZD_BENCH_FILE='" + benchFile().string() + "' '" +
        self.string() + "' --benchmark_filter='^BM_WzdReadFresh/' --benchmark_format=json";
    std::string json;
    if (FILE* child = error ? nullptr : ::popen(command.c_str(), "r")) {
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, child)) > 0;)
            json.append(chunk, n);
        ::pclose(child);
    }
    const std::optional<double> milliseconds = jsonNumber(json, "real_time");
    if (!milliseconds || json.find("\"error_occurred\": true") != std::string::npos) {
        state.SkipWithError("the fresh process gave no figure");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(*milliseconds / 1e3);
    state.counters["peak_MiB"] = jsonNumber(json, "peak_MiB").value_or(0);
    state.counters["records"] = jsonNumber(json, "records").value_or(0);
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(benchFile())));
}

// One read into a process that has touched nothing yet, as opening a log after starting the
// program: every page the log takes is new. Peak: the process's resident high-water mark
// with the log loaded. A kept file is read in this process, which must then run this case
// first; otherwise a new process reads this run's file.
void BM_WzdReadFresh(benchmark::State& state)
{
    if (!sharedFile().kept()) {
        readFreshInChild(state);
        return;
    }
    if (!std::filesystem::exists(benchFile())) {
        state.SkipWithError("no kept file: run BM_WzdWrite with LUMARIX_WZD_BENCH_FILE first");
        return;
    }
    const auto size = std::filesystem::file_size(benchFile());
    std::unique_ptr<LogDocument> log;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        log = std::make_unique<LogDocument>();
        if (!logfile::LoadWzdFile(benchFile(), *log))
            state.SkipWithError("read failed");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["peak_MiB"] = peakMiB();
    state.counters["records"] = log ? log->Records.Count() : 0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WzdReadFresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// What `cat file > /dev/null` does with the same file from the page cache: the floor.
void BM_CatSameFile(benchmark::State& state)
{
    if (!std::filesystem::exists(benchFile()))
        logfile::SaveWzdFile(benchFile(), millionRecordLog());
    const auto size = std::filesystem::file_size(benchFile());
    std::vector<char> buffer(128 << 10);
    for (auto _ : state) {
        const int fd = ::open(benchFile().c_str(), O_RDONLY);
        while (::read(fd, buffer.data(), buffer.size()) > 0) { }
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_CatSameFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
