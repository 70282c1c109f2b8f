#pragma once
// A colour button: a swatch of its colour; a click asks the picker for a new one.
#include "prefs/core/ColorSlots.h"

#include <QToolButton>

#include <functional>
#include <optional>

namespace prefs {

// Asks the user for a colour, starting from `current`; nothing when the user cancels.
// Tests install their own, so no dialog opens.
using ColorPicker = std::function<std::optional<Bgr>(Bgr current, QWidget* parent)>;
ColorPicker systemColorPicker();

class ColorButton : public QToolButton {
    Q_OBJECT

public:
    ColorButton(ColorPicker picker, QWidget* parent = nullptr);

    Bgr color() const { return color_; }
    void setColor(Bgr color);

Q_SIGNALS:
    void colorPicked(prefs::Bgr color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void pick();
    void paintSwatch();

    ColorPicker picker_;
    Bgr color_ = kUnsetColor;
};

} // namespace prefs
