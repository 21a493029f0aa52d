#pragma once
// The reading voice the practice window speaks through. The real one is built on espeak-ng; tests use a fake.

#include <QList>
#include <QString>

struct TVoiceInfo
{
    QString id;          // the engine's name for the voice
    QString description; // what the voice dialog lists and the Voice setting stores
};

class ISpeechVoice
{
public:
    static constexpr int SVSFlagsAsync = 1;
    static constexpr int SVSFPurgeBeforeSpeak = 2;

    virtual ~ISpeechVoice() = default;
    // Whether a speech engine is there at all; without one the voice dialog switches reading off.
    virtual bool IsAvailable() { return true; }
    // Installed voices matching the required attributes ("Language = 804": the Chinese voices, Mandarin
    // before Cantonese), best first; the optional ones ("name=<description>") put the preferred voice first.
    virtual QList<TVoiceInfo> GetVoices(const QString& required, const QString& optional) = 0;
    virtual bool SetVoice(const TVoiceInfo& voice) = 0;
    virtual void SetVolume(int volume) = 0; // 0 to 100
    virtual void SetRate(int rate) = 0;     // -10 to 10
    // Speaks with the given flags; empty text with the purge flag silences at once. False when it cannot.
    virtual bool Speak(const QString& text, int flags) = 0;
    // Waits at most ms for the current speech to end; true when it has.
    virtual bool WaitUntilDone(int ms) = 0;
    // The running state: true when nothing is being spoken.
    virtual bool IsDone() const = 0;
};
