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
    SaveFileDialogHandler previous = saveFileHandler();
    saveFileHandler() = handler ? std::move(handler) : SaveFileDialogHandler(realSaveFileDialog);
    return previous;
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
    FontDialogHandler previous = fontHandler();
    fontHandler() = handler ? std::move(handler) : FontDialogHandler(realFontDialog);
    return previous;
}

UrlHandler SetUrlHandler(UrlHandler handler)
{
    UrlHandler previous = urlHandler();
    urlHandler() = handler ? std::move(handler)
                           : UrlHandler([](const QUrl& url) { return QDesktopServices::openUrl(url); });
    return previous;
}

std::optional<TFontChoice> ChooseFont(const TFontChoice& initial)
{
    return fontHandler()(initial);
}

bool OpenUrl(const QUrl& url)
{
    return urlHandler()(url);
}
