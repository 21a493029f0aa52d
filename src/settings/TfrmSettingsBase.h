#pragma once
// What the four settings windows share: each change is stored at once, in memory and in the settings file,
// and confirmed in the caption with the window's own title and the time of day.

#include "TfrmBase.h"

#include <QString>

// Sets the in-memory value and writes its key at once. A failed write is not reported: the value in memory
// stays in force for the run.
void StoreSetting(bool& value, const QString& key, bool newValue);
void StoreSetting(int& value, const QString& key, int newValue);
void StoreSetting(QString& value, const QString& key, const QString& newValue);

// "语音设置  修改成功 10:25:07": the title, two blanks, the words and the time of day.
QString ConfirmationCaption(const QString& title);

class TfrmSettingsBase : public TfrmBase
{
    Q_OBJECT
public:
    TfrmSettingsBase(QWidget* owner, const QString& title);
    const QString& title() const { return FTitle; }

protected:
    // Shows in the caption that the change is saved.
    void Confirm();

private:
    QString FTitle;
};
