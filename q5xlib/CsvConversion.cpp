// Converting a log store into one CSV file per quantity, and the raw event list into
// "events.csv". Numbers are written without the C locale, so a German desktop changes none.
#include "q5xlib/AnalyserDates.h"
#include "q5xlib/AnalyserOperations.h"
#include "q5xlib/LibraryFiles.h"
#include "q5xlib/LogStoreItems.h"
#include "q5xlib/QuantityNames.h"

#include <array>
#include <bit>
#include <charconv>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace q5x {

namespace {

// A header that lists a fifth channel for one quantity is refused.
constexpr std::size_t kMaxGroupChannels = 4;
constexpr std::size_t kMaxCsvPath = 99;

// These quantities hold one 32-bit count in a channel's raw words, where the others hold three
// signed 16-bit values.
bool IsEnergy(std::uint16_t id)
{
    return id >= 726 && id <= 728;
}

// Little-endian reads from the log store; each fails at the end of the input.
class InputReader {
public:
    explicit InputReader(std::FILE* file) : file_(file) { }

    // A partial read counts as failure but has still consumed its bytes, so callers stop there
    // instead of trying again.
    bool Bytes(void* out, std::size_t n) { return std::fread(out, 1, n, file_) == n; }
    bool U8(std::uint8_t& v) { return Bytes(&v, 1); }
    bool U16(std::uint16_t& v)
    {
        std::uint8_t b[2];
        if (!Bytes(b, 2))
            return false;
        v = static_cast<std::uint16_t>(b[0] | b[1] << 8);
        return true;
    }
    bool U32(std::uint32_t& v)
    {
        std::uint16_t low = 0;
        std::uint16_t high = 0;
        if (!U16(low) || !U16(high))
            return false;
        // The low word comes first: the bytes 78 56 34 12 give 0x12345678.
        v = std::uint32_t { high } << 16 | low;
        return true;
    }
    bool U48(std::uint64_t& v)
    {
        std::uint32_t low = 0;
        std::uint16_t high = 0;
        if (!U32(low) || !U16(high))
            return false;
        v = std::uint64_t { high } << 32 | low;
        return true;
    }
    bool Float(float& v)
    {
        std::uint32_t bits = 0;
        if (!U32(bits))
            return false;
        v = std::bit_cast<float>(bits);
        return true;
    }

private:
    std::FILE* file_;
};

// One quantity and its CSV file. gain and offset run in parallel, one element per channel in
// header order, and their size is the channel count WriteRecord expects.
struct CsvGroup {
    FilePtr file;
    std::uint16_t id = 0;
    std::vector<float> gain;
    std::vector<float> offset;
};

// A file that must not exist yet: 9 when it does, 10 when it cannot be made.
Q5xErrorCode CreateNew(const std::string& path, const char* mode, FilePtr& file)
{
    if (path.size() > kMaxCsvPath)
        return Q5X_CANNOT_CREATE_FILE;
    // O_EXCL makes the test for an existing file and the creation one step, so a file already
    // there is neither truncated nor overwritten.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? Q5X_NAME_EMPTY_OR_FILE_EXISTS : Q5X_CANNOT_CREATE_FILE;
    file.reset(::fdopen(fd, mode));
    // fdopen takes over the descriptor only when it succeeds; otherwise it has to be closed here.
    if (!file) {
        ::close(fd);
        return Q5X_CANNOT_CREATE_FILE;
    }
    return Q5X_OK;
}

class CsvLine {
public:
    void Clear() { text_.clear(); }
    const std::string& Text() const { return text_; }

    // Pads on the left up to width and never cuts: 7 with width 3 and '0' gives "007", and width 0
    // adds nothing. 24 characters hold the 20 digits of the largest 64-bit value.
    void Number(std::uint64_t v, int width, char fill)
    {
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        for (auto n = end - digits; n < width; ++n)
            text_.push_back(fill);
        text_.append(digits, end);
    }
    void Char(char c) { text_.push_back(c); }
    void Text(std::string_view t) { text_.append(t); }

    void DateTime(const DateFields& d)
    {
        Number(static_cast<std::uint32_t>(d.year), 4, ' ');
        Char('/');
        Number(static_cast<std::uint32_t>(d.month), 2, '0');
        Char('/');
        Number(static_cast<std::uint32_t>(d.day), 2, '0');
        Char(' ');
        Number(static_cast<std::uint32_t>(d.hour), 2, '0');
        Char(':');
        Number(static_cast<std::uint32_t>(d.minute), 2, '0');
        Char(':');
        Number(static_cast<std::uint32_t>(d.second), 2, '0');
        Char(':');
        Number(static_cast<std::uint32_t>(d.millisecond), 3, '0');
        // The separator depends on the milliseconds: 45 ends the field as "045;", 250 as "250; "
        // with a space.
        Text(d.millisecond >= 100 ? "; " : ";");
    }

