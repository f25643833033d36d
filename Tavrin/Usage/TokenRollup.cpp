/*
 * Keeps token totals per day and turns them into the history file's JSON and back. Rollup::add
 * files each transcript entry under its day, folder and model family and makes sure that a message
 * counts once. For that, `counted` holds the full details of recent messages by id, while `seen`
 * holds just a hash and a day for a longer span. Pruning drops what lies before the cutoffs, and
 * decodeRollup keeps the readable parts of a damaged file.
 */
#include "Tavrin/Usage/TokenRollup.h"

#include "Tavrin/Usage/TranscriptLine.h"
#include "common/Sha256.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace tavrin::ClaudeTokenHistory {

namespace {

const QString daysKey = QStringLiteral("days");
const QString offsetsKey = QStringLiteral("offsets");
const QString countedKey = QStringLiteral("counted");
const QString seenKey = QStringLiteral("seen");

// The seen messages by day: "day": Base64 of the sorted hashes, eight bytes each, little-endian.
std::map<QString, QByteArray> seenByDay(const QHash<quint64, QString>& seen)
{
    std::map<QString, std::vector<quint64>> days;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        days[it.value()].push_back(it.key());
    std::map<QString, QByteArray> packed;
    for (auto& [day, hashes] : days) {
        // A QHash has no fixed order; sorting gives the same text for the same set of messages.
        // Three hashes make 24 bytes, which is 32 Base64 characters.
        std::sort(hashes.begin(), hashes.end());
        QByteArray bytes(qsizetype(hashes.size() * sizeof(quint64)), Qt::Uninitialized);
        for (std::size_t n = 0; n < hashes.size(); ++n)
            qToLittleEndian(hashes[n], bytes.data() + n * sizeof(quint64));
        packed.emplace(day, bytes.toBase64());
    }
    return packed;
}

// Decodes "seen" into `seen`; false when it is there but not whole.
bool decodeSeen(const QJsonValue& value, QHash<quint64, QString>& seen)
{
    if (value.isUndefined()) // written before messages were remembered for the year
        return true;
    if (!value.isObject())
        return false;
    bool whole = true;
    const QJsonObject days = value.toObject();
    for (auto it = days.begin(); it != days.end(); ++it) {
        const auto decoded = QByteArray::fromBase64Encoding(it.value().toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        // The string check is needed on its own, as toString() turns any other type into an empty
        // string, which decodes without an error. A length such as 20 bytes would cut a hash in
        // half. A bad day is skipped and the others are still read.
        if (!it.value().isString() || !decoded || decoded.decoded.size() % qsizetype(sizeof(quint64)) != 0) {
            whole = false;
            continue;
        }
        for (qsizetype at = 0; at < decoded.decoded.size(); at += qsizetype(sizeof(quint64)))
            seen.insert(qFromLittleEndian<quint64>(decoded.decoded.constData() + at), it.key());
    }
    return whole;
}

// The file is written by hand rather than through QJsonObject: a year of days with their
// folders is thousands of small objects, and the history is saved after every change.
void appendString(QByteArray& out, const QString& text)
{
    out += '"';
    for (const char byte : text.toUtf8()) {
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += byte;
        } else if (byte >= 0 && byte < 0x20) {
            out += QByteArray("\\u00") + QByteArray::number(int(byte), 16).rightJustified(2, '0');
        } else {
            out += byte;
        }
    }
    out += '"';
}

void appendTally(QByteArray& out, const Tally& tally)
{
    out += "{\"input\":" + QByteArray::number(tally.input) + ",\"output\":" + QByteArray::number(tally.output)
        + ",\"cacheWrite\":" + QByteArray::number(tally.cacheWrite)
        + ",\"cacheRead\":" + QByteArray::number(tally.cacheRead) + '}';
}

// {"key":value,…} with `value` appending each value.
template <typename Map, typename Value>
void appendObject(QByteArray& out, const Map& map, Value value)
{
    out += '{';
    bool first = true;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!first)
            out += ',';
        first = false;
        // std::map iterators point to a pair, QHash iterators offer key() and value(); this picks
        // the matching form when the template is compiled.
        if constexpr (requires { it->first; }) {
            appendString(out, it->first);
            out += ':';
            value(out, it->second);
        } else {
            appendString(out, it.key());
            out += ':';
            value(out, it.value());
        }
    }
    out += '}';
}

