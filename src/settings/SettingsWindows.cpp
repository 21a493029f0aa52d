#include "SettingsWindows.h"

#include "TfrmCustom.h"
#include "TfrmMain.h"
#include "TfrmShortcut.h"
#include "TfrmSoftInfo.h"
#include "TfrmVoice.h"

#include <QPointer>

#include <memory>

void RegisterSettingsWindows(TfrmMain& main)
{
    // Each window is made on first use, owned by the practice window, and shown again afterwards.
    auto opener = [&main](auto slot, auto make) {
        return [&main, slot, make] {
            if (!*slot)
                *slot = make(main);
            (*slot)->showModeless();
        };
    };
    auto voice = std::make_shared<QPointer<TfrmVoice>>();
    main.RegisterOpener(QStringLiteral("语音设置"), opener(voice, [](TfrmMain& m) { return new TfrmVoice(m); }));
    main.RegisterOpener(QStringLiteral("答题习惯"), opener(std::make_shared<QPointer<TfrmCustom>>(),
                                                           [](TfrmMain& m) { return new TfrmCustom(&m); }));
    main.RegisterOpener(QStringLiteral("软件信息"), opener(std::make_shared<QPointer<TfrmSoftInfo>>(),
                                                           [](TfrmMain& m) { return new TfrmSoftInfo(&m); }));
    main.RegisterOpener(QStringLiteral("快捷键"), opener(std::make_shared<QPointer<TfrmShortcut>>(),
                                                         [](TfrmMain& m) { return new TfrmShortcut(&m); }));

    // When the practice window gives up reading aloud, an open voice window shows it at once.
    main.onReadingSwitchedOff = [previous = main.onReadingSwitchedOff, voice] {
        if (previous)
            previous();
        if (*voice)
            (*voice)->ReadingSwitchedOff();
    };
}
