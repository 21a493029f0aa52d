#include "DataFolder.h"

#include "BaseHelper.h"
#include "SqliteHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

const QLatin1String kEngineFile("vossa.dll");

bool writable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// The installed program sits in <prefix>/lib/qinghe/; the rest is found from there, so an unpacked
// package works wherever it is unpacked.
QString installedPath(const QString& programDir, const QString& relative)
{
    const QString dir = QDir::cleanPath(programDir);
    if (!dir.endsWith(QLatin1String("/lib/qinghe")))
        return QString();
    return QDir::cleanPath(dir + QStringLiteral("/../../") + relative);
}

// Copies the folder's entries into an existing folder; returns the entry that failed, empty when done.
QString copyTree(const QString& from, const QString& to)
{
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        const QString dest = to + QLatin1Char('/') + e.fileName();
        if (e.isSymLink()) {
            if (!QFile::link(e.absoluteFilePath(), dest))
                return e.absoluteFilePath();
        } else if (e.isDir()) {
            if (!QDir().mkdir(dest))
                return e.absoluteFilePath();
            const QString failed = copyTree(e.absoluteFilePath(), dest);
            if (!failed.isEmpty())
                return failed;
        } else {
            if (!QFile::copy(e.absoluteFilePath(), dest))
                return e.absoluteFilePath();
            // Shipped files are read-only for the learner; their copies hold the learner's progress.
            QFile::setPermissions(dest, QFile::permissions(dest) | QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    return QString();
}

// The engine is no learner data: a data folder without it gets the shipped one back.
void restoreEngine(const QString& source, const QString& target)
{
    const QString engine = target + QLatin1Char('/') + kEngineFile;
    const QFileInfo present(engine);
    if (present.exists() || present.isSymLink())
        return;
    const QFileInfo shipped(source + QLatin1Char('/') + kEngineFile);
    if (shipped.isSymLink())
        QFile::link(shipped.absoluteFilePath(), engine);
    else if (shipped.exists())
        QFile::copy(shipped.absoluteFilePath(), engine);
}

} // namespace

QString ShippedDataFolder(const QString& programDir)
{
    const QString shipped = installedPath(programDir, QStringLiteral("share/qinghe/Data"));
    return !shipped.isEmpty() && QFileInfo(shipped).isDir() ? shipped : QString();
}

QString InstalledLauncher(const QString& programDir)
{
    const QString launcher = installedPath(programDir, QStringLiteral("bin/qinghe"));
    return !launcher.isEmpty() && QFileInfo(launcher).isExecutable() ? launcher : QString();
}

QString ChooseDataHome(const QString& programDir, const QString& userDataHome)
{
    const QString home = QDir(userDataHome).absoluteFilePath(QStringLiteral("qinghe")) + QLatin1Char('/');
    const QString beside = programDir + QStringLiteral("/Data");
    if (QFileInfo(beside).isDir())
        return writable(beside) ? QString() : home;
    // An installed program keeps no data beside itself, even where it could write (root).
    if (!ShippedDataFolder(programDir).isEmpty())
        return home;
    return writable(programDir) ? QString() : home;
}

QString SeedDataFolder(const QString& source, const QString& dataHome)
{
    const QString target = dataHome + QStringLiteral("Data");
    if (QFileInfo(target).isDir()) {
        restoreEngine(source, target);
        return QString();
    }
    if (source.isEmpty() || !QFileInfo(source).isDir())
        return QStringLiteral("找不到随程序安装的数据文件夹，无法建立 %1。").arg(target);
    const QString cannot = QStringLiteral("无法建立数据文件夹 %1").arg(target);
    if (!QDir().mkpath(dataHome))
        return cannot + QStringLiteral("。");
    // Staged beside the target, on the same file system, so that the move into place is one step.
    QTemporaryDir staging(dataHome + QStringLiteral("Data.new-XXXXXX"));
    if (!staging.isValid())
        return cannot + QStringLiteral("：") + staging.errorString();
    const QString failed = copyTree(source, staging.path());
    if (!failed.isEmpty())
        return cannot + QStringLiteral("：无法复制 %1。").arg(failed);
    if (!QDir().rename(staging.path(), target) && !QFileInfo(target).isDir()) // another start may have won
        return cannot + QStringLiteral("。");
    return QString();
}

QString PrepareDataHome()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString home =
        ChooseDataHome(programDir, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (home.isEmpty())
        return QString();
    QString source = ShippedDataFolder(programDir);
    if (source.isEmpty() && QFileInfo(programDir + QStringLiteral("/Data")).isDir())
        source = programDir + QStringLiteral("/Data"); // a Data folder the learner may not write
    const QString error = SeedDataFolder(source, home);
    if (!error.isEmpty())
        ShowError(error);
    return home;
}

QString ShortcutProgram()
{
    const QString launcher = InstalledLauncher(QCoreApplication::applicationDirPath());
    return launcher.isEmpty() ? QCoreApplication::applicationFilePath() : launcher;
}

QString ShortcutIcon()
{
    // The installed icon is in the hicolor theme, found by name.
    if (!InstalledLauncher(QCoreApplication::applicationDirPath()).isEmpty())
        return QStringLiteral("qinghe");
    return AppFolder() + QStringLiteral("qinghe.png");
}
