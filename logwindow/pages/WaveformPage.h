#pragma once
// The Waveform page: the stored waveform's channels, drawn through charts::GraficarWaveform.
#include "logview/RecordSurvey.h"
#include "logwindow/pages/LogWindowPage.h"

#include <cstdint>

namespace pages {

class WaveformPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void surveyed(const RecordSurvey& survey) override { present_ = survey.waveformPresent; }
    void createCharts() override;
    void enter() override;
    void redraw() override;
    void shown() override { redraw(); }
    bool channelClicked(int box, bool checked) override;
    void zoomSamples(int first, int last) override;
    bool restoreSampleZoom() override;
    bool sampleZoomed() const override { return zoomed_; }

private:
    // The samples drawn, in milliseconds of the stored waveform.
    std::int32_t from_ = 0;
    std::int32_t to_ = 300;
    bool zoomed_ = false;
    // The channels the stored waveform holds.
    ChannelFlags present_ {};
};

} // namespace pages
