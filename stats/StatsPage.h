#pragma once
// The Statistics page of a log window: parameter, phase, series and order boxes, the summary
// grid, the histogram and the two extreme-value grids. The log window hands it its log, the
// time window and what it counted; the page asks the widget-free core for every figure.
#include "platform/core/RegionalFormats.h"
#include "stats/core/PageFigures.h"
#include "stats/core/StatsComputation.h"
#include "stats/core/StatsSelectors.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct Configuration;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
namespace charts {
class BuilderTexts;
}
namespace platform {
class Chart;
}
namespace qz {
class vector;
}

namespace stats {

class StatsPage : public QWidget {
    Q_OBJECT
public:
    // The kind list and the chosen kind live in the log window, which reports and prints them.
    StatsPage(std::vector<std::uint8_t>& kindList, std::uint8_t& kind, QWidget* parent = nullptr);
    ~StatsPage() override;

    struct LogInputs {
        const Configuration* config = nullptr;
        const qz::vector* records = nullptr;
        RecordCount count; // records per kind and side, as the log window counted them
        std::function<bool(FlagPage, int slot)> pageFlag;
        ChannelCaptions channelCaptions;
        bool phaseToPhaseWiring = false;
        // The phase-to-neutral RMS voltages are named so, not as the log names its voltages.
        bool rmsPhaseToNeutralNames = true;
    };
    // Also refills the phase box with its prompt and the eight channel captions.
    void setLog(LogInputs inputs);
    // The main window's captions; null for the English texts.
    void setTexts(const charts::BuilderTexts* texts);
    void setRegionalFormats(const platform::RegionalFormats& formats) { formats_ = formats; }
    void setTimeWindow(double start, double end);

    void RellenarCBParam();
    void CBParamSelect(bool byUser);
    void CBPhaseSelect(bool byUser);
    void CBSeriesSelect();
    void BotonShowStatisticsClick();
    int IndiceFaseEstadisticas() const;
    void MostrarEstadisticas();
    // Item 1 of the list, its first phase and the average series; nothing without items.
    void MostrarEstadisticasPorDefecto();

    QComboBox* CBParam = nullptr;
    QComboBox* CBPhase = nullptr;
    QComboBox* CBSeries = nullptr;
    QComboBox* CBHarmOrder = nullptr;
    QPushButton* BotonShowStatistics = nullptr;
    // The grid area at the left of the chart.
    QScrollArea* ScrollBoxStatistics = nullptr;
    platform::Chart* GrStatistics = nullptr;
    QTableWidget* RejillaStatistics = nullptr;
    QTableWidget* RejillaMaxs = nullptr;
    QTableWidget* RejillaMins = nullptr;

private:
    class Texts;
    QString caption(std::string_view name) const;
    void applyPlan(const SelectorPlan& plan);
    void emptyPage();
    void emptyExtremeRows();
    void drawHistogram(const StatisticsResult& result, const QString& axisTitle);
    ValueQuery query() const;

    std::vector<std::uint8_t>& kindList_;
    std::vector<std::string_view> unitList_; // by item, beside kindList_
    std::uint8_t& kind_;
    LogInputs log_;
    std::unique_ptr<Texts> texts_;
    platform::RegionalFormats formats_;
    double windowStart_ = 0;
    double windowEnd_ = 0;
    std::vector<QLabel*> labels_;
    // The figures last shown and what they were computed from: entering the page shows its
    // default statistics and then draws the page, and a long log's walk is not done twice
    // for the same question.
    struct Shown {
        ValueQuery query;
        double start = 0;
        double end = 0;
        double reference = 0;
        const qz::vector* records = nullptr;
        std::uint32_t count = 0;
        PageFigures figures;
    };
    std::optional<Shown> shown_;
    const PageFigures& figuresOf(const ValueQuery& query);
};

} // namespace stats
