// One libFuzzer binary per target; the target's name is compiled in.
#include "FuzzEntries.h"

#include <QApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The page analysis fills a grid widget, so a whole application (offscreen).
    static QApplication app(*argc, *argv);
    if (FuzzEntries().count(QStringLiteral(QINGHE_FUZZ_TARGET)) == 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TFuzzEntry& entry = FuzzEntries().at(QStringLiteral(QINGHE_FUZZ_TARGET));
    entry(data, size);
    return 0;
}
