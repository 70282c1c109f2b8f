#pragma once
// The splash screen: the product picture with a version line and the licence, shown once at
// start (closing itself after 3 s or on a click) and again as the About box (closing on a click).
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QTimer;

class TSplashScreen : public QDialog {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget* parent = nullptr);

    // The text shown after closing when the remembered instrument is the logger; empty shows
    // nothing. Tests and batch runs replace how it is shown.
    std::function<QString()> InstrumentType;
    std::function<void(const QString&)> ShowHint;
    QString LoggerHint;

    void ImageClick();
    void TimerTimer();

    QLabel* Image = nullptr;
    QLabel* MemoVersion = nullptr;
    QLabel* MemoLicence = nullptr;
    QTimer* Timer = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool timerUsed_ = false;
};

// The licence, the absence of any warranty and where the whole text is, in the user's language.
QString LicenceNotice();

// "Version <program> | 582-DLL: <the clamp meter library's date> | Q56-DLL: <library>| Build:
// <build>"
QString SplashVersionLine(const QString& programVersion, const QString& libraryVersion, int build);
