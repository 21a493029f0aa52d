#pragma once
// The reading voice on espeak-ng: text is synthesised into memory on a worker thread and played through
// Qt Multimedia. Without a sound device speech still "finishes" after the time it would have taken.

#include "SpeechVoice.h"

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <memory>

class QAudioSink;
class QBuffer;
class QThread;
class QTimer;

// Mono 16-bit PCM of the text in the named espeak-ng voice, and its sample rate; empty when the engine
// cannot speak. Runs synchronously; setting *stop from another thread cuts it short.
QByteArray SynthesizePcm(const QString& text, const QString& voiceId, int volume, int rate, int* sampleRate,
                         const std::atomic<bool>* stop = nullptr);

class TEspeakVoice : public QObject, public ISpeechVoice
{
    Q_OBJECT
public:
    explicit TEspeakVoice(QObject* parent = nullptr);
    ~TEspeakVoice() override;

    bool IsAvailable() override;
    QList<TVoiceInfo> GetVoices(const QString& required, const QString& optional) override;
    bool SetVoice(const TVoiceInfo& voice) override;
    void SetVolume(int volume) override;
    void SetRate(int rate) override;
    bool Speak(const QString& text, int flags) override;
    bool WaitUntilDone(int ms) override;
    bool IsDone() const override;

signals:
    void done();
    void synthesize(quint64 serial, const QString& text, const QString& voiceId, int volume, int rate);

private:
    void play(quint64 serial, const QByteArray& pcm, int sampleRate);
    void stop();
    void finish();

    QString FVoiceId = QStringLiteral("cmn-latn-pinyin");
    int FVolume = 100;
    int FRate = 0;
    quint64 FSerial = 0;
    bool FBusy = false;
    QThread* FThread;
    QAudioSink* FSink = nullptr;
    QBuffer* FBuffer = nullptr;
    QTimer* FSilentEnd;
};
