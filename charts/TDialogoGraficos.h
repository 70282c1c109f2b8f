#pragma once
// The "Vertical Scale" dialog: one vertical axis of a chart, or of its group of four charts,
// set to automatic scaling or to a typed minimum and maximum. The choice is kept in the
// chart's panel, where every later redraw of the chart finds it.
#include "platform/chart/Chart.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace charts {

class GraficosPanel;

class TDialogoGraficos : public QDialog {
    Q_OBJECT
public:
    explicit TDialogoGraficos(QWidget* parent = nullptr);

    // Opens on `axis` of `chart` in `panel` (a click on the axis, or the pop-up's scale
    // commands). False when there is nothing to scale: a horizontal axis, an axis whose
    // title is a single blank on an axis click, or a chart that is not the panel's.
    bool Prepare(GraficosPanel& panel, platform::Chart& chart, platform::ChartAxisId axis,
        bool fromAxisClick);
    // Prepare, then show modally.
    void Abrir(GraficosPanel& panel, platform::Chart& chart, platform::ChartAxisId axis,
        bool fromAxisClick);

    void RBManualClick();
    // Leaving an edit: a text that is no number, or a maximum not above the minimum, is
    // reported and the edit shows the axis value again. False when refused.
    bool EscalaInfExit();
    bool EscalaSupExit();
    // Checks both numbers again, stores the choice in the panel and rescales the targets.
    void BotonOKClick();

    QGroupBox* GBVertScale = nullptr;
    QRadioButton* RBAutomatic = nullptr;
    QRadioButton* RBManual = nullptr;
    QLineEdit* EscalaSup = nullptr;
    QLineEdit* EscalaInf = nullptr;
    QCheckBox* CBApplyToAll = nullptr;
    QPushButton* BotonOK = nullptr;
    QPushButton* BotonCancel = nullptr;

    // What the dialog asks of the main window; unset hooks do nothing.
    std::function<bool()> maxMinOn;
    std::function<void(bool)> setMaxMinOn;
    std::function<void()> redrawActivePage;
    // A warning box over the dialog; tests catch the text.
    std::function<void(const QString&)> warn;
    QString axisCaptionPrefix = QStringLiteral("Axis - ");

    platform::Chart* Grafico() const { return grafico_; }
    int IndiceGrafico() const { return indice_; }

private:
    bool checkEdit(QLineEdit* edit, bool maximum);
    void fillEdits();
    QString number(double value) const;
    double axisMinimum() const;
    double axisMaximum() const;

    QPointer<platform::Chart> grafico_;
    GraficosPanel* panel_ = nullptr;
    platform::ChartAxisId eje_ = platform::ChartAxisId::Left;
    int indice_ = -1;
};

} // namespace charts
