#pragma once
// The shortcut-key window: a read-only legend of the nine keys the settings file records.

#include "TfrmSettingsBase.h"

#include <QList>

class QLineEdit;
struct TSettings;

class TfrmShortcut : public TfrmSettingsBase
{
    Q_OBJECT
public:
    explicit TfrmShortcut(QWidget* owner);

    void FormShow() override;
    // A box's text changed, which happens only when showing fills it: its key takes the trimmed text.
    void edtHotkeyChange(int box);

private:
    struct THotkeyBox
    {
        QString key;
        QString TSettings::*value;
        QLineEdit* edit;
    };
    QList<THotkeyBox> FBoxes;
};
