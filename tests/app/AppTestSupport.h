#pragma once
// Shared by the main-window tests: a private temporary folder and settings per test, a wait
// that keeps the event loop running, and German messages for a while.
#include "app/Translation.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <string>

inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 10000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

extern "C" int _nl_msg_cat_cntr; // the C library's count of message catalogue changes

// Switches the messages to the German catalogue under `localeFolder` while it lives.
class GermanMessages {
public:
    explicit GermanMessages(const QString& localeFolder)
    {
        const char* messages = std::setlocale(LC_MESSAGES, nullptr);
        previous_ = messages ? messages : "C";
        // LANGUAGE is honoured only under a locale other than C.
        EXPECT_NE(std::setlocale(LC_MESSAGES, "C.UTF-8"), nullptr);
        setenv("LANGUAGE", "de", 1);
        InitTranslation(localeFolder);
    }
    ~GermanMessages()
    {
        unsetenv("LANGUAGE");
        std::setlocale(LC_MESSAGES, previous_.c_str());
        // Translations looked up under LANGUAGE stay cached until the catalogues' counter
        // moves: without this, a later test of the same process read German texts.
        ++_nl_msg_cat_cntr;
    }
    GermanMessages(const GermanMessages&) = delete;
    GermanMessages& operator=(const GermanMessages&) = delete;

private:
    std::string previous_;
};

class MainWindowTest : public ::testing::Test {
protected:
    // In the constructor, so that windows that are members of a derived fixture see it.
    MainWindowTest()
    {
        EXPECT_TRUE(temp_.isValid());
        // The program's temporary folder lives under TMPDIR, its list of saves in progress
        // under XDG_STATE_HOME; each test gets its own.
        qputenv("TMPDIR", QFile::encodeName(temp_.path()));
        qputenv("XDG_STATE_HOME", QFile::encodeName(temp_.path() + QStringLiteral("/state")));
        // Nothing reaches the network: both update addresses refuse at once.
        qputenv("LUMARIX_UPDATE_POINTERS", "http://127.0.0.1:1/a http://127.0.0.1:1/b");
        platform::OpenSettings()->clear();
    }
    ~MainWindowTest() override
    {
        qunsetenv("TMPDIR");
        qputenv("XDG_STATE_HOME", state_);
        qunsetenv("LUMARIX_UPDATE_POINTERS");
    }

    QString TempPath() const { return temp_.path(); }

private:
    QTemporaryDir temp_;
    QByteArray state_ = qgetenv("XDG_STATE_HOME");
};
