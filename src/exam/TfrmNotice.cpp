#include "TfrmNotice.h"

#include "Banks.h"
#include "BaseHelper.h"
#include "Chrome.h"
#include "DriverHelper.h"
#include "ExamPictures.h"
#include "Settings.h"
#include "SqlText.h"
#include "SqliteHelper.h"
#include "TfrmExam.h"
#include "TfrmMain.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

QLabel* redLabel(QWidget* parent, const char* name, const QString& text, int pixels, const QPoint& at)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(ExamFont(pixels, true));
    PinTextColour(l, Qt::red);
    l->move(at);
    l->adjustSize();
    return l;
}

} // namespace

TfrmNotice::TfrmNotice(TfrmMain& main) : TfrmBase(&main), FMain(main)
{
    setObjectName(QStringLiteral("frmNotice"));
    setWindowTitle(QStringLiteral("驾驶理论考试系统"));
    setToolTip(QStringLiteral("点击空白处关闭窗口"));
    setFixedSize(811, 619);

    pnlContainer = new QWidget(this);
    pnlContainer->setObjectName(QStringLiteral("pnlContainer"));
    pnlContainer->setGeometry(5, 5, 801, 609); // the card sits centred in the window
    img1 = PictureLabel(pnlContainer, "img1", QStringLiteral("card"), {0, 0, 801, 609}, QStringLiteral("准考证"));
    // A click on the card reaches the window, where it closes it.
    img1->setAttribute(Qt::WA_TransparentForMouseEvents);

    lblTitle = redLabel(pnlContainer, "lblTitle", QString(), 24, {336, 221});
    lblTitle->setFixedSize(433, 29);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblIDNumber = redLabel(pnlContainer, "lblIDNumber", QStringLiteral("身份证号：110101199001011234"), 17, {424, 285});
    lblRealName = redLabel(pnlContainer, "lblRealName", QStringLiteral("考生姓名：青禾软件"), 17, {424, 319});
    btnStart = new QPushButton(QStringLiteral("确 定"), pnlContainer);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStart->setGeometry(521, 373, 90, 35);
    btnStart->setFont(ExamFont(15, true));
    btnStart->setDefault(true);
    lbl1 = redLabel(pnlContainer, "lbl1", QStringLiteral("点击“确定”按钮开始考试！"), 17, {465, 429});
    ConnectGuarded(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
}

void TfrmNotice::FormShow()
{
    lblTitle->setText(Settings().ExamRoom + Settings().ExamNO);
}

void TfrmNotice::mousePressEvent(QMouseEvent* event)
{
    // Only the empty card closes the window, not a click on one of its texts or its button.
    const QWidget* under = childAt(event->position().toPoint());
    if (!under || under == pnlContainer) {
        close();
        return;
    }
    TfrmBase::mousePressEvent(event);
}

void TfrmNotice::btnStartClick()
{
    const unsigned bank = CurrentBank().number;
    auto catalogue = QueryTable(SqlText({QStringLiteral(" select * "), QStringLiteral(" from  vb_StatCar "),
                                         QStringLiteral(" where id =") + QString::number(bank)}),
                                kDatabaseFile);
    if (catalogue->rowCount() == 0)
        throw SqliteError(QStringLiteral("题库目录中没有第 %1 个题库，无法开始考试。").arg(bank));
    const QString title = catalogue->fieldAsString(QStringLiteral("Title"));
    if (!frmExam)
        frmExam = new TfrmExam(FMain, this);
    frmExam->setWindowTitle(QStringLiteral("驾驶理论考试系统") + title);
    frmExam->setStringGridContent(
        SqlText({QStringLiteral(" select *  "), QStringLiteral(" from ") + CheckedName(CurrentBank().examView)}));
    if (frmExam->isVisible()) {
        // Already on view: becoming visible cannot start the new paper, so start it here.
        frmExam->FormShow();
        frmExam->raise();
        frmExam->activateWindow();
    } else {
        frmExam->showMaximized();
    }
}
