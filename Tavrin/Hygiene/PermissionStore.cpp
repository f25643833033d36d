#include "Tavrin/Hygiene/PermissionStore.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMap>

#include <array>

namespace tavrin::PermissionStore {

namespace {

using Freigaben::Grant;
using Permissions = QMap<QString, QStringList>;

constexpr int callTimeoutMs = 5000;

// Where a service lives in the store: its table and entry.
struct Place {
    const char16_t* table;
    const char16_t* entry;
    const char16_t* service;
};

constexpr std::array<Place, 7> places{{
    {u"devices", u"camera", u"kTCCServiceCamera"},
    {u"devices", u"microphone", u"kTCCServiceMicrophone"},
    {u"devices", u"speakers", u"kTCCServiceSpeakers"},
    {u"screenshot", u"screenshot", u"kTCCServiceScreenCapture"},
    {u"location", u"location", u"kTCCServiceLocation"},
    {u"background", u"background", u"kTCCServiceBackground"},
    {u"notifications", u"notification", u"kTCCServiceNotifications"},
}};

constexpr std::array<const char16_t*, 5> tables{u"devices", u"screenshot", u"location", u"background",
                                                u"notifications"};

// An entry the vocabulary does not know keeps its place as its name: "table/entry".
QString serviceOf(const QString& table, const QString& entry)
{
    for (const Place& place : places)
        if (table == QString::fromUtf16(place.table) && entry == QString::fromUtf16(place.entry))
            return QString::fromUtf16(place.service);
    return table + u'/' + entry;
}

std::optional<std::pair<QString, QString>> placeOf(const QString& service)
{
    for (const Place& place : places)
        if (service == QString::fromUtf16(place.service))
            return std::pair{QString::fromUtf16(place.table), QString::fromUtf16(place.entry)};
    const qsizetype slash = service.indexOf(u'/');
    if (slash <= 0 || slash == service.size() - 1)
        return std::nullopt;
    return std::pair{service.left(slash), service.mid(slash + 1)};
}

QDBusMessage call(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
        QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
        QStringLiteral("org.freedesktop.impl.portal.PermissionStore"), method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, callTimeoutMs);
}

// A table the store never wrote answers "not found": it holds nothing.
bool isMissingTable(const QDBusMessage& reply)
{
    return reply.errorName() == u"org.freedesktop.portal.Error.NotFound";
}

// "no" (and a location's "NONE") refuse; an empty answer asks again next time.
bool allows(const QStringList& permission)
{
    return !permission.isEmpty() && permission.first() != u"no" && permission.first() != u"NONE"
        && permission.first() != u"ask";
}

// A location grant carries the time it was last given, in seconds.
std::optional<QDateTime> grantedAt(const QString& table, const QStringList& permission)
{
    bool number = false;
    const qint64 seconds = permission.value(1).toLongLong(&number);
    if (table != u"location" || !number || seconds <= 0)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// What the store holds for each app under one entry; none when it does not answer.
std::optional<Permissions> lookup(const QString& table, const QString& entry)
{
    const QDBusMessage reply = call(QStringLiteral("Lookup"), {table, entry});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return qdbus_cast<Permissions>(reply.arguments().constFirst());
}

// The store answers a deletion for an app it does not hold as done: only an app it held and
// no longer holds counts as taken back.
bool removed(const QString& table, const QString& entry, const QString& client)
{
    const std::optional<Permissions> before = lookup(table, entry);
    if (!before || !before->contains(client) || !allows(before->value(client)))
        return false;
    const QDBusMessage reply = call(QStringLiteral("DeletePermission"), {table, entry, client});
    const std::optional<Permissions> after = lookup(table, entry);
    return reply.type() == QDBusMessage::ReplyMessage && after && !after->contains(client);
}

void addEntry(std::vector<Grant>& grants, const QString& table, const QString& entry)
{
    const std::optional<Permissions> permissions = lookup(table, entry);
    if (!permissions)
        return;
    for (auto app = permissions->cbegin(); app != permissions->cend(); ++app)
        if (!app.key().isEmpty() && allows(app.value()))
            grants.push_back({.service = serviceOf(table, entry),
                              .client = app.key(),
                              .granted = grantedAt(table, app.value()),
                              .source = Grant::Source::portal});
}

} // namespace

std::optional<std::vector<Grant>> read()
{
    std::vector<Grant> grants;
    for (const char16_t* name : tables) {
        const QString table = QString::fromUtf16(name);
        const QDBusMessage reply = call(QStringLiteral("List"), {table});
        if (reply.type() == QDBusMessage::ErrorMessage) {
            if (isMissingTable(reply))
                continue;
            return std::nullopt;
        }
        for (const QString& entry : reply.arguments().value(0).toStringList())
            addEntry(grants, table, entry);
    }
    return grants;
}

QStringList revoke(const Freigaben::App& app, const QStringList& services)
{
    if (!app.revocable() || app.client.startsWith(u'-'))
        return services;
    QStringList failed;
    for (const QString& service : services) {
        const std::optional<std::pair<QString, QString>> place = placeOf(service);
        if (!place || !removed(place->first, place->second, app.client))
            failed << service;
    }
    return failed;
}

} // namespace tavrin::PermissionStore
