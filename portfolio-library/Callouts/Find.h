#pragma once

// One callout or captured find: a thought, order, question or link from the Mac, the phone,
// the watch, a mail, an issue or a coding agent. A plain value; stored only as a row of the
// table `finds` (FindStore, ZurufDB).

#include "common/EnumText.h"
#include "portfolio-library/Callouts/ZurufType.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

struct Find {
    enum class Kind { Url, GithubRepo, Text };
    enum class Status { New, Reviewed, Used, Archived };
    // Who placed the callout: routing by name, the AI, or the user.
    enum class Assignment { Name, Ki, Du };

    struct Place {
        double latitude = 0;
        double longitude = 0;
        std::optional<QString> name;

        static Place fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const Place&) const = default;
    };

    struct Related {
        QString project;
        QString why;

        static Related fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const Related&) const = default;
    };

    QUuid id;
    QDateTime capturedAt;
    QString source = QStringLiteral("mac");
    QString rawValue;
    Kind kind = Kind::Text;
    std::optional<QString> title;
    std::optional<QString> summary;
    std::optional<QString> whatFor;
    Status status = Status::New;
    std::optional<QDateTime> reviewAt;
    std::vector<Related> related;
    std::optional<std::vector<float>> embedding;
    std::optional<QString> project; // the project's folder path
    std::optional<QUuid> area; // a PARA area
    std::optional<Assignment> assignedBy;
    std::optional<ZurufType> type;
    std::optional<QString> text; // the callout as clean sentences
    std::optional<Place> place;
    std::optional<QString> photoPath;
    std::optional<QString> answer;
    std::optional<QString> takenBy;

    bool operator==(const Find&) const = default;

    // Shown in the Inbox: unplaced, open, not a resource, not a loose thought or brand-new item.
    bool inEingang() const;
    bool isResource() const;
    bool isClosed() const;
    bool isLooseThought() const;
    // Open and either past its review date or, never postponed, three days old.
    bool isDue(const QDateTime& now) const;

    static Kind detectKind(const QString& captured);
};

template <>
struct EnumText<Find::Kind> {
    static constexpr std::pair<Find::Kind, const char*> values[] = {
        {Find::Kind::Url, "url"}, {Find::Kind::GithubRepo, "github_repo"}, {Find::Kind::Text, "text"}};
};

template <>
struct EnumText<Find::Status> {
    static constexpr std::pair<Find::Status, const char*> values[] = {{Find::Status::New, "new"},
                                                                      {Find::Status::Reviewed, "reviewed"},
                                                                      {Find::Status::Used, "used"},
                                                                      {Find::Status::Archived, "archived"}};
};

template <>
struct EnumText<Find::Assignment> {
    static constexpr std::pair<Find::Assignment, const char*> values[] = {
        {Find::Assignment::Name, "name"}, {Find::Assignment::Ki, "ki"}, {Find::Assignment::Du, "du"}};
};

} // namespace tavrin