std::optional<std::map<QString, Tally>> decodeTallyMap(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    std::map<QString, Tally> map;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto tally = Tally::fromJson(it.value());
        // One bad tally rejects the whole map: a day with a folder missing would look complete but
        // be too small.
        if (!tally)
            return std::nullopt;
        map.emplace(it.key(), *tally);
    }
    return map;
}

std::optional<Day> decodeDay(const QJsonValue& value)
{
    // Anything but an object becomes an empty one here, whose missing members then fail to decode.
    const QJsonObject object = value.toObject();
    auto projects = decodeTallyMap(object.value(QStringLiteral("projects")));
    auto models = decodeTallyMap(object.value(QStringLiteral("models")));
    if (!projects || !models)
        return std::nullopt;
    return Day{std::move(*projects), std::move(*models)};
}

std::optional<Counted> decodeCounted(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue day = object.value(QStringLiteral("day"));
    const QJsonValue cwd = object.value(QStringLiteral("cwd"));
    const QJsonValue model = object.value(QStringLiteral("model"));
    const auto tally = Tally::fromJson(object.value(QStringLiteral("tally")));
    // The folder may be empty, which stands for a session without one, but it has to be a string.
    if (!day.isString() || !cwd.isString() || !model.isString() || !tally)
        return std::nullopt;
    return Counted{day.toString(), cwd.toString(), model.toString(), *tally};
}

std::optional<quint64> decodeOffset(const QJsonValue& value)
{
    const double number = value.toDouble(-1);
    // The default of -1 and the type check refuse what is no number, and the comparison with trunc
    // refuses 3.5. The result is read with toInteger() so that it does not pass through the
    // double.
    if (!value.isDouble() || number < 0 || number != std::trunc(number))
        return std::nullopt;
    return quint64(value.toInteger());
}

// Decodes each member of `value` (an object) with `decode` into `into`; true when every
// member did, and the object was there.
template <typename Decode, typename Into>
bool decodeEach(const QJsonValue& value, Decode decode, Into& into)
{
    if (!value.isObject())
        return false;
    bool whole = true;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A member that fails is left out and the rest are kept, so the caller gets what could be
        // read along with the false result.
        if (auto decoded = decode(it.value()))
            into[it.key()] = std::move(*decoded);
        else
            whole = false;
    }
    return whole;
}

} // namespace

