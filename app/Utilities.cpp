#include "app/Utilities.h"

#include "model/TimeWindow.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QTimeEdit>
#include <QTimer>

#include <libintl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>

namespace {

std::atomic<bool> batchMessages { false };

// Longest remembered folder that is trusted; a longer value is taken for damage.
constexpr int maxFolderLength = 299;
constexpr qint64 msPerDay = 86'400'000;

const QDate& DateTimeEpoch()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

} // namespace

void SetBatchMessages(bool batch)
{
    batchMessages = batch;
}
bool BatchMessages()
{
    return batchMessages;
}

namespace {

// A box raised under a modal window (the download dialog stays on top) is its child, so that
// it opens in front of it rather than hidden behind; any other stands over the active window,
// or the main window just after a dialog closed, rather than in the middle of the screen.
QWidget* ownerOfBoxes()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) && top->isVisible())
            return top;
    return nullptr;
}

} // namespace

QMessageBox::StandardButton ShowMessageBox(const QString& text, const QString& caption,
    QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    // The text keeps its trailing blank for the readers that join it to others; a title
    // does not.
    const QString title =
        caption.isEmpty() ? QString::fromUtf8(gettext("Error ")).trimmed() : caption;
    if (batchMessages) {
        std::cerr << title.toStdString() << ": " << text.toStdString() << '\n';
        return defaultButton;
    }
    // Deleted with its owner should that close meanwhile.
    const QPointer<QMessageBox> box = new QMessageBox(icon, title, text, buttons, ownerOfBoxes());
    box->setDefaultButton(defaultButton);
    box->setWindowModality(Qt::ApplicationModal);
    const auto answer = static_cast<QMessageBox::StandardButton>(box->exec());
    delete box.data();
    return answer;
}

void ShowNotice(const QString& text)
{
    ShowMessageBox(text, QString::fromUtf8(gettext("Notice")), QMessageBox::Information);
}

void Delay(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(std::clamp(milliseconds, 0, 999), &loop, &QEventLoop::quit);
    loop.exec();
}

bool IsSdCardRoot(const QString& folder)
{
    for (const char* sub : { "SCREENS", "LIMITS", "TASKS", "DATA" })
        if (!QFileInfo(QDir(folder).filePath(QLatin1String(sub))).isDir())
            return false;
    return true;
}

QString LoadLastFolder(const QString& key)
{
    const QVariant value = QSettings().value(QStringLiteral("Folder_") + key);
    const QString folder = value.toString();
    if (!value.isValid() || folder.size() > maxFolderLength)
        return QDir::homePath();
    return folder;
}

void SaveLastFolder(const QString& key, const QString& path)
{
    QString value = path;
    if (key != QLatin1String("SdCard") && key != QLatin1String("SdUrl"))
        value = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    QSettings().setValue(QStringLiteral("Folder_") + key, value);
}

double GetTimeRangePicker(const QDateEdit& date, const QTimeEdit& time)
{
    const qint64 days = DateTimeEpoch().daysTo(date.date());
    return static_cast<double>(days) + DateTimeFromMs(time.time().msecsSinceStartOfDay());
}

void SetTimeRangePicker(QDateEdit& date, QTimeEdit& time, double dateTime)
{
    if (dateTime == 0)
        return;
    const long long ms = DateTimeSpanMs(dateTime);
    long long days = ms / msPerDay;
    long long ofDay = ms % msPerDay;
    // Before the epoch the fraction still counts forward from midnight of its day.
    if (ofDay < 0) {
        --days;
        ofDay += msPerDay;
    }
    date.setDate(DateTimeEpoch().addDays(days));
    time.setTime(QTime::fromMSecsSinceStartOfDay(static_cast<int>(ofDay)));
}

void LimitTimeRangePickers(std::initializer_list<QDateEdit*> dates, double first, double last)
{
    const auto day = [](double dateTime) {
        return DateTimeEpoch().addDays(DateTimeSpanMs(dateTime) / msPerDay);
    };
    for (QDateEdit* date : dates) {
        date->setMaximumDate(QDate(9999, 12, 31));
        date->setMinimumDate(DateTimeEpoch());
    }
    for (QDateEdit* date : dates)
        date->setDateRange(day(std::min(first, last)), day(std::max(first, last)));
}
