#pragma once

// One of the last states of work (a commit or status line) of a report.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin {

struct CommitState {
    QString message;
    QString meta;
    bool isWip = false;

    static CommitState fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const CommitState&) const = default;
};

} // namespace tavrin
