#pragma once
// Sends a limit file to a Q5x analyser into one of its four limit slots through the analyser
// library, which the form loads for each file and frees when it closes. Not translated: its
// texts stay as designed.
#include "q5xlib/DrexoQ5x.h"

#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QLabel;
class QLibrary;
class QPushButton;

class TKelmarindSendLimitFrm : public QWidget {
    Q_OBJECT
public:
    // selectedDevice: the device path of the port chosen in the main window, empty for none.
    explicit TKelmarindSendLimitFrm(
        std::function<QString()> selectedDevice, QWidget* parent = nullptr);
    ~TKelmarindSendLimitFrm() override;

    void OpenLimitFile(const QString& path);
    void ShowLimitResult(int code);

    // The path split at its last separator; the folder keeps the separator.
    static std::pair<QString, QString> SplitLimitPath(const QString& path);
    static QString LimitResultText(int code);

    QPushButton* btnSend = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* lblResult = nullptr;
    QButtonGroup* rdGroupSendList = nullptr;

    QString LimitFolder;
    QString LimitFileName;

Q_SIGNALS:
    // The transfer has ended and its result is shown.
    void Finished(int code);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void btnSendClick();
    void FormClose();
    void ShowResult(const QString& text, const QColor& colour);

    std::function<QString()> selectedDevice_;
    bool busy_ = false;
    std::unique_ptr<QLibrary> LibraryHandle;
    DrexoQ5x_Connect_t ConnectFn = nullptr;
    DrexoQ5x_InitCommunication_t InitCommunicationFn = nullptr;
    DrexoQ5x_Disconnect_t DisconnectFn = nullptr;
    DrexoQ5x_ProgramLimits_t ProgramLimitsFn = nullptr;
};
