#pragma once
// One question for the search and edit fixtures: options unless it is a true/false question (topic E).

#include "BankSource.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

inline TQuestion MakeQuestion(const char* table, const char* special, const char* text, const char* answer,
                              const char* pic = "", const char* optionA = "选项甲")
{
    TQuestion t;
    t.table = QLatin1String(table);
    t.SpecialID = QLatin1String(special);
    t.Question = QString::fromUtf8(text);
    t.Answer = QString::fromUtf8(answer);
    if (!t.SpecialID.contains(QLatin1Char('E'))) {
        t.OptionA = QString::fromUtf8(optionA);
        t.OptionB = QStringLiteral("选项乙");
        t.OptionC = QStringLiteral("选项丙");
        t.OptionD = QStringLiteral("选项丁");
    }
    t.PicName = QString::fromUtf8(pic);
    t.Analysis = QStringLiteral("解析：") + t.Question;
    return t;
}

// Clicks a picture box and returns the full-size picture window it showed, or nullptr.
inline QWidget* ClickForBigPicture(QWidget* picture)
{
    QTest::mouseClick(picture, Qt::LeftButton);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmBigPic") && w->isVisible())
            return w;
    return nullptr;
}
