/*
 * Builds the notices that tell a user what a log lacks. Empty text means nothing to tell, so
 * results can be joined without checks by the caller.
 */
#include "decoders/InstrumentDecoder.h"

#include "texts/Catalogue.h"
#include "texts/TextTable.h"

namespace decoders {

std::string JoinNotices(std::string first, const std::string& second)
{
    // With at most one text present, plain joining returns it without a stray line break.
    if (first.empty() || second.empty())
        return first + second;
    return first + "\n" + second;
}

std::string UndatedNotice(std::uint32_t records, std::uint32_t screens)
{
    std::string notice;
    const auto add = [&notice](const char* english, std::uint32_t count) {
        // A count of zero adds no line, so 0 records and 2 screens give the screens' line alone.
        if (count == 0)
            return;
        if (!notice.empty())
            notice += '\n';
        notice += texts::Fill(texts::Catalogue(english), { std::to_string(count) });
    };
    add(N_("Records without a valid time were left out of the log: %1"), records);
    add(N_("Saved screens without a valid time were left out of the log: %1"), screens);
    return notice;
}

void AddUndated(texts::NumberRuns& undated, std::uint32_t item, std::optional<double> after,
    const platform::RegionalFormats& formats)
{
    // An item with no dated one before it is added with an empty place.
    undated.Add(item,
        after ? texts::Fill(
                    texts::Catalogue(N_("after %1")), { platform::dateTimeText(*after, formats) })
              : std::string());
}

std::string UndatedNotice(const char* kinds, const texts::NumberRuns& undated, std::uint32_t total)
{
    if (undated.Empty())
        return {};
    // The total left out, %4, is named only when the list of numbers was cut short.
    const char* english = undated.Cut()
        ? N_("%1 without a valid time were left out of the log: %4, no. %2 of %3")
        : N_("%1 without a valid time were left out of the log: no. %2 of %3");
    return texts::Fill(texts::Catalogue(english),
        { texts::Catalogue(kinds), undated.Names(), std::to_string(total),
            std::to_string(undated.Count()) });
}

} // namespace decoders
