#include "Settings.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

struct ExpectedKey
{
    QString name;
    SettingType type;
    QVariant defaultValue;
};

// Every key of section Main with the type and default the program relies on.
QList<ExpectedKey> ExpectedKeys()
{
    const auto b = [](const char* name, bool v) { return ExpectedKey{QLatin1String(name), SettingType::Boolean, v}; };
    const auto i = [](const char* name, int v) { return ExpectedKey{QLatin1String(name), SettingType::Integer, v}; };
    const auto t = [](const char* name, const QString& v) {
        return ExpectedKey{QLatin1String(name), SettingType::String, v};
    };
    QList<ExpectedKey> keys = {
        b("AutoNext", true),
        b("AutoAnswer", true),
        b("AutoAnalysis", true),
        t("QuestionName", QStringLiteral("宋体")),
        i("QuestionSize", 18),
        i("QuestionColor", 16711680),
        t("QuestionStyle", QString()),
        t("HotkeyPreTest", QStringLiteral("←")),
        t("HotkeyNextTest", QStringLiteral("→")),
        t("HotkeyRight", QStringLiteral("A")),
        t("HotkeyWrong", QStringLiteral("B")),
        t("HotkeySelectOK", QStringLiteral("O")),
        t("HotkeyA", QStringLiteral("A")),
        t("HotkeyB", QStringLiteral("B")),
        t("HotkeyC", QStringLiteral("C")),
        t("HotkeyD", QStringLiteral("D")),
        t("SoftName", QStringLiteral("青禾驾考")),
        t("ExamRoom", QStringLiteral("青禾考场")),
        t("ExamNO", QStringLiteral("第 1 考台")),
        i("Sound", 0),
        b("IsOpenRead", true),
        t("Voice", QString()),
        i("Volume", 100),
        i("Rate", 0),
        i("SkinIndex", 1),
        i("CurrentCar", 1),
        i("LastTestID1", 0),
        i("LastTestID2", 0),
        i("LastTestID3", 0),
        i("LastTestID4", 0),
        i("LastTestID5", 0),
        i("LastTestID6", 0),
        i("LastTestID7", 0),
        t("Author", QString()),
        t("DatabaseKey", QString::fromLatin1(kDefaultDatabaseKey)),
        t("HomePageUrl", QStringLiteral("https://qinghe.example.com/")),
        t("WangWangUrl", QStringLiteral("https://qinghe.example.com/service/wangwang")),
        t("QQServiceUrl", QStringLiteral("https://qinghe.example.com/service/qq")),
        t("QQGroupUrl", QStringLiteral("https://qinghe.example.com/group")),
        t("UpgradeSiteBase", QStringLiteral("https://questions.example.com/")),
        t("UpgradeImageBase", QStringLiteral("https://images.example.com/")),
        t("ImportPictureFolder", QDir::homePath() + QStringLiteral("/DevadoDude_Picture/")),
    };
    return keys;
}

TEST(SettingsKeys, EveryKeyHasItsTypeAndDefault)
{
    QSet<QString> expectedNames;
    for (const ExpectedKey& expected : ExpectedKeys()) {
        SCOPED_TRACE(expected.name.toStdString());
        expectedNames << expected.name;
        const SettingKey* key = FindSettingKey(expected.name);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->type, expected.type);
        EXPECT_EQ(key->defaultValue, expected.defaultValue);
    }
    // No stray or doubled key either.
    QStringList names;
    for (const SettingKey& key : SettingKeys())
        names << key.name;
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()), expectedNames);
    EXPECT_EQ(names.removeDuplicates(), 0);
}

// A field the two loads fill, the text put in the file for it and what that text must load as. Every value
// differs from its default and from its neighbours, so a missed or swapped key shows.
struct LoadedField
{
    const char* key;
    QVariant (*get)(const TSettings&);
    const char* fileText;
    QVariant fromFile;
};

// The key named like the field, and a reader of that field.
#define FIELD(name) #name, [](const TSettings& s) -> QVariant { return s.name; }

