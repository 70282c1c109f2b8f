/*
 * Drives the limit-sending form against a scripted library and checks the result text, button
 * state and call log it leaves behind. A test builds a Fake first, because its constructor points
 * the library search at the fake's folder before the form opens a file. It then scripts a code,
 * clicks the send button, usually through SendAndWait, and compares.
 */
#include "TestPaths.h"
#include "app/TKelmarindSendLimitFrm.h"
#include "platform/LibraryLoader.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLibrary>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using ScriptFn = void (*)(int, int, int, int, int, int, int, int);
using TextFn = const char* (*)();

// The fake library as the test sees it: a handle of its own, so the form's unloading does
// not take the scripting calls away.
struct Fake {
    Fake()
    {
        platform::SetLibrarySearchFolder(QStringLiteral(FAKE_Q5X_FOLDER));
        library = platform::LoadLibraryByName(QStringLiteral("Drexo_Q5x"));
    }
    void Script(int program, int init = 0)
    {
        // The arguments are positional: init code, connect code, log store, screen, mode code,
        // mode, program code, delay. Script(8) thus lets init and connect succeed and makes only
        // ProgramLimits return 8.
        reinterpret_cast<ScriptFn>(library->resolve("FakeQ5x_Script"))(
            init, 0, 0, 0, 0, 15, program, 0);
    }
    QString Calls() const
    {
        // The library returns a pointer to a buffer that its next call overwrites, so the text is
        // copied into a QString at once.
        return QString::fromLatin1(reinterpret_cast<TextFn>(library->resolve("FakeQ5x_Calls"))());
    }
    std::unique_ptr<QLibrary> library;
};

int SendAndWait(TKelmarindSendLimitFrm& form)
{
    // The spy must exist before the click, or a signal sent early would go unrecorded.
    QSignalSpy finished(&form, &TKelmarindSendLimitFrm::Finished);
    form.btnSend->click();
    EXPECT_FALSE(form.btnSend->isEnabled());
    EXPECT_TRUE(finished.wait(5000));
    // No test here scripts -100, so a timeout cannot pass for a scripted result.
    return finished.isEmpty() ? -100 : finished.first().first().toInt();
}

TEST(LimitForm, PathIsSplitAtItsLastSeparator)
{
    using Form = TKelmarindSendLimitFrm;
    // Without a separator the folder is empty; otherwise the separator stays with the folder, so
    // joining both parts gives the path back.
    EXPECT_EQ(Form::SplitLimitPath(QStringLiteral("summer.kmf")),
        std::make_pair(QString(), QStringLiteral("summer.kmf")));
    EXPECT_EQ(Form::SplitLimitPath(QStringLiteral("/home/me/limits/summer.kmf")),
        std::make_pair(QStringLiteral("/home/me/limits/"), QStringLiteral("summer.kmf")));
}

TEST(LimitForm, ThirdSlotIsSentThroughTheBoundPortAndSendComesBack)
{
    Fake fake;
    fake.Script(0);
    TKelmarindSendLimitFrm form([] { return QStringLiteral("/dev/ttyUSB1"); });
    form.OpenLimitFile(QStringLiteral("/data/limits/summer.kmf"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Limit file: summer.kmf (Q56 Series I)"));
    form.rdGroupSendList->button(2)->setChecked(true);
    EXPECT_EQ(SendAndWait(form), 0);
    EXPECT_EQ(form.lblResult->text(), QStringLiteral("Limit file has been successfully sent"));
    EXPECT_TRUE(form.btnSend->isEnabled());
    // Script cleared the log, so the text must match from the first call: bind before init, and
    // disconnect last. The checked button's id, 2, arrives as the slot.
    EXPECT_EQ(fake.Calls(),
        QStringLiteral("BindPort 1\nInitCommunication 1 57600\nConnect 1 57600\n"
                       "ProgramLimits /data/limits/|summer.kmf|2\nDisconnect\n"));
    form.close();
}

TEST(LimitForm, LibraryCodesShowTheirTextInRedAndSendComesBack)
{
    Fake fake;
    TKelmarindSendLimitFrm form([] { return QStringLiteral("/dev/ttyUSB1"); });
    // A second file unloads the first one's library before loading it again.
    form.OpenLimitFile(QStringLiteral("/data/first.kmf"));
    form.OpenLimitFile(QStringLiteral("/data/second.kmf"));
    const std::pair<int, const char*> cases[] { { 8, "Instrument not in hold" },
        { 11, "Communication error" }, { 16, "Second-generation instrument not supported" },
        { 99, "Error code 99" } };
    for (auto [code, text] : cases) {
        // Each round replaces the code and empties the log while the form stays open, so one form
        // must recover from every failure. Code 99 checks the fallback text, which carries the
        // number itself.
        fake.Script(code);
        EXPECT_EQ(SendAndWait(form), code);
        EXPECT_EQ(form.lblResult->text(), QString::fromLatin1(text));
        EXPECT_EQ(form.lblResult->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_TRUE(form.btnSend->isEnabled());
    }
    form.close();
}

TEST(LimitForm, WithoutAPortNothingIsCalled)
{
    Fake fake;
    fake.Script(0);
    TKelmarindSendLimitFrm form([] { return QString(); });
    form.OpenLimitFile(QStringLiteral("/data/summer.kmf"));
    form.btnSend->click();
    EXPECT_EQ(form.lblResult->text(), QStringLiteral("No device is connected"));
    // An empty log shows that the form stopped before even BindPort.
    EXPECT_TRUE(fake.Calls().isEmpty());
    form.close();
}

} // namespace
