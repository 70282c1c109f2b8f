#pragma once
// A borderless notice over the main window while a log window draws its charts.
#include <QDialog>

class QLabel;

class TFrmLoading : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLoading(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* LblStatus = nullptr;
};
