#pragma once

// The idea's short feed pitch: eleven texts under the service's keys, each with its label and
// limit. `fields` is the one table the editor, the checks and the JSON form follow.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <map>

namespace tavrin {

struct MirevoPitch {
    QString headline;
    QString hook;
    QString pain;
    QString today;
    QString better;
    QString steps;
    QString proof;
    QString open;
    QString future;
    QString ask;
    QString askButton;

    struct Field {
        QString MirevoPitch::*member;
        const char* key;
        const char* label;
        int limit;
    };
    static const std::array<Field, 11>& fields();
    // The field under the service key; nullptr for a key the table does not list.
    static const Field* field(const QString& key);

    // Every non-empty field under its key, as it stands.
    std::map<QString, QString> asDictionary() const;
    QJsonObject toJson() const;
    // An object of strings only; anything else gives the empty pitch. Values are trimmed.
    static MirevoPitch fromJson(const QJsonValue& value);

    bool operator==(const MirevoPitch&) const = default;
};

} // namespace tavrin
