#include "TfrmSubmit.h"

#include "BaseHelper.h"
#include "ExamPictures.h"
#include "TfrmExam.h"
#include "TfrmMain.h"

#include <QLabel>
#include <QPushButton>

TfrmSubmit::TfrmSubmit(TfrmMain& main, TfrmExam& exam)
    : QDialog(&exam, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      FMain(main), FExam(exam)
{
    setObjectName(QStringLiteral("frmSubmit"));
    setWindowTitle(QStringLiteral("考试确认"));
    setModal(true);
    setFixedSize(461, 444);
    Image1 = PictureLabel(this, "Image1", QStringLiteral("submit"), rect(), QStringLiteral("交卷确认"));
    const QFont bold16 = ExamFont(16, true);
    btnSubmit = new QPushButton(QStringLiteral("确认提交"), this);
    btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    btnSubmit->setGeometry(96, 352, 120, 48);
    btnSubmit->setFont(bold16);
    btnGOON = new QPushButton(QStringLiteral("继续考试"), this);
    btnGOON->setObjectName(QStringLiteral("btnGOON"));
    btnGOON->setGeometry(240, 352, 120, 48);
    btnGOON->setFont(bold16);
    btnGOON->setDefault(true); // Enter goes back to the paper; handing in takes a deliberate choice
    ConnectGuarded(btnSubmit, &QPushButton::clicked, this, [this] { btnSubmitClick(); });
    ConnectGuarded(btnGOON, &QPushButton::clicked, this, [this] { btnGOONClick(); });
}

void TfrmSubmit::ShowModal()
{
    move(FMain.frameGeometry().center() - rect().center());
    exec();
}

void TfrmSubmit::btnSubmitClick()
{
    FExam.SubmitPaper();
    close();
}

void TfrmSubmit::btnGOONClick()
{
    close();
}
