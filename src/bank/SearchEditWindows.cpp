#include "SearchEditWindows.h"

#include "BaseHelper.h"
#include "TfrmBigPic.h"
#include "TfrmMain.h"
#include "TfrmTestModify.h"
#include "TfrmTestSearch.h"

#include <QKeyEvent>
#include <QPointer>

void RegisterSearchEditWindows(TfrmMain& main)
{
    main.RegisterOpener(QStringLiteral("搜索试题"), [&main, window = QPointer<TfrmTestSearch>()]() mutable {
        if (!window)
            window = new TfrmTestSearch(&main);
        window->showModeless();
    });
    main.RegisterOpener(QStringLiteral("修改试题"), [&main, window = QPointer<TfrmTestModify>()]() mutable {
        if (!window)
            window = new TfrmTestModify(&main);
        window->showModeless(true);
    });
}

TMaintenanceWindow::TMaintenanceWindow(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setModal(false);
}

void TMaintenanceWindow::showModeless(bool maximised)
{
    if (!isVisible() && parentWidget())
        move(parentWidget()->frameGeometry().center() - rect().center());
    if (maximised)
        showMaximized();
    else
        show();
    raise();
    activateWindow();
}

void TMaintenanceWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close(); // only hidden: the window keeps its state for the next showing
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMaintenanceWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Guarded([this] { FormShow(); });
}

QFont TahomaFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

TfrmBigPic& MaintenanceBigPic(QWidget* owner)
{
    static QPointer<TfrmBigPic> window;
    if (!window)
        window = new TfrmBigPic(owner);
    return *window;
}
