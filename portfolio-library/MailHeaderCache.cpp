/*
 * Converts one account's mail headers between a file of JSON and the structs, and sorts each row
 * into a group. Decoding is all or nothing: a json::DecodeError from any field drops the whole
 * file in load, and all then carries on with the next one. Writing passes through the key check in
 * url, the preparation of the folder and an atomic replacement, in that order. Because the same
 * files are read back, toJson and fromJson must agree on key names and on the form of dates.
 */
#include "portfolio-library/MailHeaderCache.h"

#include "common/AtomicFile.h"
#include "common/Json.h"
#include "common/Locations.h"
#include "portfolio-library/DefaultDomain.h"
#include "portfolio-library/InternetDate.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace tavrin {

namespace {

// A text that is no date raises the exception load already catches, so a single bad date makes the
// whole cache absent; the message names the key and the text.
QDateTime requiredDate(const json::ObjectReader& reader, const QString& key)
{
    const QString text = reader.required<QString>(key);
    if (auto date = internetDate::parse(text))
        return *date;
    throw json::DecodeError(QStringLiteral("%1: not an internet date-time: %2").arg(key, text));
}

// The execute bit on a folder is the right to enter it; without it the owner could not open the
// files inside.
constexpr QFileDevice::Permissions ownerOnlyFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner;

} // namespace

QString MailHeaderCache::Row::gruppe() const
{
    // Tested first, so money outranks topf: geld with topf "weg" gives "money and deadlines",
    // while the same row with eigene set falls through to "can go".
    if (geld && !eigene)
        return QStringLiteral("money and deadlines");
    if (topf == QLatin1String("antwort"))
        return QStringLiteral("reply needed");
    if (topf == QLatin1String("weg"))
        return QStringLiteral("can go");
    if (topf == QLatin1String("erledigt"))
        return QStringLiteral("answered");
    // Reached by "hinweis" and by any other unlisted topf, since fromJson accepts every string
    // there.
    return QStringLiteral("notice");
}

MailHeaderCache::Row MailHeaderCache::Row::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    // The values are matched to the fields by position, so this order must follow the declaration;
    // two swapped fields of the same type would still compile.
    return {r.required<QString>(QStringLiteral("konto")),   r.required<qint64>(QStringLiteral("uid")),
            r.required<QString>(QStringLiteral("von")),     r.required<QString>(QStringLiteral("name")),
            r.required<QString>(QStringLiteral("betreff")), requiredDate(r, QStringLiteral("datum")),
            r.required<bool>(QStringLiteral("ungelesen")),  r.required<QString>(QStringLiteral("topf")),
            r.required<bool>(QStringLiteral("geld")),       r.required<bool>(QStringLiteral("eigene")),
            r.required<bool>(QStringLiteral("bekannt")),    r.required<QString>(QStringLiteral("thread"))};
}

QJsonObject MailHeaderCache::Row::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("konto"), konto)
        .set(QStringLiteral("uid"), uid)
        .set(QStringLiteral("von"), von)
        .set(QStringLiteral("name"), name)
        .set(QStringLiteral("betreff"), betreff)
        .set(QStringLiteral("datum"), dates::toIso8601(datum))
        .set(QStringLiteral("ungelesen"), ungelesen)
        .set(QStringLiteral("topf"), topf)
        .set(QStringLiteral("geld"), geld)
        .set(QStringLiteral("eigene"), eigene)
        .set(QStringLiteral("bekannt"), bekannt)
        .set(QStringLiteral("thread"), thread)
        .object();
}

MailHeaderCache MailHeaderCache::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    // A file without agentsAllowed still decodes, with the switch off: all returns it, forAgents
    // does not.
    return {r.required<QString>(QStringLiteral("konto")), r.required<QString>(QStringLiteral("address")),
            requiredDate(r, QStringLiteral("at")), r.tolerant<bool>(QStringLiteral("agentsAllowed")).value_or(false),
            r.required<std::vector<Row>>(QStringLiteral("rows"))};
}

QJsonObject MailHeaderCache::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("konto"), konto)
        .set(QStringLiteral("address"), address)
        .set(QStringLiteral("at"), dates::toIso8601(at))
        .set(QStringLiteral("agentsAllowed"), agentsAllowed)
        .set(QStringLiteral("rows"), rows)
        .object();
}

const QStringList& MailHeaderCache::groups()
{
    // These texts must stay identical to those gruppe returns; the order here is for display and
    // differs from the order of its tests.
    static const QStringList all{QStringLiteral("reply needed"), QStringLiteral("money and deadlines"),
                                 QStringLiteral("notice"), QStringLiteral("can go"), QStringLiteral("answered")};
    return all;
}

QString MailHeaderCache::directory(const QString& domain)
{
    const QString name = domain == defaultDomain() ? QStringLiteral("mail-headers")
                                                   : QStringLiteral("mail-headers-") + domain;
    return locations::supportDir() + QLatin1Char('/') + name;
}

bool MailHeaderCache::isValidKonto(const QString& konto)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{4}$"));
    return form.match(konto).hasMatch();
}

std::optional<QString> MailHeaderCache::url(const QString& konto, const QString& folder)
{
    // Both write and remove get their path here: an absent result makes write throw and remove do
    // nothing.
    if (!isValidKonto(konto))
        return std::nullopt;
    return folder + QLatin1Char('/') + konto + QStringLiteral(".json");
}

std::optional<MailHeaderCache> MailHeaderCache::load(const QString& file)
{
    const auto bytes = files::readAll(file, files::cap::record, files::Links::refuse);
    if (!bytes)
        return std::nullopt;
    try {
        return fromJson(json::parseObject(*bytes));
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

std::vector<MailHeaderCache> MailHeaderCache::all(const QString& folder)
{
    std::vector<MailHeaderCache> caches;
    const QStringList entries = QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::NoSort);
    for (const QString& entry : entries)
        if (auto cache = load(folder + QLatin1Char('/') + entry))
            caches.push_back(std::move(*cache));
    // Plain string order, so upper case comes before lower: "Zoe@" precedes "amy@". The listing is
    // left unsorted because this step sets the order.
    std::stable_sort(caches.begin(), caches.end(),
                     [](const MailHeaderCache& a, const MailHeaderCache& b) { return a.address < b.address; });
    return caches;
}

std::vector<MailHeaderCache> MailHeaderCache::forAgents(const QString& folder)
{
    auto caches = all(folder);
    std::erase_if(caches, [](const MailHeaderCache& cache) { return !cache.agentsAllowed; });
    return caches;
}

void MailHeaderCache::write(const QString& folder) const
{
    const auto file = url(konto, folder);
    if (!file)
        throw MailHeaderCacheError("Mail header cache: not an account key: " + konto.toStdString());
    // mkpath also succeeds for an existing folder, so its permissions are set again at every
    // write, before the new file is placed in it.
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, ownerOnlyFolder))
        throw MailHeaderCacheError("Mail header cache: cannot prepare the folder " + folder.toStdString());
    const auto result = files::writeAtomically(*file, json::compact(toJson()), files::ownerOnly);
    if (!result)
        throw MailHeaderCacheError("Mail header cache: " + result.error().toStdString());
}

void MailHeaderCache::remove(const QString& konto, const QString& folder)
{
    if (const auto file = url(konto, folder))
        QFile::remove(*file);
}

} // namespace tavrin
