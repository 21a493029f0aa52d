#include "ScoreWindows.h"

#include "TfrmMain.h"
#include "TfrmScoreManage.h"

void RegisterScoreWindows(TfrmMain& main)
{
    // Made on first use, owned by the practice window, kept and shown again for the rest of the run.
    main.RegisterOpener(QStringLiteral("成绩统计"), [&main, window = static_cast<TfrmScoreManage*>(nullptr)]() mutable {
        if (!window)
            window = new TfrmScoreManage(&main);
        window->ShowManager();
    });
}
