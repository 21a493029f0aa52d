#pragma once
// The exam windows' own pictures (admission card, photo placeholder, confirmation and result sheets), drawn
// from the SVG files shipped in the resources.

#include <QFont>
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

// The picture of that name (":/exam/<name>.svg") rendered at the given size.
QPixmap ExamPicture(const QString& name, const QSize& size);

// A label showing a picture stretched over the given place; pictures get an accessible name.
QLabel* PictureLabel(QWidget* parent, const char* objectName, const QString& picture, const QRect& place,
                     const QString& accessibleName);

// A font of the given pixel size.
QFont ExamFont(int pixels, bool bold = false, const QString& family = QStringLiteral("Tahoma"));
