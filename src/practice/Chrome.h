#pragma once
// The window's looks and its place on the desktop: skins, the desktop launcher, the help page.

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

// Captions of the six looks, index 0 to 5.
QString SkinCaption(int index);
// A stored index outside 0 to 5 means no skin.
int NormalizeSkin(int index);
// Applies the look to the whole program (0: the plain look).
void ApplySkin(int index);

// The contrast ratio of two colours as the accessibility guidelines define it (1 to 21; 4.5 reads well).
double ContrastRatio(const QColor& a, const QColor& b);
// The background the question text sits on in a look (0: the plain look).
QColor QuestionBackground(int skinIndex);
// The colour the question is drawn in: the learner's, or blue when that would hardly show on the background.
QColor ReadableQuestionColour(const QColor& wanted, const QColor& background);
// Colours a widget's text whatever the skin: for text drawn on a fixed picture or a fixed light face, where
// the skin's own text colour could vanish (white on the black skin).
void PinTextColour(QWidget* widget, const QColor& colour);
// Gives a window's font again to the children meant to take it from their window: under a skin's style
// sheet, widgets made without a parent and laid out later keep the default size instead.
void SpreadWindowFont(QWidget* window);
// Marks an answer button: blue text, grey when disabled; the skins restyle it through the "answer" property.
void MarkAnswerButton(QPushButton* button);
// The question's point size on screen: the stored size held within 8 to 96, whatever the settings file says.
int ShownQuestionSize(int stored);

// Loads Qt's own Chinese texts (standard buttons, the font dialog); false when they are not installed.
bool LoadQtChineseTranslations();

// Writes the desktop launcher "青禾驾考 V2018.desktop" into the user's desktop folder; false when it cannot.
bool CreateDesktopShortcutFile(const QString& program, const QString& appFolder, const QString& icon);
// The launcher's path.
QString DesktopShortcutPath();

// The help page shipped with the program, written to a local file; its path, empty when it cannot be written.
QString HelpPagePath();
