// Hostile text through every path that takes outside text into a statement: each value is stored or searched
// exactly as given, and the schema is the same afterwards.

#include "DriverHelper.h"
#include "IniHelper.h"
#include "PageAnalysis.h"
#include "ScoreRecords.h"
#include "SearchEditWindows.h"
#include "Settings.h"
#include "SqlText.h"
#include "SqliteHelper.h"
#include "TStringGrid.h"
#include "TestSpreadsheetFixtures.h"
#include "TestSupport.h"
#include "TfrmMain.h"
#include "TfrmSettingsBase.h"
#include "TfrmTestImport.h"
#include "TfrmTestModify.h"
#include "TfrmTestModifySelectChapter.h"
#include "TfrmTestSearch.h"
#include "TfrmTestUpgrade.h"
#include "TfrmTestView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct THostile
{
    const char* name;
    QString value;
};

// 100,000 characters, themselves full of quotes, comment marks and wildcards.
QString LongText()
{
    const QString piece = QStringLiteral("长文本'\";--/*%_\\");
    QString text;
    while (text.size() < 100000)
        text += piece;
    text.truncate(100000);
    return text;
}

// The corpus. No value has blanks at either end: the windows trim what is typed.
const std::vector<THostile>& Corpus()
{
    static const std::vector<THostile> corpus = {
        {"quotes", QStringLiteral("O'Brien说\"停\"''")},
        {"injection", QStringLiteral("x'); drop table tb_score; --")},
        {"semicolons", QStringLiteral("a;b;")},
        {"line comment", QStringLiteral("-- 注释")},
        {"block comment", QStringLiteral("/* 未闭合")},
        {"wildcards", QStringLiteral("100%_通过")},
        {"backslashes", QStringLiteral("C:\\题库\\'\\\\n")},
        {"nul", QStringLiteral("前") + QChar(u'\0') + QStringLiteral("后")},
        {"100000 characters", LongText()},
        {"emoji", QStringLiteral("🚗🚦👍🏽 红灯")},
        {"right-to-left", QStringLiteral("\u202Eabc\u200F مرحبا\u202C")},
        {"html", QStringLiteral("<script>alert('x')</script><b>粗</b>&amp;")},
    };
    return corpus;
}

std::unique_ptr<TResultTable> Query(const QString& sql)
{
    return QueryTable(sql, kDatabaseFile);
}

// The whole schema, row by row.
QStringList Schema()
{
    QStringList rows;
    for (auto t = Query(QStringLiteral("select type, name, tbl_name, sql from sqlite_master order by type, name"));
         !t->eof(); t->next())
        rows << t->fieldAsString("type") + QLatin1Char('|') + t->fieldAsString("name") + QLatin1Char('|') +
                    t->fieldAsString("tbl_name") + QLatin1Char('|') + t->fieldAsString("sql");
    return rows;
}

QString Field(const QString& sql, const char* column)
{
    auto t = Query(sql);
    return t->eof() ? QStringLiteral("<none>") : t->fieldAsString(QLatin1String(column));
}

// Readable failure output: long values shortened, control characters shown.
std::string Shown(const QString& text)
{
    QString s = text.size() > 60 ? text.left(60) + QStringLiteral("…(%1)").arg(text.size()) : text;
    s.replace(QChar(u'\0'), QStringLiteral("\\0"));
    return s.toStdString();
}

class HostileText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QList<TQuestion> questions = TempAppFolder::GeneratedQuestions(QStringLiteral("tb_km1_chapter1"), 14);
        questions += TempAppFolder::GeneratedQuestions(QStringLiteral("tb_km4_chapter1"), 3);
        folder.buildBank(questions);
        schemaBefore = Schema();
        ASSERT_FALSE(schemaBefore.isEmpty());
        scoresBefore = Field(QStringLiteral("select count(*) n from tb_score"), "n");
    }
    void TearDown() override
    {
        EXPECT_EQ(Schema(), schemaBefore);
        EXPECT_EQ(Field(QStringLiteral("select count(*) n from tb_score"), "n"), scoresBefore);
    }

    static void updateQuestion(int id, const QString& assignments)
    {
        ASSERT_TRUE(ExecUpdate(SqlText({QStringLiteral(" update tb_km1_chapter1 set ") + assignments,
                                        QStringLiteral(" where id = ") + QString::number(id)}),
                               kDatabaseFile));
    }
    // The search window, opened from the practice window's menu, on the first bank.
    TfrmTestSearch* openSearch()
    {
        SwitchBank(1);
        main = std::make_unique<TfrmMain>();
        RegisterSearchEditWindows(*main);
        main->findChild<QAction*>("mniSearchTest")->trigger();
        auto* search = main->findChild<TfrmTestSearch*>();
        if (search)
            search->findChild<QRadioButton*>("srdgrpCarItem1")->setChecked(true);
        return search;
    }

    TempAppFolder folder;
    BoxRecorder boxes;
    QStringList schemaBefore;
    QString scoresBefore;
    std::unique_ptr<TfrmMain> main;
};

} // namespace

