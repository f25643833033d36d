#pragma once

// The result of letting an agent install, build and start a project; kept inside the
// analysis report under "setupCheck". Status words are stored as received.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin {

struct SetupCheck {
    QString status;
    QString summary;
    std::optional<QString> firstBlocker;
    std::optional<QString> fixSuggestion;

    static SetupCheck fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const SetupCheck&) const = default;
};

} // namespace tavrin
