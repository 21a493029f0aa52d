#include "Settings.h"

#include "IniHelper.h"

#include <QDir>

namespace {

SettingKey boolean(const char* name, bool value)
{
    return {QLatin1String(name), SettingType::Boolean, value};
}
SettingKey integer(const char* name, int value)
{
    return {QLatin1String(name), SettingType::Integer, value};
}
SettingKey text(const char* name, const QString& value)
{
    return {QLatin1String(name), SettingType::String, value};
}

} // namespace

const std::vector<SettingKey>& SettingKeys()
{
    static const std::vector<SettingKey> keys = [] {
        std::vector<SettingKey> k = {
            boolean("AutoNext", true),
            boolean("AutoAnswer", true),
            boolean("AutoAnalysis", true),
            text("QuestionName", QStringLiteral("宋体")),
            integer("QuestionSize", 18),
            integer("QuestionColor", 16711680),
            text("QuestionStyle", QString()),
            text("HotkeyPreTest", QStringLiteral("←")),
            text("HotkeyNextTest", QStringLiteral("→")),
            text("HotkeyRight", QStringLiteral("A")),
            text("HotkeyWrong", QStringLiteral("B")),
            text("HotkeySelectOK", QStringLiteral("O")),
            text("HotkeyA", QStringLiteral("A")),
            text("HotkeyB", QStringLiteral("B")),
            text("HotkeyC", QStringLiteral("C")),
            text("HotkeyD", QStringLiteral("D")),
            text("SoftName", QStringLiteral("青禾驾考")),
            text("ExamRoom", QStringLiteral("青禾考场")),
            text("ExamNO", QStringLiteral("第 1 考台")),
            integer("Sound", 0),
            boolean("IsOpenRead", true),
            text("Voice", QString()),
            integer("Volume", 100),
            integer("Rate", 0),
            integer("SkinIndex", 1),
            integer("CurrentCar", 1),
        };
        for (int bank = 1; bank <= 7; ++bank)
            k.push_back({QStringLiteral("LastTestID%1").arg(bank), SettingType::Integer, 0});
        k.push_back(text("Author", QString()));
        k.push_back(text("DatabaseKey", QLatin1String(kDefaultDatabaseKey)));
        // Addresses behind the web-link menu items.
        k.push_back(text("HomePageUrl", QStringLiteral("https://qinghe.example.com/")));
        k.push_back(text("WangWangUrl", QStringLiteral("https://qinghe.example.com/service/wangwang")));
        k.push_back(text("QQServiceUrl", QStringLiteral("https://qinghe.example.com/service/qq")));
        k.push_back(text("QQGroupUrl", QStringLiteral("https://qinghe.example.com/group")));
        // Base addresses (scheme, host, closing slash) of the question site and its image host, whose markers
        // the page analysis strips from question texts.
        k.push_back(text("UpgradeSiteBase", QStringLiteral("https://questions.example.com/")));
        k.push_back(text("UpgradeImageBase", QStringLiteral("https://images.example.com/")));
        // Folder holding Picture_Km1 and Picture_Km4 for the spreadsheet picture import.
        k.push_back(text("ImportPictureFolder", QDir::homePath() + QStringLiteral("/DevadoDude_Picture/")));
        return k;
    }();
    return keys;
}

const SettingKey* FindSettingKey(const QString& name)
{
    for (const SettingKey& key : SettingKeys())
        if (key.name == name)
            return &key;
    return nullptr;
}

QVariant ReadSetting(const QString& name)
{
    const SettingKey* key = FindSettingKey(name);
    if (!key)
        return QVariant();
    switch (key->type) {
    case SettingType::Boolean: return ReadIniBool(kMainSection, key->name, key->defaultValue.toBool());
    case SettingType::Integer: return ReadIniInteger(kMainSection, key->name, key->defaultValue.toInt());
    case SettingType::String: return ReadIniString(kMainSection, key->name, key->defaultValue.toString());
    }
    return QVariant();
}

TSettings& Settings()
{
    static TSettings settings;
    return settings;
}

void LoadSettingsCache()
{
    TSettings& s = Settings();
    auto b = [](const char* name) { return ReadSetting(QLatin1String(name)).toBool(); };
    auto i = [](const char* name) { return ReadSetting(QLatin1String(name)).toInt(); };
    auto t = [](const char* name) { return ReadSetting(QLatin1String(name)).toString(); };
    s.AutoNext = b("AutoNext");
    s.AutoAnswer = b("AutoAnswer");
    s.AutoAnalysis = b("AutoAnalysis");
    s.QuestionName = t("QuestionName");
    s.QuestionSize = i("QuestionSize");
    s.QuestionColor = i("QuestionColor");
    s.QuestionStyle = t("QuestionStyle");
    s.HotkeyPreTest = t("HotkeyPreTest");
    s.HotkeyNextTest = t("HotkeyNextTest");
    s.HotkeyRight = t("HotkeyRight");
    s.HotkeyWrong = t("HotkeyWrong");
    s.HotkeySelectOK = t("HotkeySelectOK");
    s.HotkeyA = t("HotkeyA");
    s.HotkeyB = t("HotkeyB");
    s.HotkeyC = t("HotkeyC");
    s.HotkeyD = t("HotkeyD");
    s.SoftName = t("SoftName");
    s.ExamRoom = t("ExamRoom");
    s.ExamNO = t("ExamNO");
    s.Sound = i("Sound");
    s.IsOpenRead = b("IsOpenRead");
    s.Voice = t("Voice");
    s.Volume = i("Volume");
    s.Rate = i("Rate");
}

void LoadWindowSettings()
{
    TSettings& s = Settings();
    s.SkinIndex = ReadSetting(QStringLiteral("SkinIndex")).toInt();
    s.Author = ReadSetting(QStringLiteral("Author")).toString();
}