    // Five significant digits: as many decimals as it takes the magnitude to reach 10,000,
    // at most 8.
    void Value(double v)
    {
        // 230.5 takes two steps to 23050 and is written as "230.50"; 12345.6 takes none and
        // becomes "12346". Zero never reaches the limit and stops at 8 decimals.
        int decimals = 0;
        for (double m = v < 0 ? -v : v; m < 10000 && decimals < 8; m *= 10)
            ++decimals;
        // Large enough for the 309 integer digits of the largest double, which gets no decimals.
        char digits[400];
        auto result =
            std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, decimals);
        text_.append(digits, result.ec == std::errc {} ? result.ptr : digits);
        Char(';');
    }

private:
    std::string text_;
};

// Converts one log store in a single forward pass. ReadHeader has to run first: it sets the start
// time, the channel scaling and the output files that WriteRecord depends on. After it, Run reads
// a time item and hands the record that follows to WriteRecord, until the input ends, an event
// time appears or an item does not fit.
class LogStoreCsv {
public:
    LogStoreCsv(std::FILE* input, const std::string& folder) : in_(input), folder_(folder) { }

    Q5xErrorCode Run()
    {
        std::uint16_t word = 0;
        if (Q5xErrorCode header = ReadHeader(word); header != Q5X_OK)
            return header;
        for (;;) {
            // Input that ends here or inside a record is a normal end, and the rows written so far
            // stand.
            if (!in_.U16(word))
                return Q5X_OK;
            std::uint64_t offset = 0;
            DateFields at;
            switch (ItemId(word)) {
            case item::kRecordTime:
                if (!in_.U48(offset))
                    return Q5X_OK;
                at = AddElapsedToDate(start_, offset);
                break;
            case item::kSampleTime:
                if (!in_.U48(offset))
                    return Q5X_OK;
                // Sample times count in thousandths of the record time's unit: 2,500,000 here
                // equals 2,500 there. The remainder is dropped.
                at = AddElapsedToDate(start_, offset / 1000);
                break;
            case item::kEventTime:
                return Q5X_OK;
            default:
                return Q5X_NOT_ALL_CONVERTED;
            }
            bool ended = false;
            // Two reasons to leave: an error code, or Q5X_OK with ended set because the input ran
            // out within the record.
            if (Q5xErrorCode record = WriteRecord(at, ended); record != Q5X_OK || ended)
                return record;
        }
    }

private:
    // The header's items found by id, so that a header without wiring converts as well.
    Q5xErrorCode ReadHeader(std::uint16_t& word)
    {
        // Both must be seen, since record times are offsets from this start. The items may come in
        // any order, and the first other id ends the search.
        bool date = false;
        bool time = false;
        if (!in_.U16(word))
            return Q5X_NOT_ALL_CONVERTED;
        for (;;) {
            std::uint16_t id = ItemId(word);
            if (id == item::kWiring) {
                std::uint8_t wiring = 0;
                if (!in_.U8(wiring))
                    return Q5X_NOT_ALL_CONVERTED;
            } else if (id == item::kStartDate) {
                std::uint16_t year = 0;
                std::uint8_t month = 0;
                std::uint8_t day = 0;
                if (!in_.U16(year) || !in_.U8(month) || !in_.U8(day))
                    return Q5X_NOT_ALL_CONVERTED;
                start_.year = year, start_.month = month, start_.day = day;
                date = true;
            } else if (id == item::kStartTime) {
                std::uint8_t h = 0, m = 0, s = 0;
                std::uint16_t ms = 0;
                if (!in_.U8(h) || !in_.U8(m) || !in_.U8(s) || !in_.U16(ms))
                    return Q5X_NOT_ALL_CONVERTED;
                start_.hour = h, start_.minute = m, start_.second = s, start_.millisecond = ms;
                time = true;
            } else {
                break;
            }
            if (!in_.U16(word))
                return Q5X_NOT_ALL_CONVERTED;
        }
        if (!date || !time)
            return Q5X_NOT_ALL_CONVERTED;
        // word already holds the first item after the date and time. Consecutive items with the
        // same id form one group, in the order in which the records must repeat them.
        while (ItemId(word) != item::kFrameEnd) {
            std::uint16_t id = ItemId(word);
            if (id < item::kFirstQuantity || id > item::kLastQuantity)
                return Q5X_NOT_ALL_CONVERTED;
            CsvGroup group;
            group.id = id;
            while (ItemId(word) == id) {
                float gain = 0;
                float offset = 0;
                if (group.gain.size() == kMaxGroupChannels)
                    return Q5X_NOT_ALL_CONVERTED;
                // A channel is its id word, gain and offset; the word read last belongs to the
                // next channel, the next group or the frame end.
                if (!in_.Float(gain) || !in_.Float(offset) || !in_.U16(word))
                    return Q5X_NOT_ALL_CONVERTED;
                group.gain.push_back(gain);
                group.offset.push_back(offset);
            }
            CsvLine name;
            // The group's index leads the name, so the first file starts with "000", and a
            // quantity that comes up in two groups gets two files.
            name.Number(groups_.size(), 3, '0');
            std::string path = folder_ + "/" + name.Text() + std::string(QuantityName(id)) + ".csv";
            if (Q5xErrorCode created = CreateNew(path, "wb", group.file); created != Q5X_OK)
                return created;
            groups_.push_back(std::move(group));
        }
        // The six bytes behind the end word are skipped unchecked. If they are cut short, the next
        // read in Run meets the end of the input.
        std::uint8_t trailer[6];
        in_.Bytes(trailer, sizeof trailer);
        return Q5X_OK;
    }

