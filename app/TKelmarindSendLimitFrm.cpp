/*
 * Lets the user pick a limit slot and sends the chosen file to the analyser without freezing the
 * window. OpenLimitFile has to come first: it splits the path, loads the library and looks up its
 * functions. Send then copies those pointers and its input into a worker thread, whose result code
 * returns through Thread::Terminated, is turned into a text in the label and goes out with
 * Finished. busy_ spans the transfer and makes the form refuse to close, because closing unloads
 * the library.
 */
#include "app/TKelmarindSendLimitFrm.h"

#include "app/AnalyserExports.h"
#include "app/AnalyserPath.h"
#include "app/Thread.h"
#include "app/Translation.h"
#include "app/Utilities.h"
#include "platform/LibraryLoader.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibrary>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

TKelmarindSendLimitFrm::TKelmarindSendLimitFrm(
    std::function<QString()> selectedDevice, QWidget* parent)
    : QWidget(parent,
          Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
              Qt::WindowCloseButtonHint),
      selectedDevice_(std::move(selectedDevice))
{
    setWindowTitle(TranslateText("Limit"));
    setFixedSize(444, 207);

    auto* group = new QGroupBox(TranslateText("Send Limit"), this);
    auto* groupLayout = new QVBoxLayout(group);
    rdGroupSendList = new QButtonGroup(this);
    // The position in this array becomes the button id, and btnSendClick passes that id to the
    // library as the slot. Reordering the texts would therefore write to another slot: "Admin
    // Limit 1" stands for 2.
    const std::array<const char*, 4> slots { N_("User Limit 1"), N_("User Limit 2"),
        N_("Admin Limit 1"), N_("Admin Limit 2") };
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        auto* item = new QRadioButton(TranslateText(slots[static_cast<std::size_t>(i)]), group);
        rdGroupSendList->addButton(item, i);
        groupLayout->addWidget(item);
    }
    // One button is checked from the start and the group is exclusive, so checkedId() does not
    // give -1 when Send is pressed.
    rdGroupSendList->button(0)->setChecked(true);

    btnSend = new QPushButton(TranslateText("Send"), this);
    btnCancel = new QPushButton(TranslateText("Cancel"), this);
    lblResult = new QLabel(this);
    QFont bold = lblResult->font();
    bold.setBold(true);
    lblResult->setFont(bold);
    lblResult->setWordWrap(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnSend);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(group, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblResult);

    connect(btnSend, &QPushButton::clicked, this, &TKelmarindSendLimitFrm::btnSendClick);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
}

TKelmarindSendLimitFrm::~TKelmarindSendLimitFrm() = default;

std::pair<QString, QString> TKelmarindSendLimitFrm::SplitLimitPath(const QString& path)
{
    // Without a separator lastIndexOf gives -1, so the folder is empty and the whole path is the
    // name. For "/a/b.lim" the cut is 2, which gives "/a/" and "b.lim". A backslash does not count
    // as a separator.
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    return { path.left(cut + 1), path.mid(cut + 1) };
}

QString TKelmarindSendLimitFrm::LimitResultText(int code)
{
    switch (code) {
    case Q5X_PORT_NUMBER_UNUSABLE:
        return TranslateText("Illegal comport detected");
    case Q5X_PORT_UNAVAILABLE:
        return TranslateText("Comport is already open");
    case Q5X_RATE_NOT_SUPPORTED:
        return TranslateText("Invalid baudrate");
    case Q5X_NO_ANSWER:
        return TranslateText("Instrument is in GPS mode");
    case Q5X_NOT_AN_ANALYSER:
        return TranslateText("Incompatible instrument selected");
    case Q5X_NOT_CONNECTED:
        return TranslateText("Comport is not open");
    case Q5X_WRONG_MODE:
        return TranslateText("Instrument is not in logging mode");
    case Q5X_NOT_ON_HOLD:
        return TranslateText("Instrument not in hold");
    case Q5X_NAME_EMPTY_OR_FILE_EXISTS:
        return TranslateText("Illegal file name detected");
    case Q5X_CANNOT_CREATE_FILE:
        return TranslateText("No write access");
    case Q5X_CANNOT_OPEN_INPUT:
        return TranslateText("Invalid limit file");
    case Q5X_NO_USABLE_DATA:
        return TranslateText("File is not a valid input file");
    case Q5X_NOT_ALL_CONVERTED:
        return TranslateText("Error detected in input file");
    // Every code gets a text: an empty red label would tell the user nothing.
    case Q5X_COMMUNICATION_ERROR:
        return TranslateText("Communication error");
    case Q5X_REVISION_NOT_SUPPORTED:
        return TranslateText("Incompatible data format");
    case Q5X_SECOND_GENERATION:
        return TranslateText("Second-generation instrument not supported");
    default:
        // A code without a text of its own is shown as its number, so the user still has something
        // to report.
        return TranslateText("Error code %1").arg(code);
    }
}

