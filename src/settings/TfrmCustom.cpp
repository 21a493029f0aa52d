#include "TfrmCustom.h"

#include "BaseHelper.h"
#include "Settings.h"

#include <QCheckBox>
#include <QVBoxLayout>

TfrmCustom::TfrmCustom(QWidget* owner) : TfrmSettingsBase(owner, QStringLiteral("答题习惯"))
{
    setObjectName(QStringLiteral("frmCustom"));
    auto box = [this](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QLatin1String(name));
        c->setChecked(true);
        return c;
    };
    chkAutoNext = box("chkAutoNext", "答对自动转到下一题");
    chkAutoAnalysis = box("chkAutoAnalysis", "答错自动显示分析");
    chkAutoAnswer = box("chkAutoAnswer", "答错自动显示答案");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 30, 30, 30);
    layout->setSpacing(0);
    for (QCheckBox* c : {chkAutoNext, chkAutoAnalysis, chkAutoAnswer}) {
        layout->addStretch();
        layout->addWidget(c);
    }
    layout->addStretch();
    setFixedSize(314, 217);

    // Clicks only: filling the boxes on showing changes nothing.
    ConnectGuarded(chkAutoNext, &QCheckBox::clicked, this, [this] { chkAutoNextClick(); });
    ConnectGuarded(chkAutoAnalysis, &QCheckBox::clicked, this, [this] { chkAutoAnalysisClick(); });
    ConnectGuarded(chkAutoAnswer, &QCheckBox::clicked, this, [this] { chkAutoAnswerClick(); });
}

void TfrmCustom::FormShow()
{
    const TSettings& s = Settings();
    chkAutoNext->setChecked(s.AutoNext);
    chkAutoAnswer->setChecked(s.AutoAnswer);
    chkAutoAnalysis->setChecked(s.AutoAnalysis);
}

void TfrmCustom::chkAutoNextClick()
{
    StoreSetting(Settings().AutoNext, QStringLiteral("AutoNext"), chkAutoNext->isChecked());
    Confirm();
}

void TfrmCustom::chkAutoAnalysisClick()
{
    StoreSetting(Settings().AutoAnalysis, QStringLiteral("AutoAnalysis"), chkAutoAnalysis->isChecked());
    Confirm();
}

void TfrmCustom::chkAutoAnswerClick()
{
    StoreSetting(Settings().AutoAnswer, QStringLiteral("AutoAnswer"), chkAutoAnswer->isChecked());
    Confirm();
}
