#pragma once
// A one-line label whose text never widens its window: what does not fit is elided at the
// right and the whole text is its tool tip. For status lines that change while the user's
// pointer rests on the buttons beside them.
#include <QLabel>

namespace platform {

class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
