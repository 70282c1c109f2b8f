/*
 * Lets the user keep a list of ports by hand, with a tick on those that have a recorder, and
 * merges the list into the main window's port selector. Each showing runs FormShow(), which offers
 * the ports present and, when FixedPorts has text, refills the list from it and from the stored
 * recorder ports. Only OK rebuilds the selector. OK, Cancel and Escape all close through
 * closeEvent() and FormClose(), so the edited list is stored after each of them.
 */
#include "app/TCOMPortsSetup.h"

#include "app/PortSelector.h"
#include "app/TVP.h"
#include "app/Translation.h"
#include "app/Utilities.h"

#include "platform/SettingsStore.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TCOMPortsSetup::TCOMPortsSetup(TVP& mainWindow)
    : QDialog(&mainWindow, Qt::Dialog | Qt::WindowStaysOnTopHint),
      ShowMessage([](const QString& text) {
          ShowMessageBox(text, QStringLiteral("Lumarix"), QMessageBox::Information);
      }),
      vp_(mainWindow)
{
    setObjectName(QStringLiteral("COMPortsSetup"));
    setWindowTitle(TranslateText("COM Ports Setup"));
    setWindowModality(Qt::ApplicationModal);

    listaPuertos = new QListWidget(this);
    listaPuertos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Sorted as text, so COM10 stands before COM2; the stored list gets the same order, as
    // ListText() goes row by row.
    listaPuertos->setSortingEnabled(true);
    CBAddPort = new QComboBox(this);
    CBAddPort->setEditable(true);
    // Pressing Enter does not add typed text to the drop-down; it reaches the port list through
    // the Add button.
    CBAddPort->setInsertPolicy(QComboBox::NoInsert);
    CBAddPort->setMinimumWidth(200);
    BotonAdd = new QPushButton(TranslateText("Add COM port"), this);
    BotonRemove = new QPushButton(TranslateText("Remove COM port"), this);
    BotonRemove->setEnabled(false);
    BotonOK = new QPushButton(TranslateText("OK"), this);
    BotonCancel = new QPushButton(TranslateText("Cancel"), this);
    PortAlreadyAssoc = new QLabel(
        TranslateText(" has already been added to the list. It's associated to instrument "), this);
    PortAlreadyAssoc->hide();
    LabelRecorderPorts =
        new QLabel(TranslateText("Tick a port that has a DREXO KS6250 recorder on it."), this);
    LabelRecorderPorts->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(listaPuertos, 0, 0, 4, 1);
    layout->addWidget(CBAddPort, 0, 1);
    layout->addWidget(BotonAdd, 1, 1);
    layout->addWidget(BotonRemove, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BotonOK);
    buttons->addWidget(BotonCancel);
    layout->addWidget(LabelRecorderPorts, 4, 0, 1, 2);
    layout->addLayout(buttons, 5, 0, 1, 2);

    connect(BotonAdd, &QPushButton::clicked, this, &TCOMPortsSetup::BotonAddClick);
    connect(BotonRemove, &QPushButton::clicked, this, &TCOMPortsSetup::BotonRemoveClick);
    connect(BotonOK, &QPushButton::clicked, this, &TCOMPortsSetup::BotonOKClick);
    connect(BotonCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(listaPuertos, &QListWidget::itemSelectionChanged, this, &TCOMPortsSetup::ListEntered);
    listaPuertos->installEventFilter(this);
    // Remove is left out on purpose of the filter's rule: focus moving to it must not clear the
    // selection it is about to delete.
    for (QWidget* other : std::initializer_list<QWidget*> { CBAddPort, BotonAdd, BotonCancel })
        other->installEventFilter(this);
}

bool TCOMPortsSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == listaPuertos)
            ListEntered();
        else
            OtherControlEntered();
    }
    return QDialog::eventFilter(watched, event);
}

void TCOMPortsSetup::ListEntered()
{
    // This can only enable the button; OtherControlEntered() and BotonRemoveClick() turn it off.
    if (!listaPuertos->selectedItems().isEmpty())
        BotonRemove->setEnabled(true);
}

void TCOMPortsSetup::OtherControlEntered()
{
    if (!BotonRemove->isEnabled())
        return;
    BotonRemove->setEnabled(false);
    // This comes back to ListEntered() through itemSelectionChanged, which finds nothing selected
    // and leaves the button off.
    listaPuertos->clearSelection();
}

void TCOMPortsSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TCOMPortsSetup::FormShow()
{
    // The present devices; pseudo-terminals are never among them and are typed instead.
    QStringList displayTexts, devices;
    vp_.ListPorts(displayTexts, devices);
    CBAddPort->clear();
    CBAddPort->addItems(devices);
    // Filling an empty box makes its first device current. Index -1 undoes that, so the
    // placeholder shows and Add does nothing until a port is chosen or typed.
    CBAddPort->setCurrentIndex(-1);
    CBAddPort->lineEdit()->setPlaceholderText(vp_.Text("CadenaSelectCOMPort"));
    if (vp_.FixedPorts.isEmpty())
        return;
    listaPuertos->clear();
    const QStringList recorders = platform::OpenSettings()
                                      ->value(platform::RecorderPortsValue)
                                      .toString()
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList pieces = vp_.FixedPorts.split(QStringLiteral("\r\n"));
    // The last piece has no CR-LF after it: an unfinished line is no port.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
        if (!pieces[i].isEmpty())
            AddListItem(pieces[i], recorders.contains(pieces[i]));
}

void TCOMPortsSetup::AddListItem(const QString& port, bool recorder)
{
    // Naming the list as parent inserts the item and makes the list its owner.
    auto* item = new QListWidgetItem(port, listaPuertos);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(recorder ? Qt::Checked : Qt::Unchecked);
}

// With COM1 ticked and COM2 not, the result is both names, each followed by CR-LF, or COM1 and its
// CR-LF for recorder ports only. The last CR-LF matters: FormShow() ignores whatever stands after
// the final one, so a port without it would be lost.
QString TCOMPortsSetup::ListText(bool recorderPortsOnly) const
{
    QString text;
    for (int i = 0; i < listaPuertos->count(); ++i)
        if (!recorderPortsOnly || listaPuertos->item(i)->checkState() == Qt::Checked)
            text += listaPuertos->item(i)->text() + QStringLiteral("\r\n");
    return text;
}

void TCOMPortsSetup::BotonAddClick()
{
    const QString port = CBAddPort->currentText().trimmed();
    if (port.isEmpty())
        return;
    // Whole entries compare: COM1 is not already there because COM10 is.
    if (!listaPuertos->findItems(port, Qt::MatchExactly).isEmpty())
        return;
    AddListItem(port, false);
}

void TCOMPortsSetup::BotonRemoveClick()
{
    // selectedItems() returns a list of its own, so the loop is not disturbed as each deleted item
    // leaves the widget.
    qDeleteAll(listaPuertos->selectedItems());
    BotonRemove->setEnabled(false);
}

void TCOMPortsSetup::BotonOKClick()
{
    // Emptied first, so a port removed from the list does not linger in the selector. The refresh
    // has to precede the loop, which compares each port with the entries already there.
    vp_.SelectorPserie->clear();
    vp_.RefreshPortSelector();
    for (int i = 0; i < listaPuertos->count(); ++i) {
        const QString port = listaPuertos->item(i)->text();
        if (vp_.SelectorPserie->findText(port, Qt::MatchExactly) >= 0)
            continue;
        // The index in PortDeviceNames serves as the selector's row, so ports from the list may
        // only be appended behind those rows. If /dev/ttyS0 has index 0 and row 0 reads ttyS0, it
        // is skipped; if row 0 reads otherwise, the message names that entry.
        const qsizetype device = vp_.PortDeviceNames.indexOf(port);
        if (device >= 0) {
            const QString entry = vp_.SelectorPserie->itemText(int(device));
            // A plain port is listed under its own short name: it is there already.
            if (entry == QFileInfo(port).fileName())
                continue;
            ShowMessage(port + PortAlreadyAssoc->text() + entry);
            // The dialog stays open for the list to be corrected; ports added earlier in the loop
            // remain in the selector.
            return;
        }
        vp_.SelectorPserie->addItem(port);
    }
    close();
}

void TCOMPortsSetup::closeEvent(QCloseEvent* event)
{
    // QDialog::closeEvent() is not called, as it would call reject(), which here closes again.
    FormClose();
    event->accept();
}

void TCOMPortsSetup::reject()
{
    // QDialog::reject() would hide the dialog without a close event, and Escape would then bypass
    // FormClose().
    close();
}

void TCOMPortsSetup::FormClose()
{
    // An empty list is stored too and replaces the earlier one.
    vp_.FixedPorts = ListText();
    auto settings = platform::OpenSettings();
    settings->setValue(platform::FixedPortsValue, vp_.FixedPorts);
    settings->setValue(platform::RecorderPortsValue, ListText(true));
    // The settings object is let go before the commands are updated, so that update does not run
    // while this one is still open.
    settings.reset();
    vp_.UpdateRecorderCommands();
}
