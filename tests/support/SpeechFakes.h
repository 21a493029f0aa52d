#pragma once
// The practice window's voice and answer sounds for tests: they record what they are told and make no
// sound. Header only, for tests that link the practice library.

#include "AnswerFeedback.h"
#include "SpeechVoice.h"

#include <QStringList>

#include <algorithm>

class FakeVoice : public ISpeechVoice
{
public:
    QList<TVoiceInfo> voices = {{"cmn-latn-pinyin", "普通话"}, {"cmn", "普通话（字母读作英文）"}, {"yue", "粤语"}};
    bool available = true; // false: no speech engine at all
    bool fail = false;     // speaking fails
    bool done = true;
    QStringList spoken;
    int purges = 0;
    QString chosen;
    int volume = -1;
    int rate = -99;
    QString optionalAsked;

    bool IsAvailable() override { return available; }
    QList<TVoiceInfo> GetVoices(const QString&, const QString& optional) override
    {
        optionalAsked = optional;
        if (!available)
            return {};
        QList<TVoiceInfo> found = voices;
        // As the real voice does: the preferred name first.
        const QString wanted = optional.mid(5);
        std::stable_partition(found.begin(), found.end(), [&](const TVoiceInfo& v) { return v.description == wanted; });
        return found;
    }
    bool SetVoice(const TVoiceInfo& v) override
    {
        chosen = v.id;
        return true;
    }
    void SetVolume(int v) override { volume = v; }
    void SetRate(int r) override { rate = r; }
    bool Speak(const QString& text, int flags) override
    {
        if (fail || !available)
            return false;
        if (flags & SVSFPurgeBeforeSpeak)
            ++purges;
        if (!text.isEmpty()) {
            spoken << text;
            done = false;
        }
        return true;
    }
    bool WaitUntilDone(int) override { return done; }
    bool IsDone() const override { return done; }
};

class RecordingSound : public IAnswerSoundPlayer
{
public:
    void Play(const QString& clip) override { clips << clip; }
    QStringList clips;
};
