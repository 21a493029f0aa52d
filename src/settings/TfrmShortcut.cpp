#include "TfrmShortcut.h"

#include "BaseHelper.h"
#include "Settings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

struct THotkeyRow
{
    const char* labelName;
    const char* caption;
    const char* key;
    QString TSettings::*value;
    int column;
};

const THotkeyRow kRows[] = {
    {"lbl5", "上一题：", "HotkeyPreTest", &TSettings::HotkeyPreTest, 0},
    {"lbl6", "下一题：", "HotkeyNextTest", &TSettings::HotkeyNextTest, 0},
    {"lbl13", "选好了：", "HotkeySelectOK", &TSettings::HotkeySelectOK, 0},
    {"lbl11", "对：", "HotkeyRight", &TSettings::HotkeyRight, 0},
    {"lbl12", "错：", "HotkeyWrong", &TSettings::HotkeyWrong, 0},
    {"lbl7", "A：", "HotkeyA", &TSettings::HotkeyA, 1},
    {"lbl8", "B：", "HotkeyB", &TSettings::HotkeyB, 1},
    {"lbl9", "C：", "HotkeyC", &TSettings::HotkeyC, 1},
    {"lbl10", "D：", "HotkeyD", &TSettings::HotkeyD, 1},
};

} // namespace

TfrmShortcut::TfrmShortcut(QWidget* owner) : TfrmSettingsBase(owner, QStringLiteral("快捷键"))
{
    setObjectName(QStringLiteral("frmShortcut"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(30, 20, 30, 20);
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(8);
    grid->setColumnMinimumWidth(2, 36); // between the two columns
    int rowOf[2] = {0, 0};
    for (const THotkeyRow& r : kRows) {
        auto* label = new QLabel(QString::fromUtf8(r.caption), this);
        label->setObjectName(QLatin1String(r.labelName));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edt") + QLatin1String(r.key));
        edit->setAccessibleName(label->text().chopped(1));
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(80);
        // A legend, not an input: the keys change only in the settings file. White with black text all the same.
        edit->setReadOnly(true);
        edit->setEnabled(false);
        edit->setStyleSheet(QStringLiteral("QLineEdit:disabled { background: white; color: black; }"));
        const int column = r.column * 3;
        grid->addWidget(label, rowOf[r.column], column);
        grid->addWidget(edit, rowOf[r.column]++, column + 1);
        const int index = int(FBoxes.size());
        FBoxes.append({QLatin1String(r.key), r.value, edit});
        ConnectGuarded(edit, &QLineEdit::textChanged, this, [this, index] { edtHotkeyChange(index); });
    }
    grid->setRowStretch(5, 1);
    setFixedSize(376, 243);
}

void TfrmShortcut::FormShow()
{
    for (const THotkeyBox& box : std::as_const(FBoxes))
        box.edit->setText(Settings().*box.value);
}

void TfrmShortcut::edtHotkeyChange(int box)
{
    const THotkeyBox& b = FBoxes.at(box);
    StoreSetting(Settings().*b.value, b.key, b.edit->text().trimmed());
    Confirm();
}
