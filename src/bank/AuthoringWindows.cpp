#include "AuthoringWindows.h"

#include "TfrmMain.h"
#include "TfrmTestImport.h"
#include "TfrmTestUpgrade.h"

TfrmAuthoringBase::TfrmAuthoringBase(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
}

void TfrmAuthoringBase::showModeless()
{
    resize(1100, 720); // the size it returns to when no longer maximised
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    showMaximized();
    raise();
    activateWindow();
}

void RegisterAuthoringWindows(TfrmMain& main)
{
    auto opener = [&main](auto make) {
        return [&main, make, window = static_cast<TfrmAuthoringBase*>(nullptr)]() mutable {
            if (!window)
                window = make(main);
            window->showModeless();
        };
    };
    main.RegisterOpener(QStringLiteral("增加试题"), opener([](TfrmMain& m) { return new TfrmTestUpgrade(&m); }));
    main.RegisterOpener(QStringLiteral("导入试题"), opener([](TfrmMain& m) { return new TfrmTestImport(&m); }));
}
