// Progress texts show whole, on one line, in English and German: the longest a dialog can
// show is given room before it shows, and a longer one widens it.
#include "LanguageFirst.h"

#include "app/TDialDescarga.h"
#include "app/TVP.h"
#include "instruments/XmodemReceiver.h"
#include "print/PrintProgressDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>

namespace {

class ProgressTextsTest : public MainWindowTest, public testing::WithParamInterface<bool> {
protected:
    LanguageFirst language { GetParam() };
};

int advance(const QWidget& widget, const QString& text)
{
    return widget.fontMetrics().horizontalAdvance(text);
}

} // namespace

TEST_P(ProgressTextsTest, ADownloadBarHoldsEveryWaitingLineOnOneLine)
{
    TVP window;
    TDialDescarga& dialog = *window.DialDescarga;
    dialog.show();
    QCoreApplication::processEvents();
    const int width = dialog.width();
    EXPECT_LE(width, 1024) << "wider than the main window";
    QProgressBar& bar = *dialog.BarraDescarga;
    for (const std::string& line : instruments::XmodemReceiver::WaitingTexts(4096)) {
        SCOPED_TRACE(line);
        bar.setValue(100);
        bar.setFormat(QString::fromStdString(line) + QStringLiteral("  %p%"));
        QCoreApplication::processEvents();
        // The style wraps a text that leaves it less than a character's room on each side.
        EXPECT_GE(bar.width(), advance(bar, bar.text()) + 2 * bar.fontMetrics().averageCharWidth());
        EXPECT_EQ(dialog.width(), width) << "sized for its longest line before it showed";
    }
    dialog.hide();
}

TEST_P(ProgressTextsTest, AProgressStatusShowsWholeAndTheDialogKeepsItsSize)
{
    const QString all = QLocale().toString(qint64(10'000'000));
    const QString reading = TranslateText("Reading record %1 of %2");
    const QString longest = reading.arg(all, all);
    print::PrintProgressDialog dialog(
        nullptr, QStringLiteral("long.wzd"), TranslateText("Cancelling..."));
    dialog.reserveStatusWidth(longest);
    dialog.show();
    dialog.setProgress(reading.arg(QLocale().toString(qint64(4096)), all), 4096, 10'000'000);
    QCoreApplication::processEvents();
    const int width = dialog.width();
    for (const qint64 done : { qint64(7'782'400), qint64(10'000'000) }) {
        const QString status = reading.arg(QLocale().toString(done), all);
        dialog.setProgress(status, done, 10'000'000);
        QCoreApplication::processEvents();
        EXPECT_GE(dialog.statusLabel()->width(), advance(*dialog.statusLabel(), status))
            << status.toStdString();
        EXPECT_EQ(dialog.width(), width);
    }
    // A status longer than the one foreseen widens the dialog rather than being cut.
    const QString longer = longest + QStringLiteral(" ") + longest;
    dialog.setProgress(longer, 1, 1);
    QCoreApplication::processEvents();
    EXPECT_GE(dialog.statusLabel()->width(), advance(*dialog.statusLabel(), longer));
    dialog.reject();
    EXPECT_EQ(dialog.statusLabel()->text(), TranslateText("Cancelling..."));
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgressTextsTest, testing::Values(false, true),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "German" : "English"; });