TEST(HostileTextQuoting, EveryLiteralIsOneWholeLiteral)
{
    // A NUL cannot stand inside the statement text (the engine stops reading there): it is joined in.
    EXPECT_EQ(QuotedStr(QStringLiteral("a'b") + QChar(u'\0') + QStringLiteral("c")),
              QStringLiteral("'a''b'||char(0)||'c'"));
    EXPECT_EQ(QuotedStr(QString(QChar(u'\0'))), QStringLiteral("''||char(0)||''"));
}

// Search: each value, stored as a question's text, is found by searching for it, and by nothing else.
TEST_F(HostileText, SearchKeywordFindsExactlyItsQuestion)
{
    const auto& corpus = Corpus();
    for (size_t i = 0; i < corpus.size(); ++i)
        updateQuestion(int(i) + 1, QStringLiteral("Question = ") + QuotedStr(corpus[i].value));
    TfrmTestSearch* search = openSearch();
    ASSERT_NE(search, nullptr);
    auto* keyword = search->findChild<QLineEdit*>("edtKeyword");
    for (size_t i = 0; i < corpus.size(); ++i) {
        SCOPED_TRACE(corpus[i].name);
        keyword->setText(corpus[i].value);
        // The edit holds at most its maximum length; what it holds is what is searched.
        EXPECT_EQ(keyword->text(), corpus[i].value.left(keyword->maxLength()));
        QTest::mouseClick(search->findChild<QPushButton*>("btnSearch"), Qt::LeftButton);
        ASSERT_EQ(search->sgRowCount(), 2) << "one row expected";
        EXPECT_EQ(search->sgCells(1, 1), QString::number(i + 1));
        EXPECT_EQ(search->sgCells(9, 1), QStringLiteral("tb_km1_chapter1"));
        EXPECT_EQ(Field(QStringLiteral("select Question from tb_km1_chapter1 where id = %1").arg(i + 1), "Question"),
                  corpus[i].value);
    }
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.lastText().toStdString();
}

// The question edit window writes every text field as typed.
TEST_F(HostileText, QuestionEditFieldsAreSavedAsTyped)
{
    main = std::make_unique<TfrmMain>();
    RegisterSearchEditWindows(*main);
    main->findChild<QAction*>("mniModifyTest")->trigger();
    auto* modify = main->findChild<TfrmTestModify*>();
    ASSERT_NE(modify, nullptr);
    QTest::mouseClick(modify->findChild<QPushButton*>("btnSelectChapter"), Qt::LeftButton);
    auto* dialog = modify->chapterDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<QRadioButton*>("rbKm4"), Qt::LeftButton);
    dialog->selectItem(1);
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    ASSERT_EQ(modify->tableName(), QStringLiteral("tb_km4_chapter1"));

    const char* const lines[] = {"edOptionA", "edOptionB", "edOptionC", "edOptionD"};
    for (const THostile& h : Corpus()) {
        SCOPED_TRACE(h.name);
        modify->findChild<QLineEdit*>("edtTestID")->setText(QStringLiteral("2"));
        auto* question = modify->findChild<QPlainTextEdit*>("mmoQuestion");
        auto* analysis = modify->findChild<QPlainTextEdit*>("mmoAnalysis");
        question->setPlainText(h.value);
        analysis->setPlainText(h.value);
        ASSERT_EQ(question->toPlainText(), h.value);
        for (const char* name : lines)
            modify->findChild<QLineEdit*>(name)->setText(h.value);
        QTest::mouseClick(modify->findChild<QPushButton*>("btnModify"), Qt::LeftButton);
        const QString row = QStringLiteral("select * from tb_km4_chapter1 where id = 2");
        EXPECT_EQ(Shown(Field(row, "Question")), Shown(h.value));
        EXPECT_EQ(Field(row, "Question"), h.value);
        EXPECT_EQ(Field(row, "Analysis"), h.value);
        for (const char* name : lines) {
            const QLineEdit* edit = modify->findChild<QLineEdit*>(name);
            EXPECT_EQ(edit->text(), h.value.left(edit->maxLength()));
            EXPECT_EQ(Field(row, name + 2), edit->text()) << name;
        }
        EXPECT_EQ(Field(QStringLiteral("select Question from tb_km4_chapter1 where id = 3"), "Question"),
                  TempAppFolder::GeneratedQuestions(QStringLiteral("tb_km4_chapter1"), 3)[2].Question);
    }
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.lastText().toStdString();
}

