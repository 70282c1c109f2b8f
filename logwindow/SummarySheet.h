#pragma once
// The Summary page of a log window: five read-only grids about the instrument, the program,
// the measurement, the recordings and the events, and the three free texts of the log.
#include "logview/SummaryTables.h"

#include <QWidget>

#include <array>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

class SummarySheet : public QWidget {
    Q_OBJECT
public:
    explicit SummarySheet(QWidget* parent = nullptr);

    // Fills the grids; they keep what they show until the next fill.
    void fill(const summary::SummaryTables& tables);
    QTableWidget* grid(summary::GridIndex index) const { return grids_[std::size_t(index)]; }

    QLineEdit* EditRecLoc = nullptr;
    QLineEdit* EditClient = nullptr;
    QPlainTextEdit* MemoNotes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // The notes memo lost the focus.
    void notesLeft();
    // A mouse press or double click on one of the three texts: 1 recording location,
    // 2 client, 3 notes.
    void textPressed(int field);
    void textDoubleClicked(int field);

private:
    int fieldOf(const QObject* watched) const;

    std::array<QTableWidget*, summary::GridCount> grids_ {};
    QGroupBox* measGroup_ = nullptr;
};
