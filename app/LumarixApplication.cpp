#include "app/LumarixApplication.h"

#include <exception>
#include <iostream>

LumarixApplication::LumarixApplication(int& argc, char** argv) : QApplication(argc, argv) { }

bool LumarixApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        std::cerr << "Lumarix: " << error.what() << std::endl;
    } catch (...) {
        std::cerr << "Lumarix: unknown exception" << std::endl;
    }
    return false;
}
