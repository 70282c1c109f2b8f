#pragma once
// Calls back with each window as it shows, before the work that showed it goes on.
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <functional>

class WindowsShown : public QObject {
public:
    explicit WindowsShown(std::function<void(QWidget*)> shown) : shown_(std::move(shown))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow())
                shown_(widget);
        return false;
    }

private:
    std::function<void(QWidget*)> shown_;
};
