#include "TfrmVoice.h"

#include "BaseHelper.h"
#include "Settings.h"
#include "SpeechVoice.h"
#include "TfrmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace {

const QString kChineseVoices = QStringLiteral("Language = 804");

const QString kNoEngineTip = QStringLiteral("1.您还没有安装语音库，暂时关闭朗读试题功能！\r\r"
                                            "2.安装语音库后，可在【系统设置】里重新开启功能！\r\r"
                                            "3.开启功能后，必须选择新安装的语音库才能正常使用哦！");

const QString kPreviewText = QStringLiteral("您好，欢迎使用青禾驾考。这是播音人试听。");

QLabel* label(QWidget* owner, const char* name, const char* caption)
{
    auto* l = new QLabel(QString::fromUtf8(caption), owner);
    l->setObjectName(QLatin1String(name));
    return l;
}

QSlider* trackBar(QWidget* owner, const char* name, int from, int to, int tickInterval)
{
    auto* t = new QSlider(Qt::Horizontal, owner);
    t->setObjectName(QLatin1String(name));
    t->setRange(from, to);
    t->setSingleStep(1);
    t->setPageStep(tickInterval);
    t->setTickPosition(QSlider::TicksBelow);
    t->setTickInterval(tickInterval);
    // A drag is one change, stored when the bar is let go: each store rewrites the settings file, and a
    // hundred rewrites in one drag would stall the window.
    t->setTracking(false);
    return t;
}

// The three marks under a track bar: its low end, its middle and its high end.
QHBoxLayout* marks(QWidget* owner, const char* name, const QStringList& texts)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int i = 0; i < 3; ++i) {
        auto* mark = new QLabel(texts[i], owner);
        mark->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i + 1));
        mark->setAlignment(alignments[i] | Qt::AlignTop);
        QFont f = mark->font();
        f.setPixelSize(13);
        mark->setFont(f);
        row->addWidget(mark, 1);
    }
    return row;
}

} // namespace

TfrmVoice::TfrmVoice(TfrmMain& main) : TfrmSettingsBase(&main, QStringLiteral("语音设置")), FMain(main)
{
    setObjectName(QStringLiteral("frmVoice"));
    chkReadTest = new QCheckBox(QStringLiteral("开启朗读试题功能"), this);
    chkReadTest->setObjectName(QStringLiteral("chkReadTest"));
    lbl14 = label(this, "lbl14", "播音人：");
    cbbVoice = new QComboBox(this);
    cbbVoice->setObjectName(QStringLiteral("cbbVoice"));
    cbbVoice->setAccessibleName(QStringLiteral("播音人"));
    btnPreview = new QPushButton(QStringLiteral("试听"), this);
    btnPreview->setObjectName(QStringLiteral("btnPreview"));
    btnPreview->setToolTip(QStringLiteral("用选定的播音人、音量和语速朗读一句话"));
    lbl15 = label(this, "lbl15", "音    量：");
    trckbrVolume = trackBar(this, "trckbrVolume", 0, 100, 10);
    trckbrVolume->setAccessibleName(QStringLiteral("音量"));
    lbl16 = label(this, "lbl16", "语    速：");
    trckbrRate = trackBar(this, "trckbrRate", -10, 10, 1);
    trckbrRate->setAccessibleName(QStringLiteral("语速"));
    lbl4 = label(this, "lbl4", "语音判题：");
    cbbSound = new QComboBox(this);
    cbbSound->setObjectName(QStringLiteral("cbbSound"));
    cbbSound->setAccessibleName(QStringLiteral("语音判题"));
    cbbSound->addItems(
        {QStringLiteral("童声"), QStringLiteral("国语"), QStringLiteral("粤语"), QStringLiteral("英语")});
    const QString soundHint = QStringLiteral("语音提示功能，提示“正确”或“错误”语音");
    cbbSound->setToolTip(soundHint);
    lbl4->setToolTip(soundHint);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(36, 24, 36, 24);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    grid->addWidget(chkReadTest, 0, 0, 1, 3);
    grid->setRowMinimumHeight(1, 6);
    grid->setRowStretch(1, 1);
    grid->addWidget(lbl14, 2, 0);
    grid->addWidget(cbbVoice, 2, 1);
    grid->addWidget(btnPreview, 2, 2);
    grid->addWidget(lbl15, 3, 0);
    grid->addWidget(trckbrVolume, 3, 1, 1, 2);
    grid->addLayout(marks(this, "lblVolumeMark", {QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("100")}), 4,
                    1, 1, 2);
    grid->addWidget(lbl16, 5, 0);
    grid->addWidget(trckbrRate, 5, 1, 1, 2);
    grid->addLayout(marks(this, "lblRateMark", {QStringLiteral("-10"), QStringLiteral("0"), QStringLiteral("10")}), 6,
                    1, 1, 2);
    grid->setRowMinimumHeight(7, 6);
    grid->setRowStretch(7, 1);
    grid->addWidget(lbl4, 8, 0);
    grid->addWidget(cbbSound, 8, 1);
    grid->setRowStretch(9, 1);
    setFixedSize(468, 319);

    ConnectGuarded(chkReadTest, &QCheckBox::clicked, this, [this] { chkReadTestClick(); });
    ConnectGuarded(cbbVoice, &QComboBox::activated, this, [this] { cbbVoiceChange(); });
    ConnectGuarded(btnPreview, &QPushButton::clicked, this, [this] { btnPreviewClick(); });
    // Filling the controls on showing blocks their signals, so these see the learner's moves only.
    ConnectGuarded(trckbrVolume, &QSlider::valueChanged, this, [this] { trckbrVolumeChange(); });
    ConnectGuarded(trckbrRate, &QSlider::valueChanged, this, [this] { trckbrRateChange(); });
    ConnectGuarded(cbbSound, &QComboBox::activated, this, [this] { cbbSoundChange(); });
}

