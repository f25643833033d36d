#pragma once

// One reading of the Cloudflare account and its cache file: the scan writes it, the
// application and the MCP tool read it. Records encode one key per field, optional fields left
// out when absent; dates as internet date-times with whole seconds.

#include "common/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

namespace tavrin::Cloudflare {

// How a record writes its dates: the cache file uses internet date-times; the output of the
// one-shot "zone" command uses seconds since 2001-01-01.
enum class DateForm { InternetDate, ReferenceSeconds };

struct Action {
    QString action;
    QString source;
    qint64 count = 0;

    static Action fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const Action&) const = default;
};

struct Zone {
    QString id;
    QString name;
    QString plan;
    qint64 requests = 0;
    qint64 serverErrors = 0;
    std::vector<Action> security;
    std::optional<bool> measured; // absent: no traffic reading touched it; read like true

    double errorRate() const;
    qint64 blocked() const;
    qint64 challenged() const;

    static Zone fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const Zone&) const = default;
};

struct Worker {
    QString name;
    qint64 requests = 0;
    qint64 errors = 0;

    QString id() const { return name; }
    double errorRate() const;

    static Worker fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const Worker&) const = default;
};

struct PagesProject {
    QString name;
    std::vector<QString> domains;

    static PagesProject fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const PagesProject&) const = default;
};

struct Record {
    QString name;
    QString type;
    QString content;
    bool proxied = false;

    static Record fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const Record&) const = default;
};

struct Registration {
    bool autoRenew = false;
    std::optional<QDateTime> expires;

    static Registration fromJson(const QJsonValue& value, DateForm form = DateForm::InternetDate);
    QJsonObject toJson(DateForm form = DateForm::InternetDate) const;
    bool operator==(const Registration&) const = default;
};

struct ZoneState {
    std::optional<bool> scannerRule;
    std::optional<qint64> customRules;
    std::optional<bool> botFight;
    std::optional<QString> securityLevel;
    std::vector<Record> records;
    std::vector<QString> problems;
    std::optional<std::map<QString, QString>> settings;
    std::optional<Registration> registration;
    std::optional<std::vector<Record>> proxied;

    static ZoneState fromJson(const QJsonValue& value, DateForm form = DateForm::InternetDate);
    QJsonObject toJson(DateForm form = DateForm::InternetDate) const;
    bool operator==(const ZoneState&) const = default;
};

struct Snapshot {
    QDateTime at;
    qint64 days = 0;
    std::optional<QString> accountId;
    std::vector<Zone> zones;
    std::vector<Worker> workers;
    std::vector<QString> problems;
    QString tokenSource;
    std::optional<std::map<QString, ZoneState>> states; // by zone id
    std::optional<std::vector<PagesProject>> pages;

    static Snapshot fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const Snapshot&) const = default;
};

// "cloudflare.json" in the support folder for the release identifier, else
// "cloudflare-<domain>.json". Touches no file.
QString cacheURL(const QString& domain);
// Compact JSON, keys sorted at every depth, "/" written as "\/"; absent when encoding fails.
std::optional<QByteArray> encode(const Snapshot& snapshot);
// Absent when the file is missing, unreadable or does not decode.
std::optional<Snapshot> load(const QString& file);

// The lock every writer of the cache file holds while it writes: the scan as it replaces the
// file, a change as it writes one zone's state back, so neither undoes the other.
QString cacheLockPath(const QString& file);
// How long a writer waits for another's hold on that lock before its write is refused: a holder
// keeps it only for one read and one write of the file.
inline constexpr std::chrono::milliseconds cacheLockWait{5000};
// Under that lock: reads the file again, sets the state of `zoneId` alone and replaces the
// file atomically, so a scan that finished meanwhile keeps everything else. A file that is
// missing or does not decode is replaced by `fallback` with that state; one that no longer
// holds the zone is left as it is. Answers the snapshot written.
Result<Snapshot> storeZoneState(const QString& file, const QString& zoneId, const ZoneState& state,
                                const Snapshot& fallback);
// Replaces the file atomically under the lock.
Result<void> write(const QString& file, const Snapshot& snapshot);

} // namespace tavrin::Cloudflare