// Authoring grid cells saved into a chapter: one new question per row, every cell as it stood.
TEST_F(HostileText, AuthoringGridCellsAreSavedAsTheyStand)
{
    TfrmTestUpgrade window(nullptr);
    auto* sg = window.findChild<TStringGrid*>("sg");
    const auto& corpus = Corpus();
    const int rows = int(corpus.size());
    sg->setColCount(ucCount);
    sg->setRowCount(rows + 2);
    for (int r = 1; r <= rows; ++r) {
        sg->setCells(ucNo, r, QString::number(r));
        for (int c = ucQuestion; c <= ucPicName; ++c)
            sg->setCells(c, r, corpus[size_t(r - 1)].value);
    }
    const QString before = Field(QStringLiteral("select max(id) m from tb_km1_chapter1"), "m");
    window.findChild<QComboBox*>("cbKm1")->setCurrentIndex(0);
    window.findChild<QLineEdit*>("edtBeginKm1")->setText(QStringLiteral("1"));
    window.findChild<QLineEdit*>("edtEndKm1")->setText(QString::number(rows));
    window.findChild<QPushButton*>("btnSaveKm1")->click();
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.lastText().toStdString();

    auto stored = Query(QStringLiteral("select * from tb_km1_chapter1 where id > %1 order by id").arg(before));
    ASSERT_EQ(stored->rowCount(), rows);
    const char* const columns[] = {"Question", "OptionA", "OptionB", "OptionC",
                                   "OptionD",  "Answer",  "Analysis", "PicName"};
    for (const THostile& h : corpus) {
        SCOPED_TRACE(h.name);
        for (const char* column : columns)
            EXPECT_EQ(stored->fieldAsString(QLatin1String(column)), h.value) << column;
        EXPECT_EQ(stored->fieldAsString("TableName"), QStringLiteral("tb_km1_chapter1"));
        stored->next();
    }
}

// Spreadsheet cells: each arrives in the staging table as it stood in the sheet. An Excel cell holds at most
// 32,767 characters and XML no NUL, so those two go through the staging insert the import uses.
TEST_F(HostileText, SpreadsheetCellsAreStagedAsTheyStand)
{
    QTemporaryDir work;
    const QString book = work.filePath("hostile.xlsx");
    TSheetRows sheet = {{"ChapterID", "SpecialID", "Question", "PicName", "OptionA", "OptionB", "OptionC", "OptionD",
                         "Answer", "Analysis"}};
    std::vector<const THostile*> inSheet;
    for (const THostile& h : Corpus()) {
        if (h.value.size() > 32767 || h.value.contains(QChar(u'\0'))) {
            QStringList cells = {QStringLiteral("1")};
            for (int c = 1; c < ImportColumns().size(); ++c)
                cells << h.value;
            ASSERT_TRUE(ExecInsert(SqlText(ImportQuestionLines(QStringLiteral("Temp_Test_Km4"), cells)),
                                   kDatabaseFile))
                << h.name;
            continue;
        }
        QVariantList row = {1};
        for (int c = 1; c < ImportColumns().size(); ++c)
            row << h.value;
        sheet.push_back(row);
        inSheet.push_back(&h);
    }
    WriteXlsx(book, QStringLiteral("Temp_Test_Km1"), sheet);

    QFile ini(folder.dataPath("Config.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[Main]\nImportPictureFolder=" + QDir::toNativeSeparators(work.path()) + "\n").toUtf8());
    ini.close();
    TfrmTestImport window(nullptr);
    window.findChild<QLineEdit*>("edtExcel")->setText(book);
    window.findChild<QPushButton*>("btnImport1")->click();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("成功导入记录：%1").arg(inSheet.size()));

    const auto check = [](const char* table, const std::vector<const THostile*>& expected) {
        auto stored = Query(QStringLiteral("select * from %1 order by id").arg(QLatin1String(table)));
        ASSERT_EQ(stored->rowCount(), int(expected.size())) << table;
        for (const THostile* h : expected) {
            SCOPED_TRACE(h->name);
            for (int c = 1; c < ImportColumns().size(); ++c)
                EXPECT_EQ(Shown(stored->fieldAsString(ImportColumns()[c])), Shown(h->value)) << c;
            for (int c = 1; c < ImportColumns().size(); ++c)
                EXPECT_EQ(stored->fieldAsString(ImportColumns()[c]), h->value) << c;
            stored->next();
        }
    };
    check("Temp_Test_Km1", inSheet);
    std::vector<const THostile*> staged;
    for (const THostile& h : Corpus())
        if (h.value.size() > 32767 || h.value.contains(QChar(u'\0')))
            staged.push_back(&h);
    check("Temp_Test_Km4", staged);
}

