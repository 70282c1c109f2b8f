#include "decoders/InstrumentDecoder.h"

#include "texts/Catalogue.h"
#include "texts/TextTable.h"

namespace decoders {

std::string UndatedNotice(std::uint32_t records, std::uint32_t screens)
{
    std::string notice;
    const auto add = [&notice](const char* english, std::uint32_t count) {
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

} // namespace decoders
