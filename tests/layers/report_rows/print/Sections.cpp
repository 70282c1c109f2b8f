/*
 * Pairs report sections with lists of kinds, one by class and one in plain numbers.
 */
#include <initializer_list>

struct PresenceRow {
    ReportSection section;
    std::initializer_list<int> kinds;
};

const PresenceRow kPresence[] = {
    { ReportSection::Transients, { Transitorio::KindTag } },
    { ReportSection::Flicker,
        { 53, 75, 76 } },
};
