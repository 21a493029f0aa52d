#include "TfrmScoreManage.h"

#include "BaseHelper.h"
#include "DriverHelper.h"
#include "ScoreChart.h"
#include "ScoreGrid.h"
#include "ScoreRecords.h"
#include "SqlText.h"
#include "SqliteHelper.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kColumnWidths[TScoreGridModel::kColumns] = {40, 60, 400, 100, 100, 100, 100, 180};

QPushButton* button(QWidget* owner, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), owner);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(120, 32);
    return b;
}

QDateEdit* dateEdit(QWidget* owner, const char* name, const char* accessibleName)
{
    auto* edit = new QDateEdit(owner);
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(QString::fromUtf8(accessibleName));
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    edit->setMinimumWidth(150);
    return edit;
}

QAction* menuItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

TfrmScoreManage::TfrmScoreManage(QWidget* owner) : TfrmBase(owner), FModel(new TScoreGridModel(this))
{
    setObjectName(QStringLiteral("frmScoreManage"));
    setWindowTitle(QStringLiteral("全真模拟成绩"));
    // A list window: it may be resized and maximised, unlike the small dialogs.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    lbl2 = addLabel("lbl2", QStringLiteral("考试科目："));
    cbbKm = new QComboBox(this);
    cbbKm->setObjectName(QStringLiteral("cbbKm"));
    cbbKm->setAccessibleName(QStringLiteral("考试科目"));
    cbbKm->setMinimumWidth(320);
    lbl2->setBuddy(cbbKm);
    chkCreateTime = new QCheckBox(QStringLiteral("考试时间："), this);
    chkCreateTime->setObjectName(QStringLiteral("chkCreateTime"));
    edtBeginDate = dateEdit(this, "edtBeginDate", "开始日期");
    lbl5 = addLabel("lbl5", QStringLiteral("至"));
    edtEndDate = dateEdit(this, "edtEndDate", "结束日期");
    btnExportCSV = button(this, "btnExportCSV", "导出到 CSV");
    btnExportHTML = button(this, "btnExportHTML", "导出到 HTML");

    auto* filters = new QHBoxLayout;
    filters->addWidget(lbl2);
    filters->addWidget(cbbKm);
    filters->addSpacing(24);
    filters->addWidget(chkCreateTime);
    filters->addWidget(edtBeginDate);
    filters->addWidget(lbl5);
    filters->addWidget(edtEndDate);
    filters->addStretch();

    lblTotalCaption = addLabel("lblTotalCaption", QStringLiteral("考试次数："));
    lblTotal = addLabel("lblTotal", QStringLiteral("0"));
    lbl4 = addLabel("lbl4", QStringLiteral("合格次数："));
    lblPass = addLabel("lblPass", QStringLiteral("0"));
    lbl6 = addLabel("lbl6", QStringLiteral("不合格次数："));
    lblFail = addLabel("lblFail", QStringLiteral("0"));
    lbl8 = addLabel("lbl8", QStringLiteral("合    格   率："));
    lblPassPercent = addLabel("lblPassPercent", QStringLiteral("0.00%"));
    auto* counts = new QHBoxLayout;
    for (auto [caption, value] : {std::pair{lblTotalCaption, lblTotal}, std::pair{lbl4, lblPass},
                                  std::pair{lbl6, lblFail}, std::pair{lbl8, lblPassPercent}}) {
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        // Room for the widest usual value, so the row does not jump at each reload.
        const QString widest = value == lblPassPercent ? QStringLiteral("100.00%") : QStringLiteral("00000");
        value->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(widest) + 4);
        caption->setBuddy(value);
        counts->addWidget(caption);
        counts->addWidget(value);
        counts->addSpacing(16);
    }
    counts->addStretch();
    counts->addWidget(btnExportCSV);
    counts->addWidget(btnExportHTML);

    sg1 = new QTableView(this);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->setAccessibleName(QStringLiteral("考试成绩列表"));
    sg1->setModel(FModel);
    sg1->setHorizontalHeader(new TCheckHeader(FModel, sg1));
    sg1->horizontalHeader()->setHighlightSections(false);
    sg1->horizontalHeader()->setStretchLastSection(true);
    sg1->verticalHeader()->hide();
    sg1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sg1->verticalHeader()->setDefaultSectionSize(30);
    sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg1->setWordWrap(false);
    QFont gridFont = font();
    gridFont.setPixelSize(15);
    sg1->setFont(gridFont);
    sg1->setContextMenuPolicy(Qt::CustomContextMenu);

    pmDelete = new QMenu(this);
    pmDelete->setObjectName(QStringLiteral("pmDelete"));
    QAction* mniSelectAll = menuItem(pmDelete, "mniSelectAll", "全选");
    QAction* mniSelectInvert = menuItem(pmDelete, "mniSelectInvert", "反选");
    pmDelete->addSeparator();
    QAction* mniDelete = menuItem(pmDelete, "mniDelete", "删除所选成绩");

    lblRecentAverage = addLabel("lblRecentAverage", QString());
    chtScores = new TScoreChart(this);
    auto* chartPanel = new QWidget(this);
    auto* chartLayout = new QVBoxLayout(chartPanel);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(lblRecentAverage);
    chartLayout->addWidget(chtScores, 1);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(sg1);
    splitter->addWidget(chartPanel);
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({300, 220});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(counts);
    layout->addWidget(splitter, 1);
    resize(1082, 655);

    FormCreate();

    // Connected only now, so that setting up the filters reloads nothing.
    for (auto* edit : {edtBeginDate, edtEndDate})
        ConnectGuarded(edit, &QDateEdit::dateChanged, this, [this] { cbbKmChange(); });
    ConnectGuarded(cbbKm, &QComboBox::currentIndexChanged, this, [this] { cbbKmChange(); });
    ConnectGuarded(chkCreateTime, &QCheckBox::clicked, this, [this] { chkCreateTimeClick(); });
    ConnectGuarded(mniSelectAll, &QAction::triggered, this, [this] { mniSelectAllClick(); });
    ConnectGuarded(mniSelectInvert, &QAction::triggered, this, [this] { mniSelectInvertClick(); });
    ConnectGuarded(mniDelete, &QAction::triggered, this, [this] { mniDeleteClick(); });
    ConnectGuarded(btnExportHTML, &QPushButton::clicked, this, [this] { btnExportHTMLClick(); });
    ConnectGuarded(btnExportCSV, &QPushButton::clicked, this, [this] { btnExportCSVClick(); });
    ConnectGuarded(sg1, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& at) { pmDelete->popup(sg1->viewport()->mapToGlobal(at)); });
    FModel->onCheckBoxChange = [this](int row) { Guarded([&] { sg1CheckBoxChange(row); }); };
}

