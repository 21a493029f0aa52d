#include "EspeakVoice.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <cmath>

namespace {

QMutex gEngineLock; // espeak-ng keeps global state: one synthesis at a time
std::atomic<int> gSampleRate{0};
QByteArray* gTarget = nullptr;
std::atomic<quint64> gCancel{0};  // the serial of the newest request; older ones stop early
std::atomic<quint64> gCurrent{0}; // the serial being synthesised, 0 for a direct call
const std::atomic<bool>* gStop = nullptr;

int collect(short* samples, int count, espeak_EVENT*)
{
    // Returning 1 makes the engine abandon the text: a purge never waits for the sentence to be made.
    const quint64 current = gCurrent.load();
    if ((current != 0 && current != gCancel.load()) || (gStop && gStop->load()))
        return 1;
    if (samples && count > 0 && gTarget)
        gTarget->append(reinterpret_cast<const char*>(samples), count * int(sizeof(short)));
    return 0;
}

// Starts the engine once; false when it cannot (no data files).
bool ensureEngine()
{
    if (gSampleRate.load() > 0)
        return true;
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0)
        return false;
    espeak_SetSynthCallback(collect);
    gSampleRate = rate;
    return true;
}

// The engine's words per minute for a rate of -10 to 10: each step about 11 %, as the desktop voices do.
int wordsPerMinute(int rate)
{
    const double wpm = 175.0 * std::pow(3.0, qBound(-10, rate, 10) / 10.0);
    return qBound(80, int(std::lround(wpm)), 450);
}

// 1 for Mandarin, 2 for Cantonese, 0 for any other language.
int chineseKind(const espeak_VOICE* v)
{
    // languages: a list of (priority byte, name, '\0'), ended by a zero byte.
    for (const char* p = v->languages; p && *p; p += strlen(p + 1) + 2) {
        const QByteArray name(p + 1);
        if (name == "cmn" || name == "zh-cmn" || name.startsWith("cmn-"))
            return 1;
        if (name == "yue" || name == "zh-yue" || name.startsWith("yue-"))
            return 2;
    }
    return 0;
}

// The voice file's own name in lower case ("cmn-latn-pinyin"), which selects exactly this voice again: two
// Cantonese voices share the language name "yue".
QString voiceIdOf(const espeak_VOICE* v)
{
    const QString file = QString::fromLatin1(v->identifier ? v->identifier : v->name);
    return file.mid(file.lastIndexOf(QLatin1Char('/')) + 1).toLower();
}

// A name a Chinese learner can read; the engine's own names are English.
QString describe(const QString& id, int kind)
{
    if (id == QLatin1String("cmn-latn-pinyin"))
        return QStringLiteral("普通话");
    if (id == QLatin1String("cmn"))
        return QStringLiteral("普通话（字母读作英文）");
    if (id == QLatin1String("yue"))
        return QStringLiteral("粤语");
    if (id == QLatin1String("yue-latn-jyutping"))
        return QStringLiteral("粤语（字母读作粤拼）");
    return (kind == 1 ? QStringLiteral("普通话（%1）") : QStringLiteral("粤语（%1）")).arg(id);
}

// Synthesises on its own thread so the window never waits for it.
class Worker : public QObject
{
    Q_OBJECT
public:
    void run(quint64 serial, const QString& text, const QString& voiceId, int volume, int rate)
    {
        if (serial != gCancel.load())
            return;
        int sampleRate = 0;
        gCurrent.store(serial);
        const QByteArray pcm = SynthesizePcm(text, voiceId, volume, rate, &sampleRate);
        gCurrent.store(0);
        emit ready(serial, pcm, sampleRate);
    }
signals:
    void ready(quint64 serial, const QByteArray& pcm, int sampleRate);
};

} // namespace

QByteArray SynthesizePcm(const QString& text, const QString& voiceId, int volume, int rate, int* sampleRate,
                         const std::atomic<bool>* stop)
{
    QMutexLocker lock(&gEngineLock);
    gStop = stop;
    QByteArray pcm;
    if (!ensureEngine())
        return pcm;
    if (espeak_SetVoiceByName(voiceId.toUtf8().constData()) != EE_OK)
        return pcm;
    espeak_SetParameter(espeakRATE, wordsPerMinute(rate), 0);
    espeak_SetParameter(espeakVOLUME, qBound(0, volume, 100), 0);
    gTarget = &pcm;
    const QByteArray utf8 = text.toUtf8();
    espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    gTarget = nullptr;
    gStop = nullptr;
    if (sampleRate)
        *sampleRate = gSampleRate;
    return pcm;
}

