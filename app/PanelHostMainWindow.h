#pragma once
// The main window's answers to the chart panels of every log window. Handed to the log
// windows opened during the lifetime of the object.
#include "charts/PanelHost.h"
#include "charts/TDialogoGraficos.h"

#include <QPointer>

class LogOpeningMainWindow;
class TVP;

class PanelHostMainWindow : public charts::PanelHost {
public:
    PanelHostMainWindow(TVP& mainWindow, LogOpeningMainWindow& logs);
    ~PanelHostMainWindow() override;

    PanelHostMainWindow(const PanelHostMainWindow&) = delete;
    PanelHostMainWindow& operator=(const PanelHostMainWindow&) = delete;

    // Charts are created while their log window is still being prepared and not yet active,
    // so the sheet is looked up in the log window that holds it.
    int pageOfSheet(const QWidget* sheet) const override;
    std::span<std::uint32_t, charts::kColorTableSize> colorTable() override;
    std::uint32_t defaultColor(int colorTableEntry) const override;
    QMenu* chartPopupMenu() const override;
    void refreshActiveLog() override;
    void switchCursorsOn() override;

    bool cursorsOn() const override;
    bool cursorsOrPopupOn() const override;
    void setCursorsOn(bool on) override;
    void toggleCursors() override;
    bool maxMinOn() const override;
    void setMaxMinOn(bool on) override;
    int activePage() const override;
    charts::GraficosPanel* activePanel() override;
    bool zoomAllowed() const override;
    charts::ZoomContext zoomContext() const override;
    void applyTimeZoom(const charts::TimeZoom& zoom) override;
    void applySampleZoom(int page, const charts::SampleWindow& window) override;
    void otherWindowsCursorsOff(const charts::GraficosPanel& current) override;
    charts::ReadoutContext readoutContext(int page) const override;
    QString transientFlagText(int number, double time) const override;
    void goToTransient(int number, double time) override;
    void prepareScaleCommands(charts::GraficosPanel& panel, platform::Chart& chart) override;
    void openScaleDialog(
        charts::GraficosPanel& panel, platform::Chart& chart, platform::ChartAxisId axis) override;

    charts::TDialogoGraficos& scaleDialog() { return *dialog_; }

private:
    // The chart a right press chose, for the pop-up's scale commands.
    void openPopupScale(platform::ChartAxisId axis);

    TVP& vp_;
    LogOpeningMainWindow& logs_;
    QPointer<charts::TDialogoGraficos> dialog_;
    QPointer<platform::Chart> popupChart_;
};