    // Writes one row to each group's file. word is always one item ahead: it is checked against
    // the group expected next before that item's data is read.
    Q5xErrorCode WriteRecord(const DateFields& at, bool& ended)
    {
        std::uint16_t word = 0;
        if (!in_.U16(word)) {
            ended = true;
            return Q5X_OK;
        }
        if (ItemId(word) < item::kFirstQuantity)
            return Q5X_NOT_ALL_CONVERTED;
        for (CsvGroup& group : groups_) {
            line_.Clear();
            line_.DateTime(at);
            for (std::size_t channel = 0; channel < group.gain.size(); ++channel) {
                if (ItemId(word) != group.id)
                    return Q5X_NOT_ALL_CONVERTED;
                std::uint16_t status = 0;
                std::array<std::uint16_t, 3> raw {};
                // Input that ends within a row drops that row; groups before it have already
                // written theirs for this record.
                if (!in_.U16(status) || !in_.U16(raw[0]) || !in_.U16(raw[1]) || !in_.U16(raw[2])) {
                    ended = true;
                    return Q5X_OK;
                }
                line_.Number(status, 0, ' ');
                line_.Char(';');
                const float gain = group.gain[channel];
                const float offset = group.offset[channel];
                if (IsEnergy(group.id)) {
                    // The low word comes first: raw 2 and 1 give 1 * 65536 + 2 = 65538. The third
                    // word is read to keep the position but not written.
                    std::uint32_t count = std::uint32_t { raw[1] } << 16 | raw[0];
                    line_.Value(static_cast<float>(count) * gain + offset);
                } else {
                    // The words are signed: 0xFFFF is -1, which a gain of 0.5 and an offset of 1
                    // turn into 0.5.
                    for (std::uint16_t r : raw)
                        line_.Value(
                            static_cast<float>(static_cast<std::int16_t>(r)) * gain + offset);
                }
                if (!in_.U16(word)) {
                    ended = true;
                    return Q5X_OK;
                }
            }
            // Rows end in a lone CR, without a line feed.
            line_.Char('\r');
            std::fwrite(line_.Text().data(), 1, line_.Text().size(), group.file.get());
            // The groups lie side by side in the vector, so the next one is at &group + 1; behind
            // the last one the frame end must follow. The row is written before this check, so it
            // stays in the file even when the check fails.
            bool last = &group == &groups_.back();
            if (last ? ItemId(word) != item::kFrameEnd : ItemId(word) != (&group + 1)->id)
                return Q5X_NOT_ALL_CONVERTED;
        }
        // A header may list no quantities at all; the first record then ends the conversion.
        if (groups_.empty())
            return Q5X_NOT_ALL_CONVERTED;
        std::uint8_t trailer[6];
        // The record's rows are complete by now, so a missing trailer only ends the input.
        if (!in_.Bytes(trailer, sizeof trailer))
            ended = true;
        return Q5X_OK;
    }

    InputReader in_;
    // A reference: the caller's string has to outlive the converter.
    const std::string& folder_;
    DateFields start_;
    std::vector<CsvGroup> groups_;
    CsvLine line_;
};

} // namespace

Q5xErrorCode ConvertTrendsToCsv(std::FILE* logStore, const std::string& outputFolder)
{
    return LogStoreCsv(logStore, outputFolder).Run();
}

Q5xErrorCode ConvertEventsToCsv(std::FILE* events, const std::string& outputFolder)
{
    FilePtr csv;
    if (Q5xErrorCode created = CreateNew(outputFolder + "/events.csv", "wb", csv);
        created != Q5X_OK)
        return created;
    // The list's lines end in CR; a line feed becomes CR LF, written out explicitly.
    std::vector<char> out;
    // Each character is handled on its own, so a chunk may end anywhere, even between CR and line
    // feed. out can grow to twice the chunk's size.
    char chunk[16384];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, events)) > 0;) {
        out.clear();
        for (std::size_t i = 0; i < n; ++i) {
            if (chunk[i] == '\n')
                out.push_back('\r');
            out.push_back(chunk[i]);
        }
        // A short write, as on a full disk, gives the same code as a file that cannot be made; the
        // part already written is left in place.
        if (std::fwrite(out.data(), 1, out.size(), csv.get()) != out.size())
            return Q5X_CANNOT_CREATE_FILE;
    }
    return Q5X_OK;
}

} // namespace q5x
