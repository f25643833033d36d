#pragma once

// One to-do: a short piece of work, optionally due on a day, tied to a project (by folder
// path) or to the mail it came from. The to-do file holds a list of these.

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

struct Todo {
    QUuid id = QUuid::createUuid();
    QString text;
    std::optional<QDateTime> due; // only its calendar day counts for buckets and labels
    std::optional<QString> note;
    std::optional<QString> project; // the project folder's path
    std::optional<QString> mail; // "<account>:<uid>" of the mail it came from
    QDateTime createdAt;
    std::optional<QDateTime> doneAt; // absent: open
    std::optional<QDateTime> remindedAt; // absent: no reminder named it yet

    bool open() const { return !doneAt.has_value(); }
    // "todo:" + the upper-case id: the main window's route of the to-do's page.
    QString selectionKey() const;

    // Throws json::DecodeError when a required key is missing or a value has the wrong form;
    // null counts as absent, unknown keys are ignored.
    static Todo fromJson(const QJsonValue& value);
    // Dates in UTC with whole seconds; absent optionals are left out.
    QJsonObject toJson() const;
    // The to-do file's text: keys sorted, two-space indentation, " : " between key and value,
    // "/" written as "\/"; written straight from the records, as the file is saved on every change.
    static QByteArray fileBytes(const std::vector<Todo>& todos);

    bool operator==(const Todo&) const = default;
};

} // namespace tavrin
