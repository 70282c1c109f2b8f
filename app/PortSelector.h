#pragma once
// The serial-port selector of the Communication tool bar; tells its owner just before the
// list drops down, so that the list can be refilled with the ports present now.
#include <QComboBox>

class PortSelector : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

Q_SIGNALS:
    void DropDown();

protected:
    void showPopup() override
    {
        Q_EMIT DropDown();
        QComboBox::showPopup();
    }
};
