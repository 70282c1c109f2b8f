#pragma once
// The application object. An exception that escapes an event handler is written to standard
// error and dropped; the handler stops where it arose and the program runs on.
#include <QApplication>

#include <functional>

// Runs `deliver`; an exception it throws is written to standard error and gives false.
bool DeliverDroppingExceptions(const std::function<bool()>& deliver);

class LumarixApplication : public QApplication {
    Q_OBJECT
public:
    LumarixApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
