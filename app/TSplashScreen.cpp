#include "app/TSplashScreen.h"

#include "app/ProgramInfo.h"
#include "app/Translation.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

QPixmap ProductPicture()
{
    QPixmap picture(640, 480);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 480);
    sky.setColorAt(0, QColor(10, 30, 60));
    sky.setColorAt(1, Qt::black);
    painter.fillRect(picture.rect(), sky);
    painter.setPen(QPen(QColor(80, 180, 255), 3));
    QPolygonF wave;
    for (int x = 40; x <= 600; x += 4)
        wave << QPointF(x, 300 + 60 * std::sin((x - 40) / 560.0 * 4 * M_PI));
    painter.drawPolyline(wave);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(48);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 80, 640, 80), Qt::AlignCenter, QStringLiteral("Lumarix Classic"));
    return picture;
}

} // namespace

QString SplashVersionLine(const QString& programVersion, const QString& libraryVersion, int build)
{
    return QStringLiteral("Version %1 | 582-DLL: %2 | ")
               .arg(programVersion, TranslateText("11.20.2006")) +
        QStringLiteral("Q56-DLL: %1").arg(libraryVersion) +
        QStringLiteral("| Build: %1").arg(build);
}

QString LicenceNotice()
{
    return TranslateText("Licence: GPL-3.0-or-later, the GNU General Public License, version 3 or "
                         "any later version. Lumarix Classic comes with ABSOLUTELY NO WARRANTY. "
                         "The full text of the licence: %1 > %2.")
        .arg(TranslateText("Help"), TranslateText("License Agreement"));
}

TSplashScreen::TSplashScreen(QWidget* parent)
    // Modal to the main window, so it must never lie behind it: a window manager may map the
    // main window after the splash and stack it on top, leaving the user clicking at a window
    // that ignores him with nothing in front to say why.
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setModal(true);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("TSplashScreen { background: black; }"));
    setWindowOpacity(0.95);

    Image = new QLabel(this);
    Image->setPixmap(ProductPicture());
    Image->setFixedSize(640, 480);
    Image->installEventFilter(this);

    MemoVersion = new QLabel(this);
    MemoVersion->setObjectName(QStringLiteral("MemoVersion"));
    MemoVersion->setStyleSheet(QStringLiteral("color: silver; font-weight: bold;"));
    MemoVersion->setText(SplashVersionLine(FileVersionText(QString::fromLatin1(ProgramFileName)),
        FileVersionText(QStringLiteral("Drexo_Q5x")), BuildNumber));

    MemoLicence = new QLabel(this);
    MemoLicence->setObjectName(QStringLiteral("MemoLicence"));
    MemoLicence->setStyleSheet(QStringLiteral("color: silver;"));
    MemoLicence->setWordWrap(true);
    MemoLicence->setFixedWidth(Image->width());
    MemoLicence->setText(LicenceNotice());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(Image);
    layout->addWidget(MemoVersion);
    layout->addWidget(MemoLicence);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Timer = new QTimer(this);
    Timer->setInterval(3000);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, &TSplashScreen::TimerTimer);
}

bool TSplashScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image && event->type() == QEvent::MouseButtonRelease) {
        ImageClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSplashScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The three seconds are counted from the first showing: a start-up message read for
    // longer would otherwise let the timer run out before the splash is there to close.
    if (!timerUsed_) {
        timerUsed_ = true;
        Timer->start();
    }
    // Centred on the screen, not on the main window.
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
    raise();
}

void TSplashScreen::ImageClick()
{
    TimerTimer();
}

void TSplashScreen::TimerTimer()
{
    // The timer serves the first showing only; the About box closes on a click.
    Timer->stop();
    close();
    if (InstrumentType && ShowHint && InstrumentType() == QLatin1String("6280"))
        ShowHint(LoggerHint);
}
