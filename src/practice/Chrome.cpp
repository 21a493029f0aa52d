#include "Chrome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>
#include <QTranslator>

#include <cmath>

namespace {

const char* const kSkinFiles[] = {"", "green", "wood", "blue", "denim", "black"};

} // namespace

QString SkinCaption(int index)
{
    static const char* const captions[] = {"默认界面", "绿色界面", "木质界面", "蓝色界面", "牛仔界面", "黑色界面"};
    return QString::fromUtf8(captions[NormalizeSkin(index)]);
}

int NormalizeSkin(int index)
{
    return index >= 0 && index <= 5 ? index : 0;
}

void ApplySkin(int index)
{
    index = NormalizeSkin(index);
    QString sheet;
    if (index > 0) {
        QFile file(QStringLiteral(":/skins/%1.qss").arg(QLatin1String(kSkinFiles[index])));
        if (file.open(QIODevice::ReadOnly))
            sheet = QString::fromUtf8(file.readAll());
    }
    // Replacing a style sheet by another drops the fonts that widgets inherit from their window (every
    // dialog's text fell back to the default size on the second skin): each font that changed is put back.
    QList<std::pair<QPointer<QWidget>, QFont>> fonts;
    for (QWidget* w : QApplication::allWidgets())
        fonts.append({w, w->font()});
    qApp->setStyleSheet(sheet);
    for (const auto& [w, font] : fonts)
        if (w) {
            w->ensurePolished();
            if (w->font() != font)
                w->setFont(font);
        }
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor QuestionBackground(int skinIndex)
{
    // The question area's background in each skin's style sheet (a test holds the two together).
    static const char* const backgrounds[] = {nullptr, "#fbfdf9", "#fffaf0", "#fbfdff", "#f7f9fb", "#f7f7f2"};
    const int index = NormalizeSkin(skinIndex);
    if (index == 0)
        return QApplication::palette().color(QPalette::Window);
    return QColor(QLatin1String(backgrounds[index]));
}

QColor ReadableQuestionColour(const QColor& wanted, const QColor& background)
{
    return ContrastRatio(wanted, background) >= 4.5 ? wanted : QColor(Qt::blue);
}

void PinTextColour(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::Text, colour);
    widget->setPalette(p);
    // A widget's own style sheet wins over the application's, so the skin cannot recolour it.
    widget->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

void SpreadWindowFont(QWidget* window)
{
    // Parents come before their children in the list, so each takes its parent's repaired font.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (!w->isWindow() && !w->testAttribute(Qt::WA_SetFont) && w->font() != w->parentWidget()->font())
            w->setFont(w->parentWidget()->font());
}

void MarkAnswerButton(QPushButton* button)
{
    button->setProperty("answer", true);
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, Qt::blue);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::gray);
    button->setPalette(p);
}

int ShownQuestionSize(int stored)
{
    return qBound(8, stored, 96);
}

bool LoadQtChineseTranslations()
{
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QString DesktopShortcutPath()
{
    QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        desktop = QDir::homePath() + QStringLiteral("/Desktop");
    // "青禾驾考", a blank and the first five characters of the version "V2018.07.03".
    return desktop + QStringLiteral("/青禾驾考 ") + QStringLiteral("V2018.07.03").left(5) + QStringLiteral(".desktop");
}

bool CreateDesktopShortcutFile(const QString& program, const QString& appFolder, const QString& icon)
{
    const QString path = DesktopShortcutPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // Values are written as the desktop-entry format wants them: Exec quoted, reserved characters escaped.
    auto quoted = [](QString s) {
        s.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        s.replace(QLatin1Char('`'), QLatin1String("\\`")).replace(QLatin1Char('$'), QLatin1String("\\$"));
        return QLatin1Char('"') + s + QLatin1Char('"');
    };
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Version=1.0\n"
                                        "Name=青禾驾考 V2018\n"
                                        "Comment=驾驶员理论考试系统语音版\n"
                                        "Exec=%1\n"
                                        "Path=%2\n"
                                        "Icon=%3\n"
                                        "Terminal=false\n"
                                        "Categories=Education;\n")
                             .arg(quoted(program), appFolder, icon);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    if (!file.commit())
        return false;
    // Desktops start only launchers marked as programs.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    return true;
}

QString HelpPagePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString path = folder + QStringLiteral("/qinghe-help.html");
    QFile source(QStringLiteral(":/help/help.html"));
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return QString();
    target.write(source.readAll());
    return target.commit() ? path : QString();
}