void TKelmarindSendLimitFrm::OpenLimitFile(const QString& path)
{
    LimitFolder.clear();
    lblResult->clear();
    std::tie(LimitFolder, LimitFileName) = SplitLimitPath(path);
    setWindowTitle(
        TranslateText("Limit file: ") + LimitFileName + TranslateText(" (Q56 Series I)"));
    // A second file must not load the library over the first one's handle.
    FormClose();
    LibraryHandle = platform::LoadLibraryByName(QStringLiteral("Drexo_Q5x"));
    // A borrowed pointer for the lookups below; LibraryHandle keeps the ownership. The function
    // pointers hold just as long as that library stays loaded.
    QLibrary* library = LibraryHandle.get();
    ConnectFn = analyser::Export<DrexoQ5x_Connect_t>(library, "DrexoQ5x_Connect");
    InitCommunicationFn =
        analyser::Export<DrexoQ5x_InitCommunication_t>(library, "DrexoQ5x_InitCommunication");
    DisconnectFn = analyser::Export<DrexoQ5x_Disconnect_t>(library, "DrexoQ5x_Disconnect");
    ProgramLimitsFn = analyser::Export<DrexoQ5x_ProgramLimits_t>(library, "DrexoQ5x_ProgramLimits");
    // An earlier attempt may have left Send disabled, after missing functions or a result of -2.
    // The library has been loaded afresh, so sending may be tried again.
    btnSend->setEnabled(true);
    show();
    raise();
}

void TKelmarindSendLimitFrm::ShowResult(const QString& text, const QColor& colour)
{
    QPalette palette = lblResult->palette();
    palette.setColor(QPalette::WindowText, colour);
    lblResult->setPalette(palette);
    lblResult->setText(text);
}

void TKelmarindSendLimitFrm::ShowLimitResult(int code)
{
    ShowResult(LimitResultText(code), Qt::red);
}

void TKelmarindSendLimitFrm::btnSendClick()
{
    // The old result is wiped in the normal text colour, and the event loop runs once so that it
    // vanishes from the screen before the new attempt.
    ShowResult({}, palette().color(QPalette::WindowText));
    QCoreApplication::processEvents();
    // The device is asked for at the click, so a port chosen after the file was opened counts.
    // Calling an empty std::function would throw, hence the test.
    const QString device = selectedDevice_ ? selectedDevice_() : QString();
    if (device.isEmpty()) {
        ShowResult(TranslateText("No device is connected"), Qt::red);
        return;
    }
    btnSend->setEnabled(false);
    // ProgramLimitsFn is not tested here: without it the worker still connects and then returns
    // -2. After this return Send stays disabled until OpenLimitFile runs again.
    if (InitCommunicationFn == nullptr || ConnectFn == nullptr || DisconnectFn == nullptr) {
        ShowMessageBox(TranslateText("DLL: Unable to get address for InitCommunication"));
        return;
    }
    // An unbindable device gives -1, which the library refuses as a port number.
    const int port = analyser::BindAnalyserPort(LibraryHandle.get(), device);
    const QByteArray folder = LimitFolder.toLocal8Bit();
    const QByteArray name = LimitFileName.toLocal8Bit();
    const int slot = rdGroupSendList->checkedId();
    // Local copies let the worker's lambda capture the pointers by value instead of reading the
    // form's members from another thread. The two byte arrays are captured the same way, which
    // keeps their bytes alive during the call.
    auto init = InitCommunicationFn;
    auto connectFn = ConnectFn;
    auto disconnect = DisconnectFn;
    auto program = ProgramLimitsFn;
    // The library blocks until the analyser has answered: its calls run on a worker, the
    // form stays responsive with Send disabled. -2: the library cannot program limits.
    auto* thread = new Thread(
        [=](QWidget*) -> int {
            std::array<char, 128> identity {};
            // A step runs only if the one before returned 0, so the first failure is the code that
            // comes back. If connecting fails, programming is skipped; the disconnect follows in
            // either case.
            int code = init(port, analyser::kAnalyserRate, identity.data());
            if (code == 0)
                code = connectFn(port, analyser::kAnalyserRate, identity.data());
            if (code == 0)
                code =
                    program != nullptr ? program(folder.constData(), name.constData(), slot) : -2;
            disconnect();
            return code;
        },
        this);
    // With the form as context object the handler runs in the form's thread, where widgets may be
    // touched, and it is dropped if the form is destroyed first.
    connect(thread, &Thread::Terminated, this, [this](Thread* ended) {
        busy_ = false;
        const int code = ended->Result();
        // Send stays disabled here, since the same library would give the same answer; opening a
        // limit file enables it again.
        if (code == -2) {
            ShowResult(TranslateText("Old DLL detected"), Qt::red);
        } else {
            if (code == 0)
                ShowResult(TranslateText("Limit file has been successfully sent"), Qt::darkGreen);
            else
                ShowLimitResult(code);
            btnSend->setEnabled(true);
        }
        Q_EMIT Finished(code);
    });
    busy_ = true;
}

void TKelmarindSendLimitFrm::FormClose()
{
    // The pointers lead into the library, so they are cleared before it is unloaded. With no
    // library loaded the rest is skipped, which lets OpenLimitFile call this the first time too.
    ConnectFn = nullptr;
    InitCommunicationFn = nullptr;
    DisconnectFn = nullptr;
    ProgramLimitsFn = nullptr;
    if (LibraryHandle) {
        LibraryHandle->unload();
        LibraryHandle.reset();
    }
}

void TKelmarindSendLimitFrm::closeEvent(QCloseEvent* event)
{
    // The worker still calls into the library: it stays loaded until the answer has come.
    if (busy_) {
        event->ignore();
        return;
    }
    FormClose();
    QWidget::closeEvent(event);
}
