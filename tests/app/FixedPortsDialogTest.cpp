// The fixed-ports dialog with the test's own settings.
#include "AppTestSupport.h"

#include "app/PortSelector.h"
#include "app/TCOMPortsSetup.h"
#include "app/TVP.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Runs the fixed-ports dialog that belongs to a main window, with two made devices in place of the
// machine's own. Ports go in through the dialog's edit box and come back out in three places: the
// dialog's list, the stored settings and the main window's port selector. Showing the dialog fills
// its list from the window's FixedPorts, so a test that needs given ports sets that text before
// the show.
class FixedPortsDialogTest : public MainWindowTest {
protected:
    FixedPortsDialogTest()
    {
        // The two lists run in parallel: the text at an index names the device at the same index,
        // so "DREXO 6280" stands for /dev/ttyUSB1.
        window.ListPorts = [](QStringList& texts, QStringList& devices) {
            texts = { "ttyUSB0", "DREXO 6280" };
            devices = { "/dev/ttyUSB0", "/dev/ttyUSB1" };
        };
        dialog.ShowMessage = [this](const QString& text) { messages << text; };
    }
    void Add(const QString& port)
    {
        dialog.CBAddPort->setEditText(port);
        dialog.BotonAddClick();
    }
    QStringList Listed() const
    {
        QStringList items;
        for (int i = 0; i < dialog.listaPuertos->count(); ++i)
            items << dialog.listaPuertos->item(i)->text();
        return items;
    }
    QStringList Selector() const
    {
        QStringList items;
        for (int i = 0; i < window.SelectorPserie->count(); ++i)
            items << window.SelectorPserie->itemText(i);
        return items;
    }

    TVP window;
    // Refers into window, so window must stay declared above it: members are initialised in the
    // order of declaration.
    TCOMPortsSetup& dialog = *window.COMPortsSetup;
    QStringList messages;
};

TEST_F(FixedPortsDialogTest, OffersThePresentDevicesAndKeepsEachPortOnce)
{
    dialog.show();
    EXPECT_EQ(dialog.CBAddPort->count(), 2);
    EXPECT_EQ(dialog.CBAddPort->currentIndex(), -1);
    Add("COM3");
    Add("COM3");
    Add("COM10");
    Add("COM1"); // not taken for a part of COM10
    Add("/dev/pts/4");
    Add("");
    // Six calls leave four entries: the second COM3 and the empty text add nothing. The order is
    // that of text, not of numbers, so COM10 comes before COM3.
    EXPECT_EQ(Listed(), QStringList({ "/dev/pts/4", "COM1", "COM10", "COM3" }));

    // Closing without OK stores the list too, with a line end after each port, the last included.
    dialog.close();
    EXPECT_EQ(platform::OpenSettings()->value(platform::FixedPortsValue).toString(),
        "/dev/pts/4\r\nCOM1\r\nCOM10\r\nCOM3\r\n");
    EXPECT_EQ(window.FixedPorts, "/dev/pts/4\r\nCOM1\r\nCOM10\r\nCOM3\r\n");
}

TEST_F(FixedPortsDialogTest, PortTickedAsARecordersIsKeptAndEnablesItsSettings)
{
    dialog.show();
    Add("/dev/pts/4");
    Add("/dev/pts/5");
    dialog.listaPuertos->item(1)->setCheckState(Qt::Checked);
    dialog.BotonOK->click();
    EXPECT_EQ(platform::OpenSettings()->value(platform::RecorderPortsValue).toString(),
        "/dev/pts/5\r\n");
    // The port is found here only because OK has put it into the selector; findText would
    // otherwise give -1.
    window.SelectorPserie->setCurrentIndex(window.SelectorPserie->findText("/dev/pts/5"));
    window.SelectorPserieChange();
    EXPECT_TRUE(window.BotonSettings6250->isEnabled());
    window.SelectorPserie->setCurrentIndex(window.SelectorPserie->findText("/dev/pts/4"));
    window.SelectorPserieChange();
    EXPECT_FALSE(window.BotonSettings6250->isEnabled());

    dialog.show();
    ASSERT_EQ(Listed(), QStringList({ "/dev/pts/4", "/dev/pts/5" }));
    EXPECT_EQ(dialog.listaPuertos->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog.listaPuertos->item(1)->checkState(), Qt::Checked);
}

TEST_F(FixedPortsDialogTest, RemoveDeletesTheSelectedPorts)
{
    window.FixedPorts = "COM3\r\nCOM4\r\nCOM5\r\n";
    dialog.show();
    ASSERT_EQ(Listed(), QStringList({ "COM3", "COM4", "COM5" }));
    EXPECT_FALSE(dialog.BotonRemove->isEnabled());
    dialog.listaPuertos->item(0)->setSelected(true);
    dialog.listaPuertos->item(2)->setSelected(true);
    EXPECT_TRUE(dialog.BotonRemove->isEnabled());
    dialog.BotonRemove->click();
    EXPECT_EQ(Listed(), QStringList({ "COM4" }));
    EXPECT_FALSE(dialog.BotonRemove->isEnabled());
}

TEST_F(FixedPortsDialogTest, OkAddsThePortsAndStopsAtAnInstrumentsPort)
{
    window.FixedPorts = "/dev/pts/4\r\n/dev/ttyUSB0\r\n/dev/ttyUSB1\r\n/dev/ttyUSB9\r\n";
    dialog.show();
    dialog.BotonOK->click();
    // ttyUSB0 is listed under its own name already; ttyUSB1 is the logger's cable.
    EXPECT_EQ(
        messages, QStringList { "/dev/ttyUSB1" + dialog.PortAlreadyAssoc->text() + "DREXO 6280" });
    // The ports are taken in order: /dev/pts/4 went in before the stop and stays, while
    // /dev/ttyUSB9, behind the refused port, was not reached.
    EXPECT_EQ(Selector(), QStringList({ "ttyUSB0", "DREXO 6280", "/dev/pts/4" }));
    EXPECT_TRUE(dialog.isVisible());

    messages.clear();
    // Row 2 is /dev/ttyUSB1, the port that stopped the first OK. With it gone the second OK
    // reaches /dev/ttyUSB9, adds /dev/pts/4 no second time and closes the dialog.
    dialog.listaPuertos->item(2)->setSelected(true);
    dialog.BotonRemoveClick();
    dialog.BotonOK->click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(Selector(), QStringList({ "ttyUSB0", "DREXO 6280", "/dev/pts/4", "/dev/ttyUSB9" }));
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
