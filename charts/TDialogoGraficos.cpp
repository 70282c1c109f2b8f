/*
 * Lets the user set one vertical axis of a chart to automatic or to manual limits, for that chart
 * or for its whole group of four. `Prepare` ties the dialog to a panel, a chart and an axis and
 * must succeed before the dialog is shown; the edits are then checked when they lose the focus and
 * again on OK. OK stores the choice in the panel's flags and limits, has the page redrawn and
 * applies the scale to each target chart. Texts are written and read with the same locale, so a
 * number the dialog shows can be read back.
 */
#include "charts/TDialogoGraficos.h"

#include "charts/GraficosPanel.h"
#include "charts/VerticalScale.h"
#include "platform/chart/Chart.h"
#include "platform/core/FormatFloat.h"
#include "texts/Catalogue.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include <libintl.h>

namespace charts {

namespace {

QString formText(const char* english)
{
    return QString::fromUtf8(dgettext("lumarix", english));
}

// The context tells apart equal English words that need different translations, as with "Manual".
QString formText(const char* context, const char* english)
{
    return QString::fromUtf8(texts::Catalogue(context, english));
}

// Runs `onExit` when an edit loses the focus to another control of the dialog.
class ExitWatcher : public QObject {
public:
    // The edit is the parent, so Qt deletes the watcher with it and nobody needs to keep the
    // pointer.
    ExitWatcher(QLineEdit* edit, std::function<void()> onExit)
        : QObject(edit), onExit_(std::move(onExit))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Switching to another window or opening a popup menu does not count as leaving the edit;
        // otherwise a half-typed number would be checked and replaced.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            onExit_();
        // False passes the event on, so the edit still does its own focus handling.
        return false;
    }

private:
    std::function<void()> onExit_;
};

} // namespace