// Picture file names: stored under their own name by the authoring window and the import, and shown by the
// view. Names that cannot be file names here (a '/' or a NUL, or over 255 bytes) are left out, and so are
// backslashes, a separator where the bank is made: the import refuses a name with a separator in words.
TEST_F(HostileText, PictureFileNamesAreStoredAndShownUnderTheirOwnName)
{
    QTemporaryDir pictures;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    QStringList names;
    for (const THostile& h : Corpus()) {
        const QString name = h.value + QStringLiteral(".jpg");
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(u'\0')) ||
            name.toUtf8().size() > 255)
            continue;
        names << name;
    }
    ASSERT_EQ(names.size(), 7);
    QDir(pictures.path()).mkpath("Picture_Km1");
    for (const QString& name : names) {
        ASSERT_TRUE(image.save(pictures.filePath(name), "JPEG")) << Shown(name);
        ASSERT_TRUE(QFile::copy(pictures.filePath(name), pictures.filePath("Picture_Km1/" + name)));
    }

    // The authoring window stores a folder of pictures under their file names.
    {
        TfrmTestUpgrade window(nullptr);
        window.findChild<QLineEdit*>("edtPicKm1")->setText(pictures.path());
        window.findChild<QPushButton*>("btnInportPicKm1")->click();
        EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.lastText().toStdString();
        QStringList stored;
        for (auto t = Query(QStringLiteral("select PicName from tb_km1_pic")); !t->eof(); t->next())
            stored << t->fieldAsString("PicName");
        stored.sort();
        QStringList expected = names;
        expected.sort();
        EXPECT_EQ(stored, expected);
    }

    // The import takes the names from the staging table and reads each file of the picture folder.
    QFile ini(folder.dataPath("Config.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[Main]\nImportPictureFolder=" + QDir::toNativeSeparators(pictures.path()) + "\n").toUtf8());
    ini.close();
    for (const QString& name : names) {
        QStringList cells = {QStringLiteral("1"), QStringLiteral("C"), QStringLiteral("题"), name};
        ASSERT_TRUE(ExecInsert(SqlText(ImportQuestionLines(QStringLiteral("Temp_Test_Km1"), cells)), kDatabaseFile));
    }
    {
        TfrmTestImport window(nullptr);
        window.findChild<QPushButton*>("btnImportPic1")->click();
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.lastText(), QStringLiteral("成功导入图片数量:%1").arg(names.size()));
        for (const QString& name : names)
            EXPECT_EQ(Field(QStringLiteral("select length(Pic) n from tb_Pic_Km1 where PicName = ") + QuotedStr(name),
                            "n")
                          .toLongLong(),
                      QFileInfo(pictures.filePath(name)).size())
                << Shown(name);
        boxes.boxes.clear();
        // A name that reaches out of the picture folder is refused in words.
        for (const char* name : {"../<b>'x'</b>.jpg", "..\\C:\\'.jpg"}) {
            ASSERT_TRUE(ExecDelete(QStringLiteral("delete from tb_Pic_Km1"), kDatabaseFile));
            ASSERT_TRUE(ExecDelete(QStringLiteral("delete from Temp_Test_Km1"), kDatabaseFile));
            ASSERT_TRUE(ExecInsert(
                SqlText(ImportQuestionLines(QStringLiteral("Temp_Test_Km1"), {"1", "C", "题", QString::fromUtf8(name)})),
                kDatabaseFile));
            window.findChild<QPushButton*>("btnImportPic1")->click();
            ASSERT_EQ(boxes.boxes.size(), 1) << name;
            EXPECT_EQ(boxes.lastText(),
                      QStringLiteral("图片名称“%1”不是单纯的文件名，导入已停止。").arg(QString::fromUtf8(name)));
            boxes.boxes.clear();
        }
    }

    // The view shows a question's picture by its stored name.
    QDir().mkpath(folder.dataPath("Pic1"));
    for (int i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(QFile::copy(pictures.filePath(names[i]), folder.dataPath("Pic1/" + names[i])));
        updateQuestion(i + 1, QStringLiteral("Question = '图片题', PicName = ") + QuotedStr(names[i]));
    }
    TfrmTestSearch* search = openSearch();
    ASSERT_NE(search, nullptr);
    search->findChild<QLineEdit*>("edtKeyword")->setText(QStringLiteral("图片题"));
    QTest::mouseClick(search->findChild<QPushButton*>("btnSearch"), Qt::LeftButton);
    ASSERT_EQ(search->sgRowCount(), names.size() + 1);
    for (int r = 1; r <= names.size(); ++r) {
        search->sgSelectRow(r);
        search->sgDblClick();
        ASSERT_NE(search->frmTestView(), nullptr);
        EXPECT_TRUE(boxes.boxes.isEmpty()) << Shown(names[r - 1]) << ": " << boxes.lastText().toStdString();
        boxes.boxes.clear();
    }
}

