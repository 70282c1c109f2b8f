/*
 * Decodes a recorder download into a log and words the notice of what had to be left out.
 * DecodeRecorderMemory fills the configuration and records, and reports back the undated records
 * and the loss each gap caused. GapLossNotice then turns those losses into sentences, and the
 * undated records are told after them.
 */
#include "decoders/RecorderDecoder.h"

#include "decoders/RecorderMemoryDecoder.h"
#include "model/LogDocument.h"
#include "texts/Catalogue.h"
#include "texts/NumberRuns.h"
#include "texts/TextTable.h"

#include <initializer_list>

namespace decoders {

namespace {

// What each gap cost the log: the time its records lay in, the sets after it whose time it
// left unknown, and the long-term flicker values of the whole memory that lost a short-term
// value to it, or that these cannot be known and how long-term flicker goes on after it.
std::string GapLossNotice(std::span<const ImageGap> gaps,
    const std::vector<RecorderGapLoss>& losses, const platform::RegionalFormats& formats)
{
    std::string notice;
    // Each sentence is translated first and filled afterwards, so a translation may place the
    // numbered values in its own order.
    const auto tell = [&notice](const char* english, std::initializer_list<std::string> values) {
        notice = JoinNotices(notice, texts::Fill(texts::Catalogue(english), values));
    };
    for (const RecorderGapLoss& loss : losses) {
        // A loss refers to its gap by index; one that matches no entry in the list has no name to
        // tell and is passed over.
        if (loss.gap >= gaps.size())
            continue;
        const std::string name = gaps[loss.gap].name.empty()
            ? texts::Catalogue(N_("the bytes the download lacks"))
            : gaps[loss.gap].name;
        const auto time = [&formats](double t) { return platform::dateTimeText(t, formats); };
        std::string span;
        // A gap before any known time has no start, and one that no main stamp follows before the
        // next gap or the end has no finish. With neither, the span stays empty and the sentence
        // below names only the gap.
        if (loss.from && loss.to)
            span = texts::Fill(
                texts::Catalogue(N_("from %1 to %2")), { time(*loss.from), time(*loss.to) });
        else if (loss.from)
            span = texts::Fill(texts::Catalogue(N_("from %1 on")), { time(*loss.from) });
        else if (loss.to)
            span = texts::Fill(texts::Catalogue(N_("up to %1")), { time(*loss.to) });
        notice = JoinNotices(notice,
            span.empty()
                ? texts::Fill(
                      texts::Catalogue(N_("Records that %1 held or cut were left out of the log.")),
                      { name })
                : texts::Fill(texts::Catalogue(N_("Records %2 that %1 held or cut were left out "
                                                  "of the log.")),
                      { name, span }));
        // The flags are tested independently, so one gap can add several sentences. The name is
        // passed once for each numbered place in the text.
        if (loss.alternatingSetsLeftOut)
            tell(N_("After %1 the log holds only the THD, harmonics and short-term flicker whose "
                    "time is certain: this firmware dates most of them by periods that alternate "
                    "from one set to the next, and how many sets %2 held is unknown."),
                { name, name });
        // Only times of the whole memory are named: a long-term value counted afresh has none.
        if (loss.longTermFlickerCountedAfresh)
            tell(N_("Long-term flicker is left out of the log from %1 until twelve short-term "
                    "values have arrived after it: how many short-term values %2 held is unknown, "
                    "so later long-term values are made of twelve counted from %3 on, which need "
                    "not be the twelve a download without loss would group."),
                { name, name, name });
        if (loss.longTermFlickerUnknown)
            tell(N_("Long-term flicker is left out of the log from %1 on: how many short-term "
                    "values %2 held is unknown, so the long-term values lost with them and their "
                    "times cannot be known."),
                { name, name });
        // This skips only the list of times below; what was said above about the gap stays in the
        // notice.
        if (loss.longTermFlicker.empty())
            continue;
        std::string times;
        for (std::size_t i = 0; i < loss.longTermFlicker.size(); ++i) {
            // At most kRunsNamed times are written out, then an ellipsis stands for the rest,
            // which keeps the notice short when a gap cost many values.
            if (i == texts::NumberRuns::kRunsNamed) {
                times += ", ...";
                break;
            }
            times += (i > 0 ? ", " : "") + time(loss.longTermFlicker[i]);
        }
        tell(N_("Long-term flicker values made of short-term values that %1 held were left out "
                "of the log: %2"),
            { name, times });
    }
    return notice;
}

} // namespace

DecodeResult RecorderDecoder::Decode(const DownloadImage& image, LogDocument& log) const
{
    // This is a view of the image's own bytes, not a copy, so the image has to outlive the
    // decoding.
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(image.bytes.data()), image.bytes.size());
    texts::NumberRuns undated;
    std::vector<RecorderGapLoss> losses;
    // False means that no record at all came out. The losses and undated records gathered so far
    // are then dropped with the result, and no notice is given.
    if (!DecodeRecorderMemory(log.Config, log.Records, bytes, image.timeBase, &undated, image.gaps,
            &losses, image.formats))
        return { false, {} };
    DecodeResult result { true, {} };
    // Named of all the records the memory holds, whatever gaps the download left.
    result.notice = JoinNotices(GapLossNotice(image.gaps, losses, image.formats),
        UndatedNotice(N_("Records"), undated,
            static_cast<std::uint32_t>(bytes.size() / PackedRecord::extent)));
    return result;
}

} // namespace decoders
