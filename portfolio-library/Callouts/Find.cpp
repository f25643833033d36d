/*
 * Sorts a find into the Inbox, the resources, the loose thoughts or the closed ones from its own
 * fields, tells when it is due, and turns its two nested structs into JSON and back. The
 * predicates change nothing, so their answers follow the fields at once.
 */
#include "portfolio-library/Callouts/Find.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

constexpr qint64 dueAfterSeconds = 259'200; // three days

bool isOpen(Find::Status status)
{
    return status == Find::Status::New || status == Find::Status::Reviewed;
}

constexpr auto findPlaceFields = json::fields<Find::Place>(json::field(u"latitude", &Find::Place::latitude),
                                                           json::field(u"longitude", &Find::Place::longitude),
                                                           json::field(u"name", &Find::Place::name));

constexpr auto findRelatedFields = json::fields<Find::Related>(json::field(u"project", &Find::Related::project),
                                                               json::field(u"why", &Find::Related::why));

} // namespace

Find::Place Find::Place::fromJson(const QJsonValue& value)
{
    return findPlaceFields.read(value);
}

QJsonObject Find::Place::toJson() const
{
    return findPlaceFields.write(*this);
}

Find::Related Find::Related::fromJson(const QJsonValue& value)
{
    return findRelatedFields.read(value);
}

QJsonObject Find::Related::toJson() const
{
    return findRelatedFields.write(*this);
}

bool Find::inEingang() const
{
    // An absent type equals neither of the two excluded types, so an untyped find passes here as
    // long as its kind is Text.
    return !project && !area && isOpen(status) && !isResource() && type != ZurufType::Gedanke && type != ZurufType::Neu;
}

bool Find::isResource() const
{
    // A set type decides alone; the kind counts just for untyped finds.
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
    // A review date replaces the three-day rule, even for a find captured today.
    if (reviewAt)
        return *reviewAt <= now;
    // The limit is 259,200,000 ms and inclusive.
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
