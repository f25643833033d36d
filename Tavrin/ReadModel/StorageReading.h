#pragma once

// What a glance at this computer's storage shows: whether the disk watch has measured yet, and
// its worst volume (the most severe level, the least free space). Filled by the developer-space
// slice; read by the keypad's keys.

#include <QString>

#include <optional>

namespace tavrin {

struct StorageReading {
    struct Volume {
        QString name;
        qint64 free = 0;
    };
    bool measured = false;
    // None: the report has no volume.
    std::optional<Volume> worst;
};

} // namespace tavrin
