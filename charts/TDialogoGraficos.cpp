#include "charts/TDialogoGraficos.h"

#include "charts/GraficosPanel.h"
#include "charts/VerticalScale.h"
#include "platform/chart/Chart.h"
#include "platform/core/FormatFloat.h"
#include "texts/Catalogue.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <libintl.h>

namespace charts {

namespace {

QString formText(const char* english)
{
    return QString::fromUtf8(dgettext("lumarix", english));
}

QString formText(const char* context, const char* english)
{
    return QString::fromUtf8(texts::Catalogue(context, english));
}

// Runs `onExit` when an edit loses the focus to another control of the dialog.
class ExitWatcher : public QObject {
public:
    ExitWatcher(QLineEdit* edit, std::function<void()> onExit)
        : QObject(edit), onExit_(std::move(onExit))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            onExit_();
        return false;
    }

private:
    std::function<void()> onExit_;
};

} // namespace

TDialogoGraficos::TDialogoGraficos(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(formText("Vertical Scale"));
    setFixedSize(201, 233);
    auto* frame = new QWidget(this);
    frame->setGeometry(8, 8, 185, 177);
    GBVertScale = new QGroupBox(frame);
    GBVertScale->setGeometry(8, 8, 169, 129);
    RBAutomatic = new QRadioButton(formText("Automatic"), GBVertScale);
    RBAutomatic->setGeometry(16, 24, 113, 17);
    RBManual = new QRadioButton(formText("vertical scale", "Manual"), GBVertScale);
    RBManual->setGeometry(16, 47, 113, 17);
    auto* labelTo = new QLabel(formText("Max."), GBVertScale);
    labelTo->move(48, 70);
    EscalaSup = new QLineEdit(GBVertScale);
    EscalaSup->setGeometry(86, 67, 67, 21);
    auto* labelFrom = new QLabel(formText("Min."), GBVertScale);
    labelFrom->move(48, 97);
    EscalaInf = new QLineEdit(GBVertScale);
    EscalaInf->setGeometry(86, 94, 67, 21);
    CBApplyToAll = new QCheckBox(formText("Apply to all graphs"), frame);
    CBApplyToAll->setGeometry(8, 152, 171, 17);
    BotonOK = new QPushButton(formText("OK"), this);
    BotonOK->setGeometry(37, 200, 75, 25);
    BotonOK->setDefault(true);
    BotonCancel = new QPushButton(formText("Cancel"), this);
    BotonCancel->setGeometry(118, 200, 75, 25);

    connect(RBManual, &QRadioButton::clicked, this, &TDialogoGraficos::RBManualClick);
    connect(RBAutomatic, &QRadioButton::clicked, this, [this] {
        EscalaSup->setEnabled(false);
        EscalaInf->setEnabled(false);
    });
    connect(BotonOK, &QPushButton::clicked, this, &TDialogoGraficos::BotonOKClick);
    connect(BotonCancel, &QPushButton::clicked, this, &QDialog::reject);
    new ExitWatcher(EscalaInf, [this] { EscalaInfExit(); });
    new ExitWatcher(EscalaSup, [this] { EscalaSupExit(); });
    warn = [this](const QString& text) {
        QMessageBox::warning(this, windowTitle(), text, QMessageBox::Ok);
    };
}

QString TDialogoGraficos::number(double value) const
{
    const QString point = QLocale().decimalPoint();
    return QString::fromStdString(
        platform::formatFloat(value, "0.###", point.isEmpty() ? '.' : point.at(0).toLatin1()));
}

double TDialogoGraficos::axisMinimum() const
{
    return grafico_ ? grafico_->axis(eje_).minimum() : 0.0;
}

double TDialogoGraficos::axisMaximum() const
{
    return grafico_ ? grafico_->axis(eje_).maximum() : 1.0;
}

void TDialogoGraficos::fillEdits()
{
    EscalaInf->setText(number(axisMinimum()));
    EscalaSup->setText(number(axisMaximum()));
}

