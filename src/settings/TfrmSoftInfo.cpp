#include "TfrmSoftInfo.h"

#include "BaseHelper.h"
#include "Settings.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TfrmSoftInfo::TfrmSoftInfo(QWidget* owner) : TfrmSettingsBase(owner, QStringLiteral("软件信息"))
{
    setObjectName(QStringLiteral("frmSoftInfo"));
    auto* form = new QFormLayout(this);
    form->setContentsMargins(30, 28, 36, 28);
    form->setVerticalSpacing(18);
    form->setHorizontalSpacing(8);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto row = [this, form](const char* labelName, const char* caption, const char* editName, QLabel*& label,
                            QLineEdit*& edit) {
        label = new QLabel(QString::fromUtf8(caption), this);
        label->setObjectName(QLatin1String(labelName));
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(editName));
        edit->setAccessibleName(label->text().chopped(1));
        label->setBuddy(edit);
        form->addRow(label, edit);
    };
    row("lblSoftName", "软件名称：", "edtSoftName", lblSoftName, edtSoftName);
    row("lbl1", "考场名称：", "edtExamRoom", lbl1, edtExamRoom);
    row("lbl2", "考台号码：", "edtExamNO", lbl2, edtExamNO);
    setFixedSize(376, 188);

    // Every keystroke is stored; filling the boxes on showing is not an edit.
    ConnectGuarded(edtSoftName, &QLineEdit::textEdited, this, [this] { edtSoftNameChange(); });
    ConnectGuarded(edtExamRoom, &QLineEdit::textEdited, this, [this] { edtExamRoomChange(); });
    ConnectGuarded(edtExamNO, &QLineEdit::textEdited, this, [this] { edtExamNOChange(); });
}

void TfrmSoftInfo::FormShow()
{
    const TSettings& s = Settings();
    edtSoftName->setText(s.SoftName);
    edtExamRoom->setText(s.ExamRoom);
    edtExamNO->setText(s.ExamNO);
}

// The stored value loses its outer blanks; the box keeps what was typed.
void TfrmSoftInfo::edtSoftNameChange()
{
    StoreSetting(Settings().SoftName, QStringLiteral("SoftName"), edtSoftName->text().trimmed());
    Confirm();
}

void TfrmSoftInfo::edtExamRoomChange()
{
    StoreSetting(Settings().ExamRoom, QStringLiteral("ExamRoom"), edtExamRoom->text().trimmed());
    Confirm();
}

void TfrmSoftInfo::edtExamNOChange()
{
    StoreSetting(Settings().ExamNO, QStringLiteral("ExamNO"), edtExamNO->text().trimmed());
    Confirm();
}
