#pragma once

#include "app/LogWindowBase.h"

class TVen;

// Presents a log window to the main window, which handles its MDI children through
// LogWindowBase. The log window is the frame's only child and fills it.
class LogOpeningFrame : public LogWindowBase {
    Q_OBJECT
public:
    explicit LogOpeningFrame(TVen* window, QWidget* parent = nullptr);

    TVen& window() const { return *window_; }

    bool Preparing() const override;
    bool MayClose() override;
    int ActivePage() const override;
    void ShowPage(int page) override;
    bool IsPageVisible(int page) const override;
    QComboBox* PhaseSelector() const override;
    EventPositions Events() const override;
    int RecordCount() const override;
    std::uint8_t RecordKind(int index) const override;
    double RecordTime(int index) const override;

protected:
    // The log window answers the close: it may ask to save and refuse.
    void closeEvent(QCloseEvent* event) override;

private:
    TVen* window_;
};