// Score filter: a subject title of any text lists that subject's scores and nothing else.
TEST_F(HostileText, ScoreFilterListsTheSubjectOfThatTitle)
{
    ASSERT_TRUE(ExecInsert(QStringLiteral("insert into tb_score (Car, Score, RightCount, WrongCount, RightPercent, "
                                          "CreateTime) values (1, 95, 95, 5, '95.00%', '2026-01-02 03:04:05')"),
                           kDatabaseFile));
    scoresBefore = Field(QStringLiteral("select count(*) n from tb_score"), "n");
    for (const THostile& h : Corpus()) {
        SCOPED_TRACE(h.name);
        ASSERT_TRUE(ExecUpdate(SqlText({QStringLiteral(" update tb_bank set Title = ") + QuotedStr(h.value),
                                        QStringLiteral(" where id = 1")}),
                               kDatabaseFile));
        ASSERT_TRUE(LoadSubjectTitles().contains(h.value));
        TScoreFilter filter;
        filter.subject = h.value;
        const std::vector<TScoreRecord> records = LoadScores(filter);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].title, h.value);
        filter.subject = h.value + QStringLiteral("x");
        EXPECT_TRUE(LoadScores(filter).empty());
    }
}

// Settings values as the settings dialogs store them. The file holds one line a key and a read gives at most
// 2047 characters: a line break is stored as a blank, a longer value reads back cut there.
TEST_F(HostileText, SettingsValuesReadBackAsStored)
{
    std::vector<QString> values;
    for (const THostile& h : Corpus())
        values.push_back(h.value);
    // Enclosing quotes and blanks at the ends, which the profile format itself strips from what it reads.
    values.push_back(QStringLiteral("\"引号里\""));
    values.push_back(QStringLiteral("'单引号'"));
    values.push_back(QStringLiteral("  两端空格 "));
    values.push_back(QStringLiteral("\"\""));
    for (const QString& value : values) {
        SCOPED_TRACE(Shown(value));
        QString inMemory;
        StoreSetting(inMemory, QStringLiteral("Voice"), value);
        EXPECT_EQ(inMemory, value);
        EXPECT_EQ(ReadIniString(kMainSection, QStringLiteral("Voice"), QStringLiteral("默认")), value.left(2047));
        EXPECT_EQ(ReadSetting(QStringLiteral("Voice")).toString(), value.left(2047));
        // The line after it is untouched.
        ASSERT_TRUE(WriteIniString(kMainSection, QStringLiteral("Author"), QStringLiteral("reda")));
        EXPECT_EQ(ReadIniString(kMainSection, QStringLiteral("Author"), QString()), QStringLiteral("reda"));
    }
}
