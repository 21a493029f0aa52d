#include "TfrmSettingsBase.h"

#include "IniHelper.h"
#include "Settings.h"

#include <QTime>

void StoreSetting(bool& value, const QString& key, bool newValue)
{
    value = newValue;
    WriteIniBool(kMainSection, key, newValue);
}

void StoreSetting(int& value, const QString& key, int newValue)
{
    value = newValue;
    WriteIniInteger(kMainSection, key, newValue);
}

void StoreSetting(QString& value, const QString& key, const QString& newValue)
{
    value = newValue;
    WriteIniString(kMainSection, key, newValue);
}

QString ConfirmationCaption(const QString& title)
{
    return title + QStringLiteral("  修改成功 ") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

TfrmSettingsBase::TfrmSettingsBase(QWidget* owner, const QString& title) : TfrmBase(owner), FTitle(title)
{
    setWindowTitle(title);
}

void TfrmSettingsBase::Confirm()
{
    setWindowTitle(ConfirmationCaption(FTitle));
}
