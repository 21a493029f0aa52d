#include "TfrmTestUpgrade.h"

#include "Banks.h"
#include "BaseHelper.h"
#include "Dialogs.h"
#include "DriverHelper.h"
#include "PageAnalysis.h"
#include "SqlText.h"
#include "SqliteHelper.h"
#include "TStringGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Shows row 0 of the grid as the fixed heading and lets the operator edit the cells below it.
class TWorkGridView : public QIdentityProxyModel
{
public:
    TWorkGridView(TStringGrid* grid) : QIdentityProxyModel(grid), FGrid(grid) { setSourceModel(grid->gridModel()); }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return FGrid->Cells(section, 0);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return QIdentityProxyModel::flags(index) | Qt::ItemIsEditable;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        FGrid->setCells(index.column(), index.row(), value.toString());
        return true;
    }

private:
    TStringGrid* FGrid;
};

QPushButton* button(QWidget* owner, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), owner);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLineEdit* edit(QWidget* owner, const char* name, const QString& text, int width)
{
    auto* e = new QLineEdit(text, owner);
    e->setObjectName(QLatin1String(name));
    e->setAccessibleName(QLatin1String(name));
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

QLabel* label(QWidget* owner, const char* name, const char* caption)
{
    auto* l = new QLabel(QString::fromUtf8(caption), owner);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A range field as a whole number; anything else stops the save with a message.
std::optional<int> rangeValue(const QLineEdit* field)
{
    bool ok = false;
    const int value = field->text().trimmed().toInt(&ok);
    if (ok)
        return value;
    ShowError(QStringLiteral("“%1”不是有效的整数，请在序号范围中填写行号。").arg(field->text()));
    return std::nullopt;
}

// The folder fields' starting text: the drive-E folders of the original layout, under the home folder here.
QString homeFolder(const char* name)
{
    return QDir::toNativeSeparators(QDir::homePath() + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

TfrmTestUpgrade::TfrmTestUpgrade(QWidget* owner) : TfrmAuthoringBase(owner)
{
    setObjectName(QStringLiteral("frmTestUpgrade"));
    setWindowTitle(QStringLiteral("增量升级试题（导入时数据库不能加密）"));

    sPageControl1 = new QTabWidget(this);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    auto chapterTab = [this](const char* name, const char* caption, QComboBox*& chapters, QLineEdit*& begin,
                             QLineEdit*& end, const char* saveName, const char* saveCaption, auto handler) {
        auto* tab = new QWidget(sPageControl1);
        tab->setObjectName(QLatin1String(name));
        auto* row = new QHBoxLayout(tab);
        const QString suffix = QLatin1String(saveName).right(3); // Km1 or Km4
        chapters = new QComboBox(tab);
        chapters->setObjectName(QStringLiteral("cb") + suffix);
        chapters->setAccessibleName(QStringLiteral("保存章节"));
        chapters->setMinimumWidth(260);
        begin = edit(tab, ("edtBegin" + suffix.toStdString()).c_str(), QString(), 80);
        end = edit(tab, ("edtEnd" + suffix.toStdString()).c_str(), QString(), 80);
        QPushButton* save = button(tab, saveName, saveCaption);
        ConnectGuarded(save, &QPushButton::clicked, this, handler);
        row->addWidget(label(tab, "sLabel2", "保存章节："));
        row->addWidget(chapters);
        row->addSpacing(16);
        row->addWidget(label(tab, "sLabel5", "序号范围："));
        row->addWidget(begin);
        row->addWidget(label(tab, "sLabel6", "至"));
        row->addWidget(end);
        row->addSpacing(16);
        row->addWidget(save);
        row->addStretch();
        sPageControl1->addTab(tab, QString::fromUtf8(caption));
    };
    chapterTab("shtKm1", "科目一试题", cbKm1, edtBeginKm1, edtEndKm1, "btnSaveKm1", "保存科目一",
               [this] { btnSaveKm1Click(); });
    chapterTab("shtK4", "科目四试题", cbKm4, edtBeginKm4, edtEndKm4, "btnSaveKm4", "保存科目四",
               [this] { btnSaveKm4Click(); });

    auto* picTab = new QWidget(sPageControl1);
    picTab->setObjectName(QStringLiteral("shtImportPic"));
    auto* picRow = new QHBoxLayout(picTab);
    edtPicKm1 = edit(picTab, "edtPicKm1", homeFolder("tb_km1_pic"), 0);
    edtPicKm4 = edit(picTab, "edtPicKm4", homeFolder("tb_km4_pic"), 0);
    QPushButton* picKm1 = button(picTab, "btnInportPicKm1", "导入科目一图片");
    QPushButton* picKm4 = button(picTab, "btnInportPicKm4", "导入科目四图片");
    ConnectGuarded(picKm1, &QPushButton::clicked, this, [this] { btnInportPicKm1Click(); });
    ConnectGuarded(picKm4, &QPushButton::clicked, this, [this] { btnInportPicKm4Click(); });
    picRow->addWidget(label(picTab, "lbl1", "科目一图片:"));
    picRow->addWidget(edtPicKm1, 1);
    picRow->addWidget(picKm1);
    picRow->addSpacing(16);
    picRow->addWidget(label(picTab, "lbl2", "科目四图片:"));
    picRow->addWidget(edtPicKm4, 1);
    picRow->addWidget(picKm4);
    sPageControl1->addTab(picTab, QStringLiteral("增量导入图片"));

    // Progress display and the two page commands, over the right end of the tab strip.
    auto* corner = new QWidget(sPageControl1);
    auto* cornerRow = new QHBoxLayout(corner);
    cornerRow->setContentsMargins(0, 0, 4, 2);
    btnMsg = button(corner, "btnMsg", "0");
    btnMsg->setMinimumWidth(120);
    QPushButton* clear = button(corner, "sButton2", "清空mem和sg");
    QPushButton* analysis = button(corner, "btnAnalysis", "分析HTML(jsyks)");
    ConnectGuarded(clear, &QPushButton::clicked, this, [this] { sButton2Click(); });
    ConnectGuarded(analysis, &QPushButton::clicked, this, [this] { btnAnalysisClick(); });
    cornerRow->addWidget(btnMsg);
    cornerRow->addWidget(clear);
    cornerRow->addWidget(analysis);
    sPageControl1->setCornerWidget(corner, Qt::TopRightCorner);
    sPageControl1->setFixedHeight(96);

    memHtml = new QPlainTextEdit(this);
    memHtml->setObjectName(QStringLiteral("memHtml"));
    memHtml->setAccessibleName(QStringLiteral("页面源码"));
    memHtml->setFixedHeight(78);
    memView = new QPlainTextEdit(this);
    memView->setObjectName(QStringLiteral("memView"));
    memView->setAccessibleName(QStringLiteral("当前行"));

    sg = new TStringGrid(this, ucCount, 2);
    sg->setObjectName(QStringLiteral("sg"));
    sg->setAccessibleName(QStringLiteral("试题表格"));
    auto* view = new TWorkGridView(sg);
    sg->setModel(view);
    sg->horizontalHeader()->show();
    sg->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sg->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sg->verticalHeader()->setDefaultSectionSize(24);
    sg->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
    sg->setStyleSheet(QStringLiteral("QTableView#sg { background: #008080; color: white; gridline-color: #9ccfcf;"
                                     " selection-background-color: #004f4f; }"));
    sg->setFixedHeight(222);
    // Row 0 holds the headings, shown in the header; hiding it again after every reset of the model.
    auto hideHeadingRow = [this] { sg->setRowHidden(0, true); };
    connect(view, &QAbstractItemModel::modelReset, this, hideHeadingRow);
    connect(view, &QAbstractItemModel::rowsInserted, this, hideHeadingRow);
    ConnectGuarded(sg, &QAbstractItemView::clicked, this, [this] { sgClick(); });

    popGo = new QMenu(this);
    popGo->setObjectName(QStringLiteral("popGo"));
    auto menuItem = [this](const char* name, const char* caption, auto handler) {
        QAction* a = popGo->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        ConnectGuarded(a, &QAction::triggered, this, handler);
    };
    menuItem("menuNLine", "转到第 n 行", [this] { menuNLineClick(); });
    menuItem("menuFirstLine", "转到第一行", [this] { menuFirstLineClick(); });
    menuItem("menuLastLine", "转到最后一行", [this] { menuLastLineClick(); });
    sg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sg, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popGo->popup(sg->viewport()->mapToGlobal(at)); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sPageControl1);
    layout->addWidget(memHtml);
    layout->addWidget(memView, 1);
    layout->addWidget(sg);

    Guarded([this] { FormCreate(); });
}

void TfrmTestUpgrade::FormCreate()
{
    const QStringList& headings = UpgradeHeadings();
    for (int c = 0; c < ucCount; ++c) {
        sg->setCells(c, 0, headings[c]);
        sg->setColumnWidth(c, UpgradeColumnWidth(c));
    }
    sg->setRowHidden(0, true);
    // Each list on its own: a failing query is reported and leaves that list empty.
    auto fill = [](QComboBox* list, const char* view) {
        Guarded([&] {
            auto rows = QueryTable(
                SqlText({QStringLiteral(" select Title "), QStringLiteral(" from ") + CheckedName(QLatin1String(view)),
                         QStringLiteral(" order by id asc ")}),
                kDatabaseFile);
            for (; !rows->eof(); rows->next())
                list->addItem(rows->fieldAsString(QStringLiteral("Title")));
        });
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    };
    fill(cbKm1, "vb_km1_chapter_all");
    fill(cbKm4, "vb_km4_chapter_all");
}

void TfrmTestUpgrade::btnAnalysisClick()
{
    TRunGuard run(FRunning);
    if (!run.entered())
        return;
    const QString text = memHtml->toPlainText();
    const int found = AnalysePage(*sg, text, PageMarkersFromSettings(), [this](int row) {
        btnMsg->setText(QString::number(row));
        QCoreApplication::processEvents();
    });
    if (found == 0)
        ShowTip(QStringLiteral("粘贴的内容中没有找到试题，请粘贴试题页面的源代码。"));
}

void TfrmTestUpgrade::sButton2Click()
{
    memHtml->clear();
    memView->clear();
    TStringGrid::BulkUpdate bulk(*sg);
    for (int row = 1; row < sg->RowCount(); ++row)
        for (int c = 0; c < ucCount; ++c)
            sg->setCells(c, row, QString());
}

void TfrmTestUpgrade::sgClick()
{
    const int row = sg->currentIndex().row();
    memView->clear();
    if (row >= 1)
        memView->setPlainText(RowViewLines(*sg, row).join(QLatin1Char('\n')));
}

void TfrmTestUpgrade::selectRow(int row)
{
    if (row < 1 || row >= sg->RowCount())
        return;
    const int column = qMax(0, sg->currentIndex().column());
    sg->setCurrentIndex(sg->model()->index(row, column));
    sg->scrollTo(sg->currentIndex());
}

void TfrmTestUpgrade::menuNLineClick()
{
    const QString answer =
        InputBox(QStringLiteral("前往第 n 条记录"), QStringLiteral("输入 1-%1 范围的数字：").arg(sg->RowCount() - 1),
                 QStringLiteral("1"));
    bool ok = false;
    const int row = answer.trimmed().toInt(&ok);
    if (ok && row != 0)
        selectRow(row); // anything else is ignored without a message
}

void TfrmTestUpgrade::menuFirstLineClick()
{
    selectRow(1);
}

void TfrmTestUpgrade::menuLastLineClick()
{
    selectRow(sg->RowCount() - 1);
}

void TfrmTestUpgrade::btnSaveKm1Click()
{
    saveRows(1, cbKm1, edtBeginKm1, edtEndKm1);
}

void TfrmTestUpgrade::btnSaveKm4Click()
{
    saveRows(4, cbKm4, edtBeginKm4, edtEndKm4);
}

void TfrmTestUpgrade::saveRows(int subject, QComboBox* chapters, QLineEdit* begin, QLineEdit* end)
{
    TRunGuard run(FRunning);
    if (!run.entered())
        return;
    const std::optional<TChapterTarget> target = ChapterTarget(subject, chapters->currentIndex() + 1);
    if (!target) {
        ShowError(QStringLiteral("请先选择要保存到的章节。"));
        return;
    }
    FTableName = target->table;
    const std::optional<int> from = rangeValue(begin);
    if (!from)
        return;
    const std::optional<int> to = rangeValue(end);
    if (!to)
        return;
    if (*to < *from) {
        btnMsg->setText(QStringLiteral("保存结束: ") + QString::number(-1));
        return;
    }
    // Rows outside the grid would only add empty questions to the bank.
    const int last = sg->RowCount() - 1;
    if (*from < 1 || *to > last) {
        ShowError(QStringLiteral("序号范围应在 1 至 %1 之间。").arg(last));
        return;
    }
    for (int row = *from; row <= *to; ++row) {
        ExecInsert(SqlText(UpgradeInsertLines(*target, *sg, row)), kDatabaseFile); // a failure is shown, we go on
        btnMsg->setText(QStringLiteral("保存: ") + QString::number(row));
        QCoreApplication::processEvents();
    }
}

void TfrmTestUpgrade::btnInportPicKm1Click()
{
    storePictures(edtPicKm1, QStringLiteral("tb_km1_pic"));
}

void TfrmTestUpgrade::btnInportPicKm4Click()
{
    storePictures(edtPicKm4, QStringLiteral("tb_km4_pic"));
}

void TfrmTestUpgrade::storePictures(QLineEdit* folderField, const QString& table)
{
    TRunGuard run(FRunning);
    if (!run.entered())
        return;
    btnMsg->setText(QStringLiteral("保存中..."));
    const QDir folder(QDir::fromNativeSeparators(folderField->text().trimmed()));
    if (folderField->text().trimmed().isEmpty() || !folder.exists()) {
        ShowError(QStringLiteral("图片文件夹“%1”不存在。").arg(folderField->text()));
        return;
    }
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        QFile file(entry.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            // What was stored before stays; the progress keeps showing the run as unfinished.
            ShowError(QStringLiteral("无法读取图片文件“%1”：%2")
                          .arg(QDir::toNativeSeparators(entry.absoluteFilePath()), file.errorString()));
            return;
        }
        const QByteArray bytes = file.readAll();
        file.close();
        if (!ExecBlobWrite(SqlText(PictureInsertLines(table, entry.fileName())), kDatabaseFile, bytes))
            return; // the failure has been shown
        QCoreApplication::processEvents();
    }
    btnMsg->setText(QStringLiteral("保存结束！"));
}