TEspeakVoice::TEspeakVoice(QObject* parent) : QObject(parent), FThread(new QThread(this)), FSilentEnd(new QTimer(this))
{
    auto* worker = new Worker;
    worker->moveToThread(FThread);
    connect(FThread, &QThread::finished, worker, &QObject::deleteLater);
    connect(this, &TEspeakVoice::synthesize, worker, &Worker::run);
    connect(worker, &Worker::ready, this, &TEspeakVoice::play);
    FSilentEnd->setSingleShot(true);
    connect(FSilentEnd, &QTimer::timeout, this, &TEspeakVoice::finish);
    FThread->start();
}

TEspeakVoice::~TEspeakVoice()
{
    gCancel.store(++FSerial);
    stop();
    FThread->quit();
    FThread->wait();
}

QList<TVoiceInfo> TEspeakVoice::GetVoices(const QString& required, const QString& optional)
{
    struct Found
    {
        TVoiceInfo info;
        int rank;
    };
    QList<Found> found;
    {
        QMutexLocker lock(&gEngineLock);
        if (!ensureEngine())
            return {};
        const bool chineseOnly = required.simplified().remove(' ') == QLatin1String("Language=804");
        for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v && *v; ++v) {
            const int kind = chineseKind(*v);
            if (chineseOnly && kind == 0)
                continue;
            const QString id = voiceIdOf(*v);
            // Mandarin before Cantonese; within each, the voice that reads Latin letters the Chinese way first.
            const int rank = (kind == 2 ? 2 : kind == 1 ? 0 : 4) + (id.contains(QLatin1String("-latn-")) ? 0 : 1);
            found.append({{id, describe(id, kind)}, rank});
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.rank < b.rank; });
    QList<TVoiceInfo> voices;
    for (const Found& f : std::as_const(found))
        voices.append(f.info);
    // The preferred name goes before everything.
    const QString wanted = optional.startsWith(QLatin1String("name=")) ? optional.mid(5) : QString();
    if (!wanted.isEmpty())
        std::stable_partition(voices.begin(), voices.end(),
                              [&](const TVoiceInfo& v) { return v.description == wanted; });
    return voices;
}

bool TEspeakVoice::IsAvailable()
{
    QMutexLocker lock(&gEngineLock);
    return ensureEngine();
}

bool TEspeakVoice::SetVoice(const TVoiceInfo& voice)
{
    FVoiceId = voice.id;
    return true;
}

void TEspeakVoice::SetVolume(int volume)
{
    FVolume = qBound(0, volume, 100); // applied in synthesis only: a second scale on the sink would square it
}

void TEspeakVoice::SetRate(int rate)
{
    FRate = qBound(-10, rate, 10);
}

bool TEspeakVoice::Speak(const QString& text, int flags)
{
    // The purge comes first and takes no lock: a sentence being made stops at its next chunk.
    if (flags & SVSFPurgeBeforeSpeak) {
        gCancel.store(++FSerial);
        stop();
    }
    if (gSampleRate.load() <= 0) {
        QMutexLocker lock(&gEngineLock); // only until the engine has started once
        if (!ensureEngine())
            return false;
    }
    if (text.trimmed().isEmpty())
        return true;
    FBusy = true;
    const quint64 serial = ++FSerial;
    gCancel.store(serial);
    emit synthesize(serial, text, FVoiceId, FVolume, FRate);
    if (!(flags & SVSFlagsAsync))
        WaitUntilDone(60000);
    return true;
}

void TEspeakVoice::play(quint64 serial, const QByteArray& pcm, int sampleRate)
{
    if (serial != FSerial)
        return; // purged while it was being made
    stop();
    FBusy = true;
    if (pcm.isEmpty() || sampleRate <= 0) {
        finish();
        return;
    }
    const int durationMs = int(qint64(pcm.size()) * 1000 / (qint64(sampleRate) * 2));
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isNull() || !device.isFormatSupported(format)) {
        FSilentEnd->start(durationMs); // no sound device: end when the speech would have ended
        return;
    }
    FBuffer = new QBuffer(this);
    FBuffer->setData(pcm);
    FBuffer->open(QIODevice::ReadOnly);
    FSink = new QAudioSink(device, format, this);
    connect(FSink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::IdleState || (state == QAudio::StoppedState && FSink && FSink->error() != QAudio::NoError))
            finish();
    });
    FSink->start(FBuffer);
    // A device that never reports the end must not hold the listen mode forever.
    FSilentEnd->start(durationMs + 1500);
}

void TEspeakVoice::stop()
{
    FSilentEnd->stop();
    if (FSink) {
        FSink->disconnect(this);
        FSink->stop();
        FSink->deleteLater();
        FSink = nullptr;
    }
    if (FBuffer) {
        FBuffer->deleteLater();
        FBuffer = nullptr;
    }
    FBusy = false;
}

void TEspeakVoice::finish()
{
    stop();
    emit done();
}

bool TEspeakVoice::WaitUntilDone(int ms)
{
    if (IsDone())
        return true;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    connect(this, &TEspeakVoice::done, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return IsDone();
}

bool TEspeakVoice::IsDone() const
{
    return !FBusy;
}

#include "EspeakVoice.moc"
