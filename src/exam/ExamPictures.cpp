#include "ExamPictures.h"

#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

QPixmap ExamPicture(const QString& name, const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(QStringLiteral(":/exam/%1.svg").arg(name)).render(&painter);
    return pixmap;
}

QLabel* PictureLabel(QWidget* parent, const char* objectName, const QString& picture, const QRect& place,
                     const QString& accessibleName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setGeometry(place);
    label->setScaledContents(true);
    label->setPixmap(ExamPicture(picture, place.size()));
    label->setAccessibleName(accessibleName);
    return label;
}

QFont ExamFont(int pixels, bool bold, const QString& family)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}
