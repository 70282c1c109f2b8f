#pragma once
// The checks a log-store file carries in every frame's trailer (a CRC over the frame, its item
// count, its frame number) and what a reader that keeps the sound frames tells the user about
// the others.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace decoders {

enum class FrameKind { Header, Trend, Event, Samples };

// A frame's place in the file, measured by the sizes of its items, and its trailer.
struct FrameSpan {
    FrameKind kind = FrameKind::Trend;
    std::size_t begin = 0;
    std::size_t end = 0; // past the trailer
    unsigned items = 0; // before the end item
    bool wiring = false; // a header frame's wiring item
    std::uint16_t count = 0;
    std::uint16_t number = 0;
    bool crcGood = false;
};

// The kind of frame whose opening item stands at `at`; none for any other item.
std::optional<FrameKind> OpeningKind(std::span<const std::uint8_t> file, std::size_t at);
// The frame that opens at `at`; none when no frame opens there or it runs past the end.
std::optional<FrameSpan> MeasureFrame(std::span<const std::uint8_t> file, std::size_t at);

// The item count the trailer must state. An event frame states 3 whatever it holds; a header
// without a wiring item may count that item all the same.
bool ItemCountMatches(const FrameSpan& frame);

// Follows a file's frames in order: which to read, which to leave out, and what to say.
class LogStoreChecks {
public:
    // The header frame, which passed its checks: the numbers count on from it.
    void Start(const FrameSpan& header);
    // The bytes from `from` up to `to`, where the next frame that passes its CRC begins (or the
    // file ends), are left out: they begin with a frame that fails.
    void Damaged(std::span<const std::uint8_t> file, std::size_t from, std::size_t to);
    // A frame that passed its CRC; true when it is read into the log.
    bool Accept(const FrameSpan& frame);
    // The end of the file.
    void End();

    // Empty when every frame passed every check.
    std::string Notice() const;

private:
    struct Stretch {
        std::optional<FrameKind> first; // the failing frame's, when its opening item reads
        bool incomplete = false; // it runs past the end of the file
        std::size_t bytes = 0;
        // The frames that fill the stretch exactly, measured by their items; empty when no
        // such frames do (an item word itself is damaged).
        std::vector<FrameKind> frames;
    };
    void CloseStretch(std::optional<std::uint16_t> nextNumber);
    void LeftOut(std::optional<FrameKind> kind, std::uint32_t frames);
    void Number(std::uint16_t number, bool kept);

    std::optional<Stretch> stretch_;
    std::uint16_t expected_ = 1; // wraps with the frame numbers
    std::optional<std::uint16_t> last_;
    std::uint32_t crcFailures_ = 0;
    std::uint32_t countFailures_ = 0;
    std::uint32_t outOfSequence_ = 0;
    // Frames the last number out of sequence passed over; confirmed as missing when the next
    // frame follows it.
    std::optional<std::uint32_t> lastJump_;
    std::uint32_t missing_ = 0;
    std::uint32_t repeatedHeaders_ = 0;
    std::size_t unframedBytes_ = 0;
    bool endsInsideFrame_ = false;
    // By FrameKind, then one for frames whose opening item is damaged too.
    std::array<std::uint32_t, 5> leftOut_ {};
};

} // namespace decoders
