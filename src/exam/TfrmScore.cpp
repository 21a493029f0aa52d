#include "TfrmScore.h"

#include "BaseHelper.h"
#include "Chrome.h"
#include "ExamPictures.h"
#include "TfrmMain.h"

#include <QLabel>
#include <QPushButton>

TfrmScore::TfrmScore(TfrmMain& main, QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FMain(main)
{
    setObjectName(QStringLiteral("frmScore"));
    setWindowTitle(QStringLiteral("考试结果"));
    setModal(false);
    setFixedSize(599, 577);
    imgBG = PictureLabel(this, "imgBG", QStringLiteral("result"), rect(), QStringLiteral("成绩单"));
    lblRealName = new QLabel(QStringLiteral("青禾驾考学员"), this);
    lblRealName->setObjectName(QStringLiteral("lblRealName"));
    lblRealName->setFont(ExamFont(35, true));
    lblRealName->move(9, 84);
    lblRealName->adjustSize();
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setGeometry(9, 171, 587, 245);
    lblMsg->setWordWrap(true);
    lblMsg->setFont(ExamFont(45));
    // Both sit on the light result sheet in every skin.
    PinTextColour(lblMsg, Qt::black);
    PinTextColour(lblRealName, Qt::black);
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(238, 471, 131, 52);
    btnClose->setFont(ExamFont(22));
    btnClose->setDefault(true);
    btnClose->setAutoDefault(true);
    ConnectGuarded(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
}

void TfrmScore::ShowResult(const QString& message)
{
    QString shown = message;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblMsg->setText(shown);
    lblMsg->setAccessibleName(shown);
    move(FMain.frameGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    btnClose->setFocus();
}

void TfrmScore::btnCloseClick()
{
    close();
}
