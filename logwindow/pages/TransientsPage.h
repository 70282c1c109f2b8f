#pragma once
// The Transients page: the current transient's channels.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class TransientsPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
};

} // namespace pages
