#include "TfrmBase.h"

#include "BaseHelper.h"
#include "Chrome.h"

#include <QKeyEvent>

TfrmBase::TfrmBase(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(17);
    setFont(f);
    setModal(false);
}

void TfrmBase::showModeless()
{
    SpreadWindowFont(this);
    adjustSize();
    setFixedSize(size());
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TfrmBase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close(); // a closed dialog is only hidden and keeps its state
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Guarded([this] {
        FormShow();
        SpreadWindowFont(this); // for what showing filled in
    });
}