QString key(const QDateTime& time, const QTimeZone& zone)
{
    // The day depends on the zone: 23:30 UTC is already the next day at UTC+1. The zero padding
    // makes text order equal date order, which the day map's lower_bound and the cutoff
    // comparisons rely on.
    const QDate date = time.toTimeZone(zone).date();
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

quint64 messageHash(const ClaudeUsage::Entry& entry)
{
    // The line feed keeps id and request apart: "ab" with "c" and "a" with "bc" hash differently.
    // The first eight digest bytes are read as little-endian on every platform, because the values
    // are stored in the file.
    const QByteArray digest = Sha256::hash(QString(entry.id + u'\n' + entry.request).toUtf8());
    return qFromLittleEndian<quint64>(digest.constData());
}

// A message that comes again replaces its earlier count instead of adding to it. If it was first
// filed with 100 output tokens and now has 250, the 100 are taken out and the 250 put in, so the
// day gains 150.
void Rollup::add(const ClaudeUsage::Entry& entry, const QTimeZone& zone)
{
    const QString day = key(entry.at, zone);
    const QString project = entry.cwd.value_or(QString());
    const QString family = ClaudeUsage::family(entry.model);
    const quint64 message = messageHash(entry);
    const auto earlier = counted.constFind(entry.id);
    // Counted before its details were dropped: what it added stays, once.
    if (earlier == counted.cend() && seen.contains(message))
        return;
    if (earlier != counted.cend()) {
        // The earlier tally is taken out where it was filed, by the stored day, folder and family,
        // since the new entry may name others. `earlier` points into `counted`, so it has to be
        // used before the insert below.
        Day& earlierDay = days[earlier->day];
        earlierDay.projects[earlier->cwd] -= earlier->tally;
        earlierDay.models[earlier->model] -= earlier->tally;
    }
    const auto target = days.try_emplace(day).first;
    target->second.projects[project] += entry.tally;
    target->second.models[family] += entry.tally;
    // Overwrites the record for this id, so a third version takes out the second one and not the
    // first.
    counted.insert(entry.id, Counted{day, project, family, entry.tally});
    seen.insert(message, target->first); // shares the day's key text
}

Rollup Rollup::pruned(const QString& dayCutoff, const QString& countedCutoff, const QString& seenCutoff) const
{
    // Built anew rather than copied and thinned: during a first pass `counted` holds every
    // message of the year, and only three days of it stay.
    Rollup kept;
    // The cutoff day itself stays, here as in the two other comparisons.
    kept.days.insert(days.lower_bound(dayCutoff), days.end());
    kept.offsets = offsets;
    for (auto it = counted.cbegin(); it != counted.cend(); ++it) {
        if (it->day >= countedCutoff)
            kept.counted.insert(it.key(), it.value());
    }
    kept.seen = seen;
    kept.seen.removeIf([&](const auto& item) { return item.value() < seenCutoff; });
    return kept;
}

void Rollup::prune(const QString& dayCutoff, const QString& countedCutoff, const std::optional<QString>& seenCutoff)
{
    // Thins the rollup in place, unlike pruned(). With a cutoff of 2026-01-01, the day 2025-12-31
    // goes and 2026-01-01 stays.
    days.erase(days.begin(), days.lower_bound(dayCutoff));
    counted.removeIf([&](const auto& item) { return item.value().day < countedCutoff; });
    // Without a cutoff the walk over all remembered messages is spared.
    if (seenCutoff)
        seen.removeIf([&](const auto& item) { return item.value() < *seenCutoff; });
}

void Rollup::keepLargerDays(const std::map<QString, Day>& kept)
{
    const auto total = [](const Day& day) {
        qint64 sum = 0;
        // The models alone are enough, as the projects hold the same tokens again. Cache reads are
        // added because counted() leaves them out.
        for (const auto& [model, tally] : day.models)
            sum += tally.counted() + tally.cacheRead;
        return sum;
    };
    for (const auto& [dayKey, day] : kept) {
        const auto rebuilt = days.find(dayKey);
        // A day whose transcripts are partly gone is rebuilt too small, or not at all. The larger
        // version replaces the day whole, as adding the two would count messages twice: 900 kept
        // against 400 rebuilt gives 900. On a tie the rebuilt day stays.
        if (rebuilt == days.end() || total(rebuilt->second) < total(day))
            days.insert_or_assign(dayKey, day);
    }
}

QByteArray Rollup::toJson() const
{
    QByteArray out;
    // The member names written here must match the key constants that decodeRollup reads by. A
    // missing "seen" would even pass as an older file and not be noticed as damage.
    out += "{\"days\":";
    appendObject(out, days, [](QByteArray& into, const Day& day) {
        into += "{\"projects\":";
        appendObject(into, day.projects, appendTally);
        into += ",\"models\":";
        appendObject(into, day.models, appendTally);
        into += '}';
    });
    out += ",\"offsets\":";
    appendObject(out, offsets, [](QByteArray& into, quint64 offset) { into += QByteArray::number(offset); });
    out += ",\"counted\":";
    appendObject(out, counted, [](QByteArray& into, const Counted& counted) {
        into += "{\"day\":";
        appendString(into, counted.day);
        into += ",\"cwd\":";
        appendString(into, counted.cwd);
        into += ",\"model\":";
        appendString(into, counted.model);
        into += ",\"tally\":";
        appendTally(into, counted.tally);
        into += '}';
    });
    out += ",\"seen\":";
    appendObject(out, seenByDay(seen), [](QByteArray& into, const QByteArray& hashes) {
        into += '"' + hashes + '"'; // Base64 needs no escaping
    });
    out += '}';
    return out;
}

DecodedRollup decodeRollup(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Empty data ends here too, as it is not valid JSON; the result is an empty rollup marked as
    // damaged.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return DecodedRollup{{}, true};
    const QJsonObject file = document.object();
    DecodedRollup decoded;
    // Each part is decoded in a statement of its own rather than in one && chain, which would stop
    // at the first failure and leave the later parts unread.
    const bool days = decodeEach(file.value(daysKey), decodeDay, decoded.rollup.days);
    const bool offsets = decodeEach(file.value(offsetsKey), decodeOffset, decoded.rollup.offsets);
    const bool counted = decodeEach(file.value(countedKey), decodeCounted, decoded.rollup.counted);
    const bool seen = decodeSeen(file.value(seenKey), decoded.rollup.seen);
    decoded.damaged = !days || !offsets || !counted || !seen;
    return decoded;
}

} // namespace tavrin::ClaudeTokenHistory
