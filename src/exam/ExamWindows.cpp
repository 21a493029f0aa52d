#include "ExamWindows.h"

#include "TfrmMain.h"
#include "TfrmNotice.h"

void RegisterExamWindows(TfrmMain& main)
{
    // One admission window per run, owned by the practice window and shown again by every command.
    main.RegisterOpener(QStringLiteral("全真模拟"), [&main, notice = static_cast<TfrmNotice*>(nullptr)]() mutable {
        if (!notice)
            notice = new TfrmNotice(main);
        notice->showModeless();
    });
}