void TfrmVoice::FormShow()
{
    const QSignalBlocker blockVoice(cbbVoice), blockVolume(trckbrVolume), blockRate(trckbrRate), blockSound(cbbSound),
        blockRead(chkReadTest);
    cbbVoice->clear();
    ISpeechVoice* voice = FMain.voice();
    if (voice && voice->IsAvailable()) {
        for (const TVoiceInfo& v : voice->GetVoices(kChineseVoices, QString()))
            cbbVoice->addItem(v.description);
    } else {
        chkReadTest->setChecked(false);
        chkReadTestClick();
        ShowTip(kNoEngineTip);
    }
    const TSettings& s = Settings();
    cbbSound->setCurrentIndex(s.Sound >= 0 && s.Sound < cbbSound->count() ? s.Sound : -1);
    chkReadTest->setChecked(s.IsOpenRead);
    trckbrVolume->setValue(s.Volume);
    trckbrRate->setValue(s.Rate);
    cbbVoice->setCurrentIndex(cbbVoice->findText(s.Voice, Qt::MatchExactly | Qt::MatchCaseSensitive));
    enableVoiceControls();
}

void TfrmVoice::chkReadTestClick()
{
    // Switching on applies nothing: the voice keeps the voice, volume and rate it had.
    StoreSetting(Settings().IsOpenRead, QStringLiteral("IsOpenRead"), chkReadTest->isChecked());
    enableVoiceControls();
    Confirm();
}

void TfrmVoice::cbbVoiceChange()
{
    const QString chosen = cbbVoice->currentText();
    if (ISpeechVoice* voice = FMain.voice()) {
        const QList<TVoiceInfo> found = voice->GetVoices(kChineseVoices, QStringLiteral("name=") + chosen);
        if (!found.isEmpty())
            voice->SetVoice(found.first());
    }
    // The practice window asks for "name=" + this value whenever it looks for the voice again.
    StoreSetting(Settings().Voice, QStringLiteral("Voice"), chosen);
    Confirm();
}

void TfrmVoice::trckbrVolumeChange()
{
    StoreSetting(Settings().Volume, QStringLiteral("Volume"), trckbrVolume->value());
    if (ISpeechVoice* voice = FMain.voice())
        voice->SetVolume(Settings().Volume);
    Confirm();
}

void TfrmVoice::trckbrRateChange()
{
    StoreSetting(Settings().Rate, QStringLiteral("Rate"), trckbrRate->value());
    if (ISpeechVoice* voice = FMain.voice())
        voice->SetRate(Settings().Rate);
    Confirm();
}

void TfrmVoice::cbbSoundChange()
{
    StoreSetting(Settings().Sound, QStringLiteral("Sound"), cbbSound->currentIndex());
    Confirm();
}

void TfrmVoice::btnPreviewClick()
{
    FMain.ReadTest(kPreviewText);
}

void TfrmVoice::ReadingSwitchedOff()
{
    const QSignalBlocker block(chkReadTest);
    chkReadTest->setChecked(false);
    enableVoiceControls();
}

void TfrmVoice::enableVoiceControls()
{
    const bool on = chkReadTest->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(cbbVoice), static_cast<QWidget*>(btnPreview),
                       static_cast<QWidget*>(trckbrVolume), static_cast<QWidget*>(trckbrRate)})
        w->setEnabled(on);
}
