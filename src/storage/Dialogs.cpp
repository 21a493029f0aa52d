#include "Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// Font and colour in one dialog, as the question font is chosen together with its colour.
std::optional<TFontChoice> realFontDialog(const TFontChoice& initial)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("试题字体"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* fonts = new QFontDialog(initial.font, &dialog);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setWindowFlags(Qt::Widget);
    layout->addWidget(fonts);
    QColor colour = initial.colour;
    auto* row = new QHBoxLayout;
    auto* swatch = new QLabel(&dialog);
    swatch->setFixedSize(48, 22);
    auto paint = [&] { swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #777;").arg(colour.name())); };
    paint();
    auto* pick = new QPushButton(QStringLiteral("颜色…"), &dialog);
    QObject::connect(pick, &QPushButton::clicked, &dialog, [&] {
        const QColor chosen = QColorDialog::getColor(colour, &dialog, QStringLiteral("题目颜色"));
        if (chosen.isValid()) {
            colour = chosen;
            paint();
        }
    });
    row->addWidget(new QLabel(QStringLiteral("题目颜色："), &dialog));
    row->addWidget(swatch);
    row->addWidget(pick);
    row->addStretch();
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TFontChoice{fonts->currentFont(), colour};
}

// Puts a test's handler in the slot, or the real one back for an empty handler; returns the one replaced.
template <typename Handler> Handler replaceHandler(Handler& slot, Handler handler, Handler real)
{
    Handler previous = slot;
    slot = handler ? std::move(handler) : std::move(real);
    return previous;
}

FontDialogHandler& fontHandler()
{
    static FontDialogHandler h = realFontDialog;
    return h;
}

UrlHandler& urlHandler()
{
    static UrlHandler h = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return h;
}

std::optional<QString> realSaveFileDialog(const TSaveFileRequest& request)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("保存"), folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

SaveFileDialogHandler& saveFileHandler()
{
    static SaveFileDialogHandler h = realSaveFileDialog;
    return h;
}

} // namespace

SaveFileDialogHandler SetSaveFileDialogHandler(SaveFileDialogHandler handler)
{
    return replaceHandler(saveFileHandler(), std::move(handler), SaveFileDialogHandler(realSaveFileDialog));
}

std::optional<QString> ChooseSaveFile(const TSaveFileRequest& request)
{
    std::optional<QString> path = saveFileHandler()(request);
    if (!path || path->trimmed().isEmpty())
        return std::nullopt;
    if (QFileInfo(*path).suffix().isEmpty() && !request.defaultSuffix.isEmpty())
        *path += QLatin1Char('.') + request.defaultSuffix;
    return path;
}

FontDialogHandler SetFontDialogHandler(FontDialogHandler handler)
{
    return replaceHandler(fontHandler(), std::move(handler), FontDialogHandler(realFontDialog));
}

UrlHandler SetUrlHandler(UrlHandler handler)
{
    return replaceHandler(urlHandler(), std::move(handler),
                          UrlHandler([](const QUrl& url) { return QDesktopServices::openUrl(url); }));
}

std::optional<TFontChoice> ChooseFont(const TFontChoice& initial)
{
    return fontHandler()(initial);
}

bool OpenUrl(const QUrl& url)
{
    return urlHandler()(url);
}

namespace {

QString realInputBox(const QString& caption, const QString& prompt, const QString& value)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : value;
}

QString realOpenFile(const QString& caption, const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, QString(), filter);
}

InputBoxHandler& inputBoxHandler()
{
    static InputBoxHandler h = realInputBox;
    return h;
}

OpenFileHandler& openFileHandler()
{
    static OpenFileHandler h = realOpenFile;
    return h;
}

} // namespace

InputBoxHandler SetInputBoxHandler(InputBoxHandler handler)
{
    return replaceHandler(inputBoxHandler(), std::move(handler), InputBoxHandler(realInputBox));
}

OpenFileHandler SetOpenFileHandler(OpenFileHandler handler)
{
    return replaceHandler(openFileHandler(), std::move(handler), OpenFileHandler(realOpenFile));
}

QString InputBox(const QString& caption, const QString& prompt, const QString& value)
{
    return inputBoxHandler()(caption, prompt, value);
}

QString ChooseOpenFile(const QString& caption, const QString& filter)
{
    return openFileHandler()(caption, filter);
}
