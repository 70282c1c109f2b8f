/*
 * Gives a kind member the number 32 by default, with no constructor written.
 */
#include "charts/Kinds.h"
class StatisticsPage {
    std::uint8_t kind_ = 32;
};
