#pragma once
// The program's modal choosers and the browser hand-off, behind one seam that tests replace.

#include <QColor>
#include <QFont>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

struct TFontChoice
{
    QFont font;
    QColor colour;
};

using FontDialogHandler = std::function<std::optional<TFontChoice>(const TFontChoice& initial)>;
using UrlHandler = std::function<bool(const QUrl& url)>;

// Replace the real dialogs (tests); an empty handler restores them. Each returns the previous handler.
FontDialogHandler SetFontDialogHandler(FontDialogHandler handler);
UrlHandler SetUrlHandler(UrlHandler handler);

// The question-font dialog: font and colour; nothing when cancelled.
std::optional<TFontChoice> ChooseFont(const TFontChoice& initial);
// Opens an address or a file in the desktop's default application.
bool OpenUrl(const QUrl& url);

using InputBoxHandler = std::function<QString(const QString& caption, const QString& prompt, const QString& value)>;
using OpenFileHandler = std::function<QString(const QString& caption, const QString& filter)>;

// Replace the real input box and file-open dialog (tests); an empty handler restores them.
InputBoxHandler SetInputBoxHandler(InputBoxHandler handler);
OpenFileHandler SetOpenFileHandler(OpenFileHandler handler);

// Asks for one line of text; cancelling returns the given value unchanged.
QString InputBox(const QString& caption, const QString& prompt, const QString& value);
// Asks for an existing file; empty when cancelled.
QString ChooseOpenFile(const QString& caption, const QString& filter);

// What a file-save dialog is asked: the proposed file name (without folder), the extension added when the
// chosen name has none, and the file-type filter in Qt's form ("HTML文件 (*.html)").
struct TSaveFileRequest
{
    QString proposedName;
    QString defaultSuffix;
    QString filter;
};

// Answers a save request with the chosen full path, or nothing when cancelled.
using SaveFileDialogHandler = std::function<std::optional<QString>(const TSaveFileRequest& request)>;
SaveFileDialogHandler SetSaveFileDialogHandler(SaveFileDialogHandler handler);

// The file-save dialog; nothing when cancelled or when the name is empty. The default suffix is added to a
// chosen name that has no extension.
std::optional<QString> ChooseSaveFile(const TSaveFileRequest& request);
