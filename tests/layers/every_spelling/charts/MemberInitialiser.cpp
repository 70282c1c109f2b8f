/*
 * Sets a kind member to 32 in the constructor's initialiser list.
 */
#include "charts/Kinds.h"
class StatisticsPage {
public:
    StatisticsPage() : kind_(32) { }

private:
    std::uint8_t kind_;
};
