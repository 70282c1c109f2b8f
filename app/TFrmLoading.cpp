/*
 * Builds a small borderless dialog of fixed size with a wait cursor, showing a reload icon above a
 * line of status text.
 */
#include "app/TFrmLoading.h"

#include "app/Translation.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

TFrmLoading::TFrmLoading(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("FrmLoading"));
    setFixedSize(658, 441);
    setCursor(Qt::WaitCursor);

    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(48, 48));
    Image1->setAlignment(Qt::AlignCenter);

    LblStatus = new QLabel(TranslateText("Drawing Graphs..."), this);
    QFont font = LblStatus->font();
    font.setPixelSize(19);
    LblStatus->setFont(font);
    LblStatus->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    // Equal stretches above and below keep the icon and its text together in the vertical middle.
    layout->addStretch();
    layout->addWidget(Image1);
    layout->addWidget(LblStatus);
    layout->addStretch();
}
