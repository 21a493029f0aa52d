#pragma once
// Entry points of the fuzz targets. Each takes one input and runs it through a reader or writer of the
// program; any crash, hang or sanitizer report is a finding. The same functions replay the committed seed
// and regression inputs in the ordinary test run, so a fixed finding stays fixed.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

using TFuzzEntry = std::function<void(const uint8_t* data, size_t size)>;

// Every target by name: the name is also the folder of its corpus and regression inputs under fuzz/.
const std::map<QString, TFuzzEntry>& FuzzEntries();
