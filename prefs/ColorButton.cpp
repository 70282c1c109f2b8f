/*
 * Shows a colour as a painted icon and lets a click replace it through the picker. The icon is a
 * snapshot, so every change of the colour or of the enabled state has to repaint it.
 */
#include "prefs/ColorButton.h"

#include "platform/chart/ChartTypes.h"

#include <QColorDialog>
#include <QEvent>
#include <QPainter>
#include <QPixmap>

namespace prefs {

namespace {

constexpr int kSwatch = 16;

} // namespace

ColorPicker systemColorPicker()
{
    return [](Bgr current, QWidget* parent) -> std::optional<Bgr> {
        const QColor picked = QColorDialog::getColor(current == kUnsetColor
                ? QColor(Qt::black)
                : platform::colorFromBgr(std::int32_t(current)),
            parent);
        // The dialog returns an invalid colour when the user cancels.
        if (!picked.isValid())
            return std::nullopt;
        return Bgr(platform::bgrFromColor(picked));
    };
}

ColorButton::ColorButton(ColorPicker picker, QWidget* parent)
    : QToolButton(parent), picker_(std::move(picker))
{
    setIconSize(QSize(kSwatch, kSwatch));
    setFixedWidth(25);
    connect(this, &QToolButton::clicked, this, &ColorButton::pick);
    paintSwatch();
}

// Emits nothing: colorPicked is kept for the user's own choice, so an owner can set colours
// without hearing them back.
void ColorButton::setColor(Bgr color)
{
    color_ = color;
    paintSwatch();
}

void ColorButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        paintSwatch();
}

void ColorButton::pick()
{
    // Calling an empty std::function would throw.
    if (!picker_)
        return;
    if (const std::optional<Bgr> picked = picker_(color_, this)) {
        setColor(*picked);
        Q_EMIT colorPicked(*picked);
    }
}

void ColorButton::paintSwatch()
{
    // A disabled button, or one of a quantity the log lacks, shows one fixed grey: the unset
    // marker is a system colour, not a colour to paint.
    const bool plain = isEnabled() && color_ != kUnsetColor;
    QPixmap swatch(kSwatch, kSwatch);
    swatch.fill(plain ? platform::colorFromBgr(std::int32_t(color_)) : QColor(0xD4, 0xD0, 0xC8));
    QPainter painter(&swatch);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // A one-pixel outline extends one pixel beyond the given size, hence the minus one.
    painter.drawRect(0, 0, kSwatch - 1, kSwatch - 1);
    // The painter must let go of the pixmap before the icon takes it.
    painter.end();
    setIcon(QIcon(swatch));
}

} // namespace prefs
