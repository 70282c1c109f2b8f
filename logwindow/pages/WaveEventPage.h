#pragma once
// The Wave Event page: the current wave event's channels, drawn through
// charts::GraficarWaveEvent; the scroll bar under the pages moves the view over the samples.
// Single-phase wirings have no second and third phase.
#include "logview/RecordSurvey.h"
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class WaveEventPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void surveyed(const RecordSurvey& survey) override { checked_ = survey.waveEventChecked; }
    void showFirstItems() override;
    void enter() override;
    void redraw() override;
    void shown() override { redraw(); }
    bool channelClicked(int box, bool checked) override;
    // Whether the last build drew a capture, whose samples the bar moves over.
    bool scrollBarShown() const { return scrollBarShown_; }

protected:
    void optionsBuilt() override;

private:
    void scrolled(int position);

    // The channels the user chose to draw.
    ChannelFlags checked_ {};
    bool scrollBarShown_ = false;
};

} // namespace pages
