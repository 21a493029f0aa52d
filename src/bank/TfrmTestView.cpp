#include "TfrmTestView.h"

#include "BaseHelper.h"
#include "Chrome.h"
#include "DriverHelper.h"
#include "SearchStatements.h"
#include "SqlText.h"
#include "SqliteHelper.h"
#include "TestPictureBox.h"
#include "TfrmTestSearch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

TfrmTestView::TfrmTestView(TfrmTestSearch& search) : TMaintenanceWindow(&search), FSearch(search)
{
    setObjectName(QStringLiteral("frmTestView"));
    setWindowTitle(QStringLiteral("查看试题"));
    setFont(TahomaFont(14));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* spnl1 = new QWidget(this);
    spnl1->setObjectName(QStringLiteral("spnl1"));
    spnl1->setFixedHeight(41);
    auto* top = new QHBoxLayout(spnl1);
    top->setContentsMargins(8, 4, 8, 4);
    lblMsg = new QLabel(QStringLiteral("提示:"), spnl1);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setFont(TahomaFont(16));
    btnPrev = new QPushButton(QStringLiteral("上一题"), spnl1);
    btnPrev->setObjectName(QStringLiteral("btnPrev"));
    btnNext = new QPushButton(QStringLiteral("下一题"), spnl1);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    top->addWidget(lblMsg, 1);
    top->addWidget(btnPrev);
    top->addWidget(btnNext);
    layout->addWidget(spnl1);

    sScrollBox1 = new QScrollArea(this);
    sScrollBox1->setObjectName(QStringLiteral("sScrollBox1"));
    sScrollBox1->setWidgetResizable(true);
    sScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("sScrollBoxContent"));
    content->setAutoFillBackground(true);
    content->setBackgroundRole(QPalette::Base);
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(10, 8, 10, 8);
    lblTest = new QLabel(content);
    lblTest->setObjectName(QStringLiteral("lblTest"));
    lblTest->setWordWrap(true);
    lblTest->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTest->setTextFormat(Qt::PlainText);
    lblTest->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblTest->setFont(TahomaFont(19));
    PinTextColour(lblTest, Qt::black); // on the white scroll box in every skin
    inner->addWidget(lblTest, 1);
    // The picture stands at the bottom right, below the text rather than over it.
    imgTest = new TTestPictureBox(content, true);
    imgTest->setObjectName(QStringLiteral("imgTest"));
    imgTest->setToolTip(QStringLiteral("点击看大图"));
    imgTest->setFixedSize(200, 130);
    inner->addWidget(imgTest, 0, Qt::AlignRight | Qt::AlignBottom);
    sScrollBox1->setWidget(content);
    layout->addWidget(sScrollBox1, 1);

    ConnectGuarded(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
    ConnectGuarded(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    ConnectGuarded(imgTest, &TTestPictureBox::clicked, this, [this] { imgTestClick(); });
    resize(884, 562);
}

void TfrmTestView::ShowTestView(const QString& aTestID, const QString& aTableName)
{
    lblMsg->setText(QStringLiteral("提示: "));
    bool ok = false;
    const int id = aTestID.trimmed().toInt(&ok);
    if (!ok)
        return;
    const TCurrentBank& bank = CurrentBank();
    auto row = QueryTable(SqlText(ViewStatement(aTableName, bank.chapterView, id)), kDatabaseFile);
    if (row->eof())
        return; // the window keeps what it showed
    const auto field = [&row](const char* name) { return row->fieldAsString(QLatin1String(name)); };
    lblTest->setText(TestViewText({field("Title"), field("Question"), field("Answer"), field("OptionA"),
                                   field("OptionB"), field("OptionC"), field("OptionD"), field("Analysis")}));
    sScrollBox1->verticalScrollBar()->setValue(0);
    sScrollBox1->horizontalScrollBar()->setValue(0);
    const QString picName = field("PicName");
    const QString lower = picName.toLower();
    const auto kind = lower.contains(QLatin1String("jpg"))   ? TTestPictureBox::Kind::Jpeg
                      : lower.contains(QLatin1String("gif")) ? TTestPictureBox::Kind::Gif
                                                             : TTestPictureBox::Kind::None;
    imgTest->setVisible(kind != TTestPictureBox::Kind::None);
    const QString problem = imgTest->loadPicture(bank.picFolder + picName, kind);
    if (!problem.isEmpty())
        ShowError(problem); // the text is already in place
}

void TfrmTestView::btnPrevClick()
{
    if (fCurrentRow <= 1) {
        lblMsg->setText(QStringLiteral("提示:  已经是第一题"));
        return;
    }
    lblMsg->setText(QStringLiteral("提示: "));
    --fCurrentRow;
    FSearch.sgSelectRow(fCurrentRow);
    FSearch.sgDblClick();
}

void TfrmTestView::btnNextClick()
{
    if (fCurrentRow >= fTestCount) {
        lblMsg->setText(QStringLiteral("提示:  已经是最后一题"));
        return;
    }
    lblMsg->setText(QStringLiteral("提示: "));
    ++fCurrentRow;
    FSearch.sgSelectRow(fCurrentRow);
    FSearch.sgDblClick();
}

void TfrmTestView::imgTestClick()
{
    imgTest->showBigPicture(0, 30);
}
