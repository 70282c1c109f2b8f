#pragma once
// How the windows bind the handlers of check boxes and radio buttons. A box's click handler
// runs on every change of its state, whether the user or the code changed it; code that sets
// boxes without wanting their handlers runs inside a ClickSilencer.
#include <QAbstractButton>
#include <QObject>
#include <QSignalBlocker>

#include <initializer_list>
#include <utility>
#include <vector>

// Runs `handler` on every change of the check box's state.
template<class Handler>
QMetaObject::Connection OnCheckBoxClick(QAbstractButton* box, QObject* context, Handler handler)
{
    return QObject::connect(box, &QAbstractButton::toggled, context,
        [handler = std::move(handler)](bool) { handler(); });
}

// Runs `handler` when the radio button becomes the checked one of its group (the one that
// lost the check stays quiet).
template<class Handler>
QMetaObject::Connection OnRadioClick(QAbstractButton* button, QObject* context, Handler handler)
{
    return QObject::connect(
        button, &QAbstractButton::toggled, context, [handler = std::move(handler)](bool checked) {
            if (checked)
                handler();
        });
}

// Keeps the signals of the given objects blocked while it lives.
class ClickSilencer {
public:
    template<class Objects> explicit ClickSilencer(const Objects& objects)
    {
        for (QObject* object : objects)
            blockers_.emplace_back(object);
    }
    ClickSilencer(std::initializer_list<QObject*> objects)
    {
        for (QObject* object : objects)
            blockers_.emplace_back(object);
    }

private:
    std::vector<QSignalBlocker> blockers_;
};
