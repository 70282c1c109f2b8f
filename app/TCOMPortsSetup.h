#pragma once
// The fixed ports: device paths the user wants offered in the port selector whether or not
// the system lists them (a pseudo-terminal, a port behind an adapter the system does not
// enumerate).
#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TVP;

class TCOMPortsSetup : public QDialog {
    Q_OBJECT
public:
    explicit TCOMPortsSetup(TVP& mainWindow);

    QListWidget* listaPuertos = nullptr;
    QComboBox* CBAddPort = nullptr; // the present devices; a device path may be typed
    QPushButton *BotonAdd = nullptr, *BotonRemove = nullptr, *BotonOK = nullptr,
                *BotonCancel = nullptr;
    QLabel* PortAlreadyAssoc = nullptr;
    // A ticked port has a KS6250 recorder on it (an adapter the port naming does not know).
    QLabel* LabelRecorderPorts = nullptr;

    std::function<void(const QString& text)> ShowMessage; // a message box; tests put their own in

    void BotonAddClick();
    void BotonRemoveClick();
    // Puts the fixed ports into the port selector; stops with a message at a port that is
    // already an instrument's entry and leaves the dialog open.
    void BotonOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormClose();
    // listaPuertos gained the focus or a click; the others took the focus.
    void ListEntered();
    void OtherControlEntered();
    QString ListText(bool recorderPortsOnly = false) const;
    void AddListItem(const QString& port, bool recorder);

    TVP& vp_;
};