bool TDialogoGraficos::Prepare(
    GraficosPanel& panel, platform::Chart& chart, platform::ChartAxisId axis, bool fromAxisClick)
{
    if (axis != platform::ChartAxisId::Left && axis != platform::ChartAxisId::Right)
        return false;
    if (fromAxisClick && chart.axis(axis).title() == QStringLiteral(" "))
        return false;
    const int index = indexOfChart(panel, &chart);
    if (index < 0)
        return false;
    grafico_ = &chart;
    panel_ = &panel;
    eje_ = axis;
    indice_ = index;
    CBApplyToAll->setChecked(panel.AplicarATodos);
    const bool manual = axis == platform::ChartAxisId::Right ? panel.ManualDerecha[index]
                                                             : panel.ManualIzquierda[index];
    RBAutomatic->setChecked(!manual);
    RBManual->setChecked(manual);
    fillEdits();
    EscalaInf->setEnabled(manual);
    EscalaSup->setEnabled(manual);
    const QString title = chart.axis(axis).title();
    GBVertScale->setTitle(axisCaptionPrefix +
        (title.isEmpty()
                ? (axis == platform::ChartAxisId::Right ? formText("Right") : formText("Left"))
                : title));
    return true;
}

void TDialogoGraficos::Abrir(
    GraficosPanel& panel, platform::Chart& chart, platform::ChartAxisId axis, bool fromAxisClick)
{
    if (Prepare(panel, chart, axis, fromAxisClick))
        exec();
}

void TDialogoGraficos::RBManualClick()
{
    EscalaSup->setEnabled(true);
    EscalaInf->setEnabled(true);
    fillEdits();
}

bool TDialogoGraficos::checkEdit(QLineEdit* edit, bool maximum)
{
    bool minOk = false;
    bool maxOk = false;
    const double minimum = QLocale().toDouble(EscalaInf->text(), &minOk);
    const double maxValue = QLocale().toDouble(EscalaSup->text(), &maxOk);
    QString problem;
    if (!minOk || !maxOk)
        problem = maximum ? formText("Maximum value: Invalid format. (Use ##,###)")
                          : formText("Minimum value: Invalid format. (Use ##,###)");
    else if (!(maxValue > minimum))
        problem = formText("Maximum must be higher than minimum");
    if (problem.isEmpty())
        return true;
    if (warn)
        warn(problem);
    edit->setText(number(maximum ? axisMaximum() : axisMinimum()));
    return false;
}

bool TDialogoGraficos::EscalaInfExit()
{
    return checkEdit(EscalaInf, false);
}

bool TDialogoGraficos::EscalaSupExit()
{
    return checkEdit(EscalaSup, true);
}

void TDialogoGraficos::BotonOKClick()
{
    // The chart or its page may have gone while the dialog was open.
    if (!grafico_ || !panel_ || indexOfChart(*panel_, grafico_) != indice_) {
        reject();
        return;
    }
    const bool automatic = RBAutomatic->isChecked();
    if (!automatic && !(EscalaInfExit() && EscalaSupExit()))
        return;
    const double minimum = QLocale().toDouble(EscalaInf->text());
    const double maximum = QLocale().toDouble(EscalaSup->text());

    const bool marks = maxMinOn && maxMinOn();
    if (marks && setMaxMinOn)
        setMaxMinOn(false);

    std::vector<int> targets;
    if (CBApplyToAll->isChecked()) {
        const int first = indice_ < 4 ? 0 : 4;
        for (int j = first; j < first + 4; ++j)
            if (panel_->Creado[j] && panel_->Graficos[j])
                targets.push_back(j);
    } else {
        targets.push_back(indice_);
    }
    const bool right = eje_ == platform::ChartAxisId::Right;
    for (int j : targets) {
        if (automatic) {
            panel_->ManualDerecha[j] = false;
            panel_->ManualIzquierda[j] = false;
        } else if (right) {
            panel_->ManualDerecha[j] = true;
            panel_->LimitesManuales[16 + j] = maximum;
            panel_->LimitesManuales[24 + j] = minimum;
        } else {
            panel_->ManualIzquierda[j] = true;
            panel_->LimitesManuales[j] = maximum;
            panel_->LimitesManuales[8 + j] = minimum;
        }
    }
    if (redrawActivePage)
        redrawActivePage();
    for (int j : targets)
        if (platform::Chart* chart = panel_->Graficos[j]) {
            applyVerticalScale(*chart, *panel_, j);
            chart->replot();
        }
    if (marks && setMaxMinOn)
        setMaxMinOn(true);
    accept();
}

} // namespace charts
