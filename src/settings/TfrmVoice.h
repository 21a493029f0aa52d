#pragma once
// The voice settings window: reading aloud on or off, the speaking voice, its volume and rate, and the set
// of recorded sounds that acknowledge an answer. Every change reaches the practice window's voice at once.

#include "TfrmSettingsBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class TfrmMain;

class TfrmVoice : public TfrmSettingsBase
{
    Q_OBJECT
public:
    explicit TfrmVoice(TfrmMain& main);

    void FormShow() override;
    void chkReadTestClick();
    void cbbVoiceChange();
    void trckbrVolumeChange();
    void trckbrRateChange();
    void cbbSoundChange();
    // Speaks a short sentence with the chosen voice, volume and rate.
    void btnPreviewClick();
    // The practice window gave up reading aloud (its voice failed): the controls follow.
    void ReadingSwitchedOff();

private:
    void enableVoiceControls();

    TfrmMain& FMain;
    QCheckBox* chkReadTest;
    QLabel* lbl14;
    QComboBox* cbbVoice;
    QPushButton* btnPreview;
    QLabel* lbl15;
    QSlider* trckbrVolume;
    QLabel* lbl16;
    QSlider* trckbrRate;
    QLabel* lbl4;
    QComboBox* cbbSound;
};
