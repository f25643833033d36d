#pragma once

// One goal: something the user wants to reach by a due day, optionally tied to projects (by
// folder path). The goals file holds a list of these; brummholt-mcp reads it.

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace tavrin {

struct Goal {
    QUuid id = QUuid::createUuid();
    QString text;
    QDateTime due; // the start of the due day in the user's zone
    QStringList projects; // absolute project folder paths, in the order the user added them
    QDateTime setAt;
    std::optional<QDateTime> reachedAt;

    bool reached() const { return reachedAt.has_value(); }
    // "goal:" + the upper-case id: the main window's route of the goal's page.
    QString selectionKey() const;

    // Throws json::DecodeError when a required key is missing or a value has the wrong form.
    static Goal fromJson(const QJsonValue& value);
    // The keys sorted, dates in UTC with whole seconds, "reachedAt" only when set.
    QJsonObject toJson() const;
    // The goals file's text, as brummholt-mcp reads it: keys sorted, two-space indentation.
    static QByteArray fileBytes(const QJsonArray& goals);

    bool operator==(const Goal&) const = default;
};

} // namespace tavrin
