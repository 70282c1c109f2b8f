#pragma once
// How far a long work has come (a printout, an opening, a save, an export), with Cancel: shown
// over the window of the work while it returns to the event loop. It takes the keyboard focus
// when it shows, whatever window had it. Cancel, Escape and the title bar's close button ask
// the work to stop; the dialog stays until the work has ended.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace print {

class PrintProgressDialog final : public QDialog {
    Q_OBJECT
public:
    // `cancelling` is what the status says once Cancel has been asked for.
    PrintProgressDialog(QWidget* parent, const QString& title, const QString& cancelling);

    // `done` of `total`; a total of 0 leaves the bar as it was.
    void setProgress(const QString& status, qint64 done, qint64 total);
    // Widens the status to show `text` whole. Given the longest status before the dialog shows,
    // the dialog keeps its size as the statuses change; a longer one later widens it.
    void reserveStatusWidth(const QString& text);
    bool cancelRequested() const { return cancelRequested_; }

    QPushButton* cancelButton() const { return cancel_; }
    QLabel* statusLabel() const { return status_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString cancelling_;
    QLabel* status_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool cancelRequested_ = false;
};

} // namespace print
