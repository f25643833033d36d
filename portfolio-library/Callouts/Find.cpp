#include "portfolio-library/Callouts/Find.h"

#include "common/Json.h"

namespace tavrin {

namespace {

constexpr qint64 dueAfterSeconds = 259'200; // three days

bool isOpen(Find::Status status)
{
    return status == Find::Status::New || status == Find::Status::Reviewed;
}

} // namespace

Find::Place Find::Place::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    return {r.required<double>(QStringLiteral("latitude")), r.required<double>(QStringLiteral("longitude")),
            r.optional<QString>(QStringLiteral("name"))};
}

QJsonObject Find::Place::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("latitude"), latitude)
        .set(QStringLiteral("longitude"), longitude)
        .set(QStringLiteral("name"), name)
        .object();
}

Find::Related Find::Related::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    return {r.required<QString>(QStringLiteral("project")), r.required<QString>(QStringLiteral("why"))};
}

QJsonObject Find::Related::toJson() const
{
    return json::ObjectWriter().set(QStringLiteral("project"), project).set(QStringLiteral("why"), why).object();
}

bool Find::inEingang() const
{
    return !project && !area && isOpen(status) && !isResource() && type != ZurufType::Gedanke && type != ZurufType::Neu;
}

bool Find::isResource() const
{
    if (type)
        return *type == ZurufType::Link || *type == ZurufType::Merken;
    return kind != Kind::Text;
}

bool Find::isClosed() const
{
    return status == Status::Used || status == Status::Archived;
}

bool Find::isLooseThought() const
{
    return type == ZurufType::Gedanke && !project && !area && !isClosed();
}

bool Find::isDue(const QDateTime& now) const
{
    if (!isOpen(status))
        return false;
    if (reviewAt)
        return *reviewAt <= now;
    return capturedAt.msecsTo(now) >= dueAfterSeconds * 1000;
}

Find::Kind Find::detectKind(const QString& captured)
{
    const QString text = captured.trimmed().toLower();
    if (text.contains(QLatin1String("github.com/")))
        return Kind::GithubRepo;
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://")))
        return Kind::Url;
    return Kind::Text;
}

} // namespace tavrin
