#include "FuzzEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

// Every committed seed and every input that once made a fuzz target fail runs through its target again.
TEST(FuzzRegressions, SeedsAndFoundInputsRunCleanly)
{
    int inputs = 0;
    for (const auto& [name, entry] : FuzzEntries()) {
        for (const char* kind : {"corpus", "regressions"}) {
            const QString dir = QStringLiteral(QINGHE_SOURCE_DIR "/fuzz/%1/%2").arg(QLatin1String(kind), name);
            QDirIterator it(dir, QDir::Files);
            while (it.hasNext()) {
                QFile f(it.next());
                ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
                const QByteArray data = f.readAll();
                SCOPED_TRACE(f.fileName().toStdString());
                entry(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
                ++inputs;
            }
        }
        EXPECT_TRUE(QDir(QStringLiteral(QINGHE_SOURCE_DIR "/fuzz/corpus/") + name).exists())
            << "target " << name.toStdString() << " has no seed corpus";
    }
    EXPECT_GT(inputs, 0);
}
