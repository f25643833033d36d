#pragma once

// A project that a fast rating pass rated as a gem, for the day's gem notices.

#include <QString>

#include <optional>

namespace tavrin {

struct GemEntry {
    QString name;
    qint64 score = 0;
    std::optional<QString> note;
    QString path;

    bool operator==(const GemEntry&) const = default;
};

} // namespace tavrin
