#include "TfrmTestModifySelectChapter.h"

#include "Banks.h"
#include "BaseHelper.h"
#include "DriverHelper.h"
#include "ModifyStatements.h"
#include "SqlText.h"
#include "SqliteHelper.h"
#include "StringHelper.h"
#include "TfrmTestModify.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmTestModifySelectChapter::TfrmTestModifySelectChapter(TfrmTestModify& modify) : TfrmBase(&modify), FModify(modify)
{
    setObjectName(QStringLiteral("frmTestModifySelectChapter"));
    setWindowTitle(QStringLiteral("选择修改的章节"));
    setMinimumSize(614, 437);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* subjects = new QHBoxLayout;
    subjects->addWidget(new QLabel(QStringLiteral("选择科目:"), this));
    rbKm1 = new QRadioButton(QStringLiteral("科目一章节"), this);
    rbKm1->setObjectName(QStringLiteral("rbKm1"));
    rbKm1->setChecked(true);
    rbKm4 = new QRadioButton(QStringLiteral("科目四章节"), this);
    rbKm4->setObjectName(QStringLiteral("rbKm4"));
    subjects->addSpacing(10);
    subjects->addWidget(rbKm1);
    subjects->addSpacing(20);
    subjects->addWidget(rbKm4);
    subjects->addStretch();
    layout->addLayout(subjects);

    rgp = new QGroupBox(QStringLiteral("科目一章节"), this);
    rgp->setObjectName(QStringLiteral("rgp"));
    rgp->setFixedSize(594, 320);
    FItems = new QVBoxLayout(rgp);
    FItems->setAlignment(Qt::AlignTop);
    FGroup = new QButtonGroup(this);
    layout->addWidget(rgp);

    auto* row = new QHBoxLayout;
    auto* btnOK = new QPushButton(QStringLiteral("选好了"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setFixedSize(140, 40);
    btnOK->setDefault(true);
    row->addStretch();
    row->addWidget(btnOK);
    row->addStretch();
    layout->addLayout(row);

    // toggled also sees a subject chosen by keyboard; only the button turned on refills the list.
    ConnectGuarded(rbKm1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbKm1Click();
    });
    ConnectGuarded(rbKm4, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbKm4Click();
    });
    ConnectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TfrmTestModifySelectChapter::FormShow()
{
    fillChapters(rbKm4->isChecked() ? rbKm4 : rbKm1);
}

void TfrmTestModifySelectChapter::rbKm1Click()
{
    fillChapters(rbKm1);
}

void TfrmTestModifySelectChapter::rbKm4Click()
{
    fillChapters(rbKm4);
}

void TfrmTestModifySelectChapter::fillChapters(QRadioButton* subject)
{
    rgp->setTitle(subject->text());
    auto rows = QueryTable(SqlText(ModifyChapterListStatement(subject == rbKm4 ? 4 : 1)), kDatabaseFile);
    for (QAbstractButton* b : FGroup->buttons()) {
        FGroup->removeButton(b);
        delete b;
    }
    for (int position = 1; !rows->eof(); rows->next(), ++position) {
        auto* item = new QRadioButton(rows->fieldAsString(QStringLiteral("Title")) + QStringLiteral("（") +
                                          rows->fieldAsString(QStringLiteral("Total")) + QStringLiteral("）"),
                                      rgp);
        item->setObjectName(QStringLiteral("rgpItem%1").arg(position));
        FGroup->addButton(item, position);
        FItems->addWidget(item);
    }
    selectItem(1);
}

QStringList TfrmTestModifySelectChapter::items() const
{
    QStringList texts;
    for (QAbstractButton* b : FGroup->buttons())
        texts << b->text();
    return texts;
}

void TfrmTestModifySelectChapter::selectItem(int position)
{
    if (QAbstractButton* b = FGroup->button(position))
        b->setChecked(true);
}

void TfrmTestModifySelectChapter::btnOKClick()
{
    const int position = FGroup->checkedId();
    QAbstractButton* chosen = FGroup->checkedButton();
    if (!chosen)
        return; // an empty catalogue: nothing to choose
    const int subject = rbKm4->isChecked() ? 4 : 1;
    const TQuestionTable* table = ModifyChapterTable(subject, position);
    if (!table) {
        ShowError(QStringLiteral("“%1”没有对应的题库表，不能修改。").arg(chosen->text()));
        return;
    }
    const QString item = chosen->text();
    FModify.ChapterChosen(*table, CopyUpTo(item, 0, QStringLiteral("（")),
                          GetBetween(item, QStringLiteral("（"), QStringLiteral("）")));
    close();
}