QLabel* TfrmScoreManage::addLabel(const char* name, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    return label;
}

void TfrmScoreManage::FormCreate()
{
    for (int col = 0; col < TScoreGridModel::kColumns; ++col)
        sg1->setColumnWidth(col, kColumnWidths[col]);
    sg1->setColumnHidden(1, true);
    cbbKm->addItem(QStringLiteral("全部科目"));
    // The list keeps at least its first item when the catalogue cannot be read; the error is shown.
    Guarded([this] { cbbKm->addItems(LoadSubjectTitles()); });
    cbbKm->setCurrentIndex(0);
    edtBeginDate->setDate(QDate::currentDate());
    edtEndDate->setDate(QDate::currentDate());
    edtBeginDate->setEnabled(false);
    edtEndDate->setEnabled(false);
}

void TfrmScoreManage::ShowManager()
{
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TfrmScoreManage::Reload()
{
    TScoreFilter filter;
    if (cbbKm->currentIndex() > 0)
        filter.subject = cbbKm->currentText();
    filter.byDate = chkCreateTime->isChecked();
    filter.begin = edtBeginDate->date();
    filter.end = edtEndDate->date();
    std::vector<TScoreRecord> records = LoadScores(filter); // a failure ends here, the list unchanged

    const TScoreSummary summary = SummariseScores(records);
    lblTotal->setText(QString::number(summary.total));
    lblPass->setText(QString::number(summary.passed));
    lblFail->setText(QString::number(summary.failed));
    lblPassPercent->setText(summary.passPercent);

    const TRecentAverage recent = RecentAverage(records);
    if (recent.used == 0) {
        lblRecentAverage->setText(QStringLiteral("暂无考试成绩"));
    } else {
        const QString count = recent.used == 5 ? QStringLiteral("五") : QString::number(recent.used);
        lblRecentAverage->setText(
            QStringLiteral("最近%1次平均分：%2 分，%3")
                .arg(count, QString::number(recent.average, 'f', 1),
                     recent.average >= kPassScore ? QStringLiteral("已达到合格线 %1 分").arg(kPassScore)
                                                  : QStringLiteral("尚未达到合格线 %1 分").arg(kPassScore)));
    }
    chtScores->setRecords(records);
    FModel->setRecords(std::move(records));
}

void TfrmScoreManage::chkCreateTimeClick()
{
    const bool on = chkCreateTime->isChecked();
    edtBeginDate->setEnabled(on);
    edtEndDate->setEnabled(on);
    Reload();
}

void TfrmScoreManage::sg1CheckBoxChange(int row)
{
    if (row == 0)
        FModel->setAllRecordsChecked(FModel->isChecked(0));
}

void TfrmScoreManage::mniSelectAllClick()
{
    FModel->setAllRecordsChecked(true);
    FModel->setChecked(0, true);
}

void TfrmScoreManage::mniSelectInvertClick()
{
    const bool anyTicked = FModel->invertRecords();
    FModel->setChecked(0, !anyTicked);
}

void TfrmScoreManage::mniDeleteClick()
{
    if (!ShowConfirm(QStringLiteral("删除后无法恢复，是否继续删除？")))
        return;
    // The ids are taken first: events run between the deletes and may reload the list under the loop.
    std::vector<qint64> ids;
    for (int row = 1; row < FModel->gridRowCount(); ++row) {
        bool ok = false;
        const qint64 id = FModel->cell(1, row).toLongLong(&ok);
        if (FModel->isChecked(row) && ok)
            ids.push_back(id);
    }
    for (qint64 id : ids) {
        ExecDelete(SqlText(DeleteScoreStatement(id)), kDatabaseFile);
        QCoreApplication::processEvents();
    }
    Reload();
}

void TfrmScoreManage::btnExportHTMLClick()
{
    ExportScores(TExportKind::Html, FModel->records(), windowTitle(), btnExportHTML->text());
}

void TfrmScoreManage::btnExportCSVClick()
{
    ExportScores(TExportKind::Csv, FModel->records(), windowTitle(), btnExportCSV->text());
}