QList<LoadedField> LoadedFields()
{
    return {
        {FIELD(AutoNext), "0", false},
        {FIELD(AutoAnswer), "2", true},
        {FIELD(AutoAnalysis), "0", false},
        {FIELD(QuestionName), "黑体", QStringLiteral("黑体")},
        {FIELD(QuestionSize), "22", 22},
        {FIELD(QuestionColor), "0xFF", 255},
        {FIELD(QuestionStyle), "BI", QStringLiteral("BI")},
        {FIELD(HotkeyPreTest), "P", QStringLiteral("P")},
        {FIELD(HotkeyNextTest), "X", QStringLiteral("X")},
        {FIELD(HotkeyRight), "Y", QStringLiteral("Y")},
        {FIELD(HotkeyWrong), "N", QStringLiteral("N")},
        {FIELD(HotkeySelectOK), "S", QStringLiteral("S")},
        {FIELD(HotkeyA), "1", QStringLiteral("1")},
        {FIELD(HotkeyB), "2", QStringLiteral("2")},
        {FIELD(HotkeyC), "3", QStringLiteral("3")},
        {FIELD(HotkeyD), "4", QStringLiteral("4")},
        {FIELD(SoftName), "驾考练习", QStringLiteral("驾考练习")},
        {FIELD(ExamRoom), "第二考场", QStringLiteral("第二考场")},
        {FIELD(ExamNO), "第 9 考台", QStringLiteral("第 9 考台")},
        {FIELD(Sound), "2", 2},
        {FIELD(IsOpenRead), "0", false},
        {FIELD(Voice), "女声", QStringLiteral("女声")},
        {FIELD(Volume), "55", 55},
        {FIELD(Rate), "-3", -3},
        {FIELD(SkinIndex), "4", 4},
        {FIELD(Author), "张三", QStringLiteral("张三")},
    };
}

#undef FIELD

QVariant DefaultOf(const char* key)
{
    for (const ExpectedKey& expected : ExpectedKeys())
        if (expected.name == QLatin1String(key))
            return expected.defaultValue;
    ADD_FAILURE() << "no expected default for " << key;
    return QVariant();
}

void LoadAll()
{
    LoadSettingsCache();
    LoadWindowSettings();
}

class SettingsLoad : public testing::Test
{
protected:
    QString configPath() const { return app.dataPath(QStringLiteral("Config.ini")); }
    void writeConfig(const QByteArray& bytes)
    {
        QFile file(configPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    TempAppFolder app;
};

TEST_F(SettingsLoad, PicksUpTheFileAndFallsBackToDefaultsWithoutIt)
{
    QByteArray file = "; written by hand\r\n[Main]\r\n";
    for (const LoadedField& field : LoadedFields())
        file += QByteArray(field.key) + '=' + field.fileText + "\r\n";
    writeConfig(file);

    LoadAll();
    for (const LoadedField& field : LoadedFields())
        EXPECT_EQ(field.get(Settings()), field.fromFile) << field.key;

    // Loading again without the file must overwrite every value read before.
    ASSERT_TRUE(QFile::remove(configPath()));
    LoadAll();
    for (const LoadedField& field : LoadedFields())
        EXPECT_EQ(field.get(Settings()), DefaultOf(field.key)) << field.key;
}

TEST_F(SettingsLoad, TextInAnIntegerOrBooleanKeyGivesItsDefault)
{
    writeConfig("[Main]\r\nQuestionSize=大号\r\nVolume=abc\r\nQuestionColor=red\r\nAutoNext=yes\r\nSkinIndex=\r\n");
    Settings().QuestionSize = 30;
    Settings().Volume = 30;
    Settings().QuestionColor = 30;
    Settings().AutoNext = false;
    Settings().SkinIndex = 30;

    LoadAll();
    EXPECT_EQ(Settings().QuestionSize, 18);
    EXPECT_EQ(Settings().Volume, 100);
    EXPECT_EQ(Settings().QuestionColor, 16711680);
    EXPECT_TRUE(Settings().AutoNext);
    EXPECT_EQ(Settings().SkinIndex, 1);
}

TEST_F(SettingsLoad, ReadSettingUsesTheKeysOwnTypeAndDefault)
{
    writeConfig("[main]\nexamroom=青禾考场二\nLastTestID3=0x10\n");
    EXPECT_EQ(ReadSetting(QStringLiteral("ExamRoom")), QVariant(QStringLiteral("青禾考场二")));
    EXPECT_EQ(ReadSetting(QStringLiteral("LastTestID3")), QVariant(16));
    EXPECT_EQ(ReadSetting(QStringLiteral("DatabaseKey")), QVariant(QString::fromLatin1(kDefaultDatabaseKey)));
    EXPECT_EQ(ReadSetting(QStringLiteral("IsOpenRead")), QVariant(true));
    EXPECT_FALSE(ReadSetting(QStringLiteral("NoSuchKey")).isValid());
}

} // namespace
