#pragma once

// Whether the idea behind a project is still current. Unknown status or source words fail
// the decoding; mapping free AI words onto a status is the caller's job.

#include "common/EnumText.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin {

struct RelevanceVerdict {
    enum class Status { Current, Aging, Obsolete };
    enum class Source { Llm, User };

    Status status = Status::Current;
    QString reason;
    Source source = Source::Llm;
    QString checkedAt;

    static RelevanceVerdict fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const RelevanceVerdict&) const = default;
};

template <>
struct EnumText<RelevanceVerdict::Status> {
    static constexpr std::pair<RelevanceVerdict::Status, const char*> values[] = {
        {RelevanceVerdict::Status::Current, "current"},
        {RelevanceVerdict::Status::Aging, "aging"},
        {RelevanceVerdict::Status::Obsolete, "obsolete"}};
};

template <>
struct EnumText<RelevanceVerdict::Source> {
    static constexpr std::pair<RelevanceVerdict::Source, const char*> values[] = {
        {RelevanceVerdict::Source::Llm, "llm"}, {RelevanceVerdict::Source::User, "user"}};
};

} // namespace tavrin