TDialogoGraficos::TDialogoGraficos(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(formText("Vertical Scale"));
    auto* frame = new QWidget(this);
    GBVertScale = new QGroupBox(frame);
    RBAutomatic = new QRadioButton(formText("Automatic"), GBVertScale);
    RBManual = new QRadioButton(formText("vertical scale", "Manual"), GBVertScale);
    auto* labelTo = new QLabel(formText("Max."), GBVertScale);
    EscalaSup = new QLineEdit(GBVertScale);
    auto* labelFrom = new QLabel(formText("Min."), GBVertScale);
    EscalaInf = new QLineEdit(GBVertScale);
    for (QLineEdit* edit : { EscalaSup, EscalaInf })
        edit->setFixedWidth(67);
    auto* scale = new QGridLayout(GBVertScale);
    scale->setContentsMargins(16, 8, 16, 8);
    scale->setColumnMinimumWidth(0, 24);
    scale->addWidget(RBAutomatic, 0, 0, 1, 3);
    scale->addWidget(RBManual, 1, 0, 1, 3);
    scale->addWidget(labelTo, 2, 1);
    scale->addWidget(EscalaSup, 2, 2);
    scale->addWidget(labelFrom, 3, 1);
    scale->addWidget(EscalaInf, 3, 2);
    CBApplyToAll = new QCheckBox(formText("Apply to all graphs"), frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(8, 8, 8, 8);
    frameLayout->addWidget(GBVertScale);
    frameLayout->addWidget(CBApplyToAll);
    BotonOK = new QPushButton(formText("OK"), this);
    BotonOK->setDefault(true);
    BotonCancel = new QPushButton(formText("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : { BotonOK, BotonCancel }) {
        button->setMinimumSize(75, 25);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(frame);
    layout->addStretch();
    layout->addLayout(buttons);
    // Laid out rather than placed: the designed 201 x 233 is the least it takes, and a
    // longer translation widens it instead of being cut. The title bar shares the width with
    // the window's icon and buttons, about 100 px, and draws its caption in bold.
    QFont titleFont = font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 100;
    // A caption 130 px wide needs 130 + 100 = 230 px; with a size hint of 180 x 210 the dialog
    // becomes 230 x 233.
    setFixedSize(layout->sizeHint().expandedTo(QSize(std::max(201, titleWidth), 233)));

    // `clicked` fires for the user's action and not for `setChecked`, so `Prepare` can set the
    // buttons without running these handlers. For that reason it enables or disables the edits
    // itself.
    connect(RBManual, &QRadioButton::clicked, this, &TDialogoGraficos::RBManualClick);
    connect(RBAutomatic, &QRadioButton::clicked, this, [this] {
        EscalaSup->setEnabled(false);
        EscalaInf->setEnabled(false);
    });
    connect(BotonOK, &QPushButton::clicked, this, &TDialogoGraficos::BotonOKClick);
    connect(BotonCancel, &QPushButton::clicked, this, &QDialog::reject);
    new ExitWatcher(EscalaInf, [this] { EscalaInfExit(); });
    new ExitWatcher(EscalaSup, [this] { EscalaSupExit(); });
    // Kept in a member that can be replaced; `checkEdit` goes on without a message when it is
    // empty.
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

// Without a chart the two limits fall back to 0 and 1, which still form a valid range.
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

// All refusals come before the first assignment, so a false return leaves the earlier chart, axis
// and edits as they were. A click on an axis whose title is a single blank is refused, while the
// same axis can be opened in another way.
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
    // The place of the chart in the panel's arrays; `BotonOKClick` compares it again before it
    // writes there.
    indice_ = index;
    CBApplyToAll->setChecked(panel.AplicarATodos);
    // Each chart has one manual flag for each side, so the left axis can be manual while the right
    // is automatic.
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
    // Refills both edits from the axis, so choosing manual starts from the limits now in force and
    // drops what was typed before.
    fillEdits();
}

// Both edits are read even when one is left, because the order can only be judged on the pair.
// With a minimum of 10, leaving the maximum at 5 gives the warning and puts the axis maximum back;
// equal values are refused as well. `maximum` picks the message and the limit to restore.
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
    // Checks again because Enter can press OK while an edit still has the focus. `&&` stops at the
    // first failure, so one warning appears, and the dialog stays open.
    if (!automatic && !(EscalaInfExit() && EscalaSupExit()))
        return;
    // In automatic mode these two values are not used, so unreadable text does no harm there.
    const double minimum = QLocale().toDouble(EscalaInf->text());
    const double maximum = QLocale().toDouble(EscalaSup->text());

    // The state is read before the marks are switched off, so that at the end they return only if
    // they were on.
    const bool marks = maxMinOn && maxMinOn();
    if (marks && setMaxMinOn)
        setMaxMinOn(false);

    std::vector<int> targets;
    if (CBApplyToAll->isChecked()) {
        // The eight charts form two groups, 0-3 and 4-7. From chart 5 the loop covers 4 to 7 and
        // leaves out slots that have no chart.
        const int first = indice_ < 4 ? 0 : 4;
        for (int j = first; j < first + 4; ++j)
            if (panel_->Creado[j] && panel_->Graficos[j])
                targets.push_back(j);
    } else {
        targets.push_back(indice_);
    }
    const bool right = eje_ == platform::ChartAxisId::Right;
    for (int j : targets) {
        // Automatic clears the flags of both sides, whichever axis opened the dialog; the stored
        // limits stay but the flags no longer call for them.
        if (automatic) {
            panel_->ManualDerecha[j] = false;
            panel_->ManualIzquierda[j] = false;
        } else if (right) {
            // The limits lie in blocks of eight: left maximum from 0, left minimum from 8, right
            // maximum from 16, right minimum from 24. For chart 5 the right axis uses 21 and 29.
            panel_->ManualDerecha[j] = true;
            panel_->LimitesManuales[16 + j] = maximum;
            panel_->LimitesManuales[24 + j] = minimum;
        } else {
            panel_->ManualIzquierda[j] = true;
            panel_->LimitesManuales[j] = maximum;
            panel_->LimitesManuales[8 + j] = minimum;
        }
    }
    // Flags and limits must be stored by now, so that a redraw that reads them finds the new
    // choice.
    if (redrawActivePage)
        redrawActivePage();
    // The chart pointers are fetched again after the redraw, and an empty slot is passed over.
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
