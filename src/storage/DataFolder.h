#pragma once
// Where the data folder lives. A program run from its build folder, or from any folder whose Data folder it
// may write, keeps Data/ beside itself. An installed program (in <prefix>/lib/qinghe/, the shipped data
// folder in <prefix>/share/qinghe/Data) keeps each learner's Data/ in $XDG_DATA_HOME/qinghe/, made on the
// first start from the shipped one and never overwritten afterwards: it holds the learner's progress.

#include <QString>

// Chooses the folder for this run and makes its Data/ when needed; a failure is shown as an error box.
// Returns the application folder to use with SetAppFolder (empty: the program's own folder).
QString PrepareDataHome();

// The same choice for a given program folder and per-user data home (tests): the data root, with a
// trailing separator, or empty for the program's own folder.
QString ChooseDataHome(const QString& programDir, const QString& userDataHome);

// The shipped data folder of an installed program in programDir, or empty when not installed that way.
QString ShippedDataFolder(const QString& programDir);

// Makes <dataHome>/Data from the source folder when it does not exist yet: everything is copied into a
// staging folder first and moved into place in one step, so an interrupted start leaves no half folder.
// Links are made as links to the source's entry (the engine link follows the installed engine). An existing
// Data/ is left as it is; only a missing engine link is put back. Returns an error text, empty on success.
QString SeedDataFolder(const QString& source, const QString& dataHome);

// The launcher of an installed program (<prefix>/bin/qinghe), or empty when not installed that way.
QString InstalledLauncher(const QString& programDir);

// What the desktop shortcut starts and shows: the launcher and the themed icon when installed, otherwise
// the program itself and the icon file beside it.
QString ShortcutProgram();
QString ShortcutIcon();
