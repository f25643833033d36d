/*
 * Maps one check round to and from JSON through a single field table and answers questions that
 * depend on its source. The source stays free text, so an unknown one survives reading and
 * writing.
 */
#include "portfolio-library/RorarodorRound.h"

#include "common/JsonFields.h"
#include "portfolio-library/RorarodorDate.h"

namespace tavrin {

QString RorarodorRound::Source::label() const
{
    if (*this == brisolde())
        return QStringLiteral("Simulation");
    if (*this == quillonkit())
        return QStringLiteral("Real testers");
    return rawValue;
}

namespace {

// The source as its raw text.
struct RoundSourceText {
    using Value = RorarodorRound::Source;
    // The source is a plain string in JSON, although it is a struct in memory; this codec bridges
    // the two for the table below.
    Value read(const QJsonValue& json, const QString& path) const { return {json::decode<QString>(json, path)}; }
    QJsonValue write(const Value& value) const { return value.rawValue; }
};

constexpr auto rorarodorRoundFields = json::fields<RorarodorRound>(
    json::field(u"date", &RorarodorRound::date), json::field(u"round", &RorarodorRound::round),
    json::field(u"source", &RorarodorRound::source, RoundSourceText{}),
    json::field(u"check_id", &RorarodorRound::checkId), json::field(u"qvn_order", &RorarodorRound::qvnOrder),
    json::field(u"url", &RorarodorRound::url), json::field(u"live", &RorarodorRound::live),
    json::field(u"scores", &RorarodorRound::scores), json::field(u"insight", &RorarodorRound::insight));

} // namespace

RorarodorRound RorarodorRound::fromJson(const QJsonValue& value)
{
    return rorarodorRoundFields.read(value);
}

QJsonObject RorarodorRound::toJson() const
{
    return rorarodorRoundFields.write(*this);
}

// Rorarodor::upsert() recognises a round by this. An unknown source is treated like real testers,
// so its check id is ignored.
std::optional<QString> RorarodorRound::reference() const
{
    return source == Source::brisolde() ? checkId : qvnOrder;
}

// Absent both for a missing date and for one that cannot be parsed; callers cannot tell the two
// apart.
std::optional<QDateTime> RorarodorRound::dateValue() const
{
    return date ? RorarodorDate::parse(*date) : std::nullopt;
}

} // namespace tavrin
