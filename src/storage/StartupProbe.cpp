#include "StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace {

class TFirstQuestionWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* label = qobject_cast<QLabel*>(watched);
        if (event->type() == QEvent::Paint && label && !label->text().isEmpty() && !FDone) {
            FDone = true;
            // Queued, so the paint in progress finishes first.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool FDone = false;
};

} // namespace

void ArmStartupProbe(QWidget& window)
{
    if (qEnvironmentVariable("QINGHE_EXIT_AFTER_FIRST_QUESTION") != QLatin1String("1"))
        return;
    if (auto* label = window.findChild<QLabel*>(QStringLiteral("lblQuestion")))
        label->installEventFilter(new TFirstQuestionWatch(label));
}
