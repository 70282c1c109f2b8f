/*
 * Passes event delivery through one function that catches whatever a handler throws, so an
 * exception costs one event and not the event loop.
 */
#include "app/LumarixApplication.h"

#include <exception>
#include <iostream>

LumarixApplication::LumarixApplication(int& argc, char** argv) : QApplication(argc, argv) { }

bool LumarixApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverDroppingExceptions([&] { return QApplication::notify(receiver, event); });
}

bool DeliverDroppingExceptions(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const std::exception& error) {
        std::cerr << "Lumarix: " << error.what() << std::endl;
    } catch (...) {
        std::cerr << "Lumarix: unknown exception" << std::endl;
    }
    // Through `notify`, this tells Qt that the event was not handled.
    return false;
}
