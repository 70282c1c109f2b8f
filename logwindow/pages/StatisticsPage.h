#pragma once
// The Statistics page: the statistics of the time window on the window's statistics view,
// which the page makes on its sheet and whose kinds it keeps.
#include "logwindow/pages/LogWindowPage.h"
#include "model/MedidaRecords.h"

#include <cstdint>
#include <vector>

namespace pages {

class StatisticsPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
    void redraw() override;

    // The kinds of the parameter list and the chosen one.
    const std::vector<std::uint8_t>& kinds() const { return kinds_; }
    std::uint8_t kind() const { return kind_; }

protected:
    void optionsBuilt() override;

private:
    std::vector<std::uint8_t> kinds_;
    // Until a parameter is chosen.
    std::uint8_t kind_ = LossActive::KindTag;
};

} // namespace pages
