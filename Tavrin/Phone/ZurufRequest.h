#pragma once

// A request from the phone about one callout record: what to do ("answer", "assign", "undo" …)
// and what it concerns.

#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin {

struct ZurufRequest {
    QUuid id; // the record's name
    QString action;
    std::optional<QString> project;
    std::optional<QString> area;
    std::optional<QString> text;
    std::optional<QString> title;
    std::optional<QString> type;

    bool operator==(const ZurufRequest&) const = default;

    // The request a record's "request" field holds: a JSON object with a string "action".
    // "project" falls back to "choice"; a value of another JSON type counts as absent.
    static std::optional<ZurufRequest> parse(const std::optional<QString>& text, const QUuid& id);
};

} // namespace tavrin
