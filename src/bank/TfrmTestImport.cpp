#include "TfrmTestImport.h"

#include "Banks.h"
#include "BaseHelper.h"
#include "Dialogs.h"
#include "DriverHelper.h"
#include "Settings.h"
#include "SpreadsheetReader.h"
#include "SqlText.h"
#include "SqliteHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* button(QWidget* owner, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), owner);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLabel* label(QWidget* owner, const char* name, const char* caption)
{
    auto* l = new QLabel(QString::fromUtf8(caption), owner);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

const char* const kNotice[] = {
    "——由于数据表已升级，目前此功能已不能使用了——",
    "",
    "1、先导入临时表，再用 “insert select from” 请问分裂表格",
    "",
    "2、注意：导入的数据中若有%百分号，会变成无数据，注意检查。",
    "     eg：货车（tb_km1_chapter6_huoche） 第 9 题。 ",
    "",
    "3、注意：很长的解释内容会被截断。",
    "     eg：科目一（tb_km1_chapter2）第 261 题的交警手势题。",
};

// A picture name from the sheet must name a file inside the picture folder, nothing above or beside it.
bool isPlainFileName(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// The picture folder of one subject: the configured folder + the subject's folder name + a separator.
QString pictureFolder(const QString& folderName)
{
    QString base = QDir::fromNativeSeparators(ReadSetting(QStringLiteral("ImportPictureFolder")).toString());
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + folderName + QLatin1Char('/');
}

} // namespace

const QStringList& ImportColumns()
{
    static const QStringList columns = {
        QStringLiteral("ChapterID"), QStringLiteral("SpecialID"), QStringLiteral("Question"), QStringLiteral("PicName"),
        QStringLiteral("OptionA"),   QStringLiteral("OptionB"),   QStringLiteral("OptionC"),  QStringLiteral("OptionD"),
        QStringLiteral("Answer"),    QStringLiteral("Analysis"),
    };
    return columns;
}

QStringList ImportQuestionLines(const QString& table, const QStringList& cells)
{
    QStringList lines = {
        QStringLiteral(" insert into ") + CheckedName(table),
        QStringLiteral(" ( ChapterID,SpecialID,Question,PicName,OptionA,OptionB,"),
        QStringLiteral(" OptionC,OptionD,Answer,Analysis,isWrong,WrongTimes ) values( "),
    };
    for (int c = 0; c < ImportColumns().size(); ++c)
        lines << QuotedStr(cells.value(c)) + QLatin1Char(',');
    lines << QStringLiteral("0,0)");
    return lines;
}

QStringList ImportPictureNamesLines(const QString& pictureTable, const QString& tempTable)
{
    return {QStringLiteral(" insert into ") + CheckedName(pictureTable) + QStringLiteral("( PicName)"),
            QStringLiteral(" select PicName from ") + CheckedName(tempTable) + QStringLiteral(" where PicName <> ''")};
}

TfrmTestImport::TfrmTestImport(QWidget* owner) : TfrmAuthoringBase(owner)
{
    setObjectName(QStringLiteral("frmTestImport"));
    setWindowTitle(QStringLiteral("导入试题（关于动画题，用Total Video Converter转换成XVID Avi格式文件是最小的）"));

    QStringList notice;
    for (const char* line : kNotice)
        notice << QString::fromUtf8(line);
    lbl1 = label(this, "lbl1", "");
    lbl1->setText(notice.join(QLatin1Char('\n')));
    lbl1->setFixedHeight(171);
    lbl1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl1->setStyleSheet(QStringLiteral("QLabel#lbl1 { background: #fff8dc; color: #8b0000; padding: 6px;"
                                       " border: 1px solid #d8c89a; }"));

    lblTotal = label(this, "lblTotal", "0");
    lblSuccess = label(this, "lblSuccess", "0");
    lblLess = label(this, "lblLess", "0");
    QFont bold = lblTotal->font();
    bold.setBold(true);
    for (QLabel* l : {lblTotal, lblSuccess, lblLess}) {
        l->setFont(bold);
        l->setMinimumWidth(70);
    }
    QPushButton* stop = button(this, "btnStop", "停止");
    ConnectGuarded(stop, &QPushButton::clicked, this, [this] { btnStopClick(); });
    auto* counters = new QHBoxLayout;
    counters->addWidget(label(this, "lbl2", "总数:"));
    counters->addWidget(lblTotal);
    counters->addWidget(label(this, "lbl3", "成功:"));
    counters->addWidget(lblSuccess);
    counters->addWidget(label(this, "lbl4", "剩余:"));
    counters->addWidget(lblLess);
    counters->addStretch();
    counters->addWidget(stop);

    edtExcel =
        new QLineEdit(QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/DevadoDude_Excel.xls")), this);
    edtExcel->setObjectName(QStringLiteral("edtExcel"));
    edtExcel->setAccessibleName(QStringLiteral("Excel路径"));
    QPushButton* view = button(this, "btnView", "选择Excel");
    ConnectGuarded(view, &QPushButton::clicked, this, [this] { btnViewClick(); });
    auto* path = new QHBoxLayout;
    path->addWidget(edtExcel, 1);
    path->addWidget(view);

    auto* routines = new QGridLayout;
    const struct
    {
        const char* name;
        const char* caption;
        void (TfrmTestImport::*handler)();
    } buttons[] = {
        {"btnImport1", "【科目一】导入试题", &TfrmTestImport::btnImport1Click},
        {"btnImport4", "【科目四】导入试题", &TfrmTestImport::btnImport4Click},
        {"btnImportPic1", "【科目一】导入图片", &TfrmTestImport::btnImportPic1Click},
        {"btnImportPic4", "【科目四】导入图片", &TfrmTestImport::btnImportPic4Click},
    };
    int place = 0;
    for (const auto& b : buttons) {
        QPushButton* pb = button(this, b.name, b.caption);
        pb->setMinimumHeight(36);
        const auto handler = b.handler;
        ConnectGuarded(pb, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        routines->addWidget(pb, place % 2, place / 2);
        ++place;
    }
    QPushButton* all = button(this, "btnImportAll", "导入全部内容");
    all->setMinimumHeight(72);
    QFont large = all->font();
    large.setPixelSize(22);
    large.setBold(true);
    all->setFont(large);
    ConnectGuarded(all, &QPushButton::clicked, this, [this] { btnImportAllClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl1);
    layout->addLayout(counters);
    layout->addLayout(path);
    layout->addLayout(routines);
    layout->addWidget(all);
    layout->addStretch();
}

void TfrmTestImport::btnViewClick()
{
    const QString chosen = ChooseOpenFile(QStringLiteral("选择Excel"), QStringLiteral("Excel文件(*.xls *.xlsx)"));
    if (!chosen.isEmpty())
        FDialogFileName = QDir::toNativeSeparators(chosen);
    edtExcel->setText(FDialogFileName); // the dialog's last choice, even when cancelled this time
}

void TfrmTestImport::btnImport1Click()
{
    run({[this] { return ImportQuestions(QStringLiteral("Temp_Test_Km1")); }});
}

void TfrmTestImport::btnImport4Click()
{
    run({[this] { return ImportQuestions(QStringLiteral("Temp_Test_Km4")); }});
}

void TfrmTestImport::btnImportPic1Click()
{
    run({[this] {
        return ImportPictures(QStringLiteral("Temp_Test_Km1"), QStringLiteral("tb_Pic_Km1"),
                              QStringLiteral("Picture_Km1"));
    }});
}

void TfrmTestImport::btnImportPic4Click()
{
    run({[this] {
        return ImportPictures(QStringLiteral("Temp_Test_Km4"), QStringLiteral("tb_Pic_Km4"),
                              QStringLiteral("Picture_Km4"));
    }});
}

void TfrmTestImport::btnImportAllClick()
{
    run({
        [this] { return ImportQuestions(QStringLiteral("Temp_Test_Km1")); },
        [this] {
            return ImportPictures(QStringLiteral("Temp_Test_Km1"), QStringLiteral("tb_Pic_Km1"),
                                  QStringLiteral("Picture_Km1"));
        },
        [this] { return ImportQuestions(QStringLiteral("Temp_Test_Km4")); },
        [this] {
            return ImportPictures(QStringLiteral("Temp_Test_Km4"), QStringLiteral("tb_Pic_Km4"),
                                  QStringLiteral("Picture_Km4"));
        },
    });
}

void TfrmTestImport::run(const QList<std::function<bool()>>& routines)
{
    TRunGuard guard(FRunning);
    if (!guard.entered())
        return;
    // A routine that ends on a failure ends the whole run; a stop only ends the routine running.
    for (const auto& routine : routines)
        if (!routine())
            return;
}

void TfrmTestImport::setCounters(int total, int success)
{
    lblSuccess->setText(QString::number(success));
    lblLess->setText(QString::number(total - success));
}

bool TfrmTestImport::ImportQuestions(const QString& table)
{
    FStop = false;
    const QString path = edtExcel->text().trimmed();
    if (path.isEmpty()) {
        ShowTip(QStringLiteral("请正确选择Excel路径！"));
        return true; // nothing to read; the next routine of a full run still starts
    }
    std::vector<QStringList> rows;
    try {
        rows = SelectColumns(ReadSheet(QDir::fromNativeSeparators(path), table), ImportColumns());
    } catch (const SpreadsheetError& e) {
        ShowError(e.message());
        return false;
    }
    const int total = int(rows.size());
    lblTotal->setText(QString::number(total));
    int counter = 0;
    for (const QStringList& row : rows) {
        if (FStop)
            break;
        if (ExecInsert(SqlText(ImportQuestionLines(table, row)), kDatabaseFile)) {
            ++counter;
            lblSuccess->setText(QString::number(counter));
        }
        lblLess->setText(QString::number(total - counter));
        QCoreApplication::processEvents(); // a press of "停止" is seen here
    }
    ShowTip(QStringLiteral("成功导入记录：") + QString::number(counter));
    return true;
}

bool TfrmTestImport::ImportPictures(const QString& tempTable, const QString& pictureTable, const QString& folderName)
{
    ExecInsert(SqlText(ImportPictureNamesLines(pictureTable, tempTable)), kDatabaseFile);
    FStop = false;
    int counter = 0;
    const QString folder = pictureFolder(folderName);
    auto rows =
        QueryTable(SqlText({QStringLiteral(" select id,PicName "), QStringLiteral(" from ") + CheckedName(pictureTable),
                            QStringLiteral(" where PicName <> ''")}),
                   kDatabaseFile);
    const int total = rows->rowCount();
    lblTotal->setText(QString::number(total));
    // Each blob write goes through the keyed connection like every other statement.
    for (; !rows->eof() && !FStop; rows->next()) {
        bool isNumber = false;
        const qint64 id = rows->fieldAsString(QStringLiteral("id")).toLongLong(&isNumber);
        const QString name = rows->fieldAsString(QStringLiteral("PicName"));
        if (!isNumber) {
            ShowError(QStringLiteral("图片“%1”的编号不是数字，导入已停止。").arg(name));
            return false;
        }
        if (!isPlainFileName(name)) {
            ShowError(QStringLiteral("图片名称“%1”不是单纯的文件名，导入已停止。").arg(name));
            return false;
        }
        QFile file(folder + name);
        if (!file.open(QIODevice::ReadOnly)) {
            // The pictures stored so far stay.
            ShowError(QStringLiteral("无法读取图片文件“%1”：%2\n导入已停止。")
                          .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
            return false;
        }
        const QByteArray bytes = file.readAll();
        file.close();
        const QStringList update = {QStringLiteral(" update ") + CheckedName(pictureTable),
                                    QStringLiteral(" set Pic = ? "),
                                    QStringLiteral(" where id = ") + QString::number(id)};
        if (!ExecBlobWrite(SqlText(update), kDatabaseFile, bytes))
            return false; // shown by the write itself
        ++counter;
        setCounters(total, counter);
        QCoreApplication::processEvents();
    }
    ShowTip(QStringLiteral("成功导入图片数量:") + QString::number(counter));
    return true;
}
