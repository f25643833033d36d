#include "Tavrin/Usage/TokenRollup.h"

#include "Tavrin/Usage/TranscriptLine.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace tavrin::ClaudeTokenHistory {

namespace {

const QString daysKey = QStringLiteral("days");
const QString offsetsKey = QStringLiteral("offsets");
const QString countedKey = QStringLiteral("counted");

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
        if (!tally)
            return std::nullopt;
        map.emplace(it.key(), *tally);
    }
    return map;
}

std::optional<Day> decodeDay(const QJsonValue& value)
{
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
    if (!day.isString() || !cwd.isString() || !model.isString() || !tally)
        return std::nullopt;
    return Counted{day.toString(), cwd.toString(), model.toString(), *tally};
}

std::optional<quint64> decodeOffset(const QJsonValue& value)
{
    const double number = value.toDouble(-1);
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
    const QDate date = time.toTimeZone(zone).date();
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

void Rollup::add(const ClaudeUsage::Entry& entry, const QTimeZone& zone)
{
    const QString day = key(entry.at, zone);
    const QString project = entry.cwd.value_or(QString());
    const QString family = ClaudeUsage::family(entry.model);
    const auto earlier = counted.constFind(entry.id);
    if (earlier != counted.cend()) {
        Day& earlierDay = days[earlier->day];
        earlierDay.projects[earlier->cwd] -= earlier->tally;
        earlierDay.models[earlier->model] -= earlier->tally;
    }
    Day& target = days[day];
    target.projects[project] += entry.tally;
    target.models[family] += entry.tally;
    counted.insert(entry.id, Counted{day, project, family, entry.tally});
}

Rollup Rollup::pruned(const QString& dayCutoff, const QString& countedCutoff) const
{
    // Built anew rather than copied and thinned: during a first pass `counted` holds every
    // message of the year, and only three days of it stay.
    Rollup kept;
    kept.days.insert(days.lower_bound(dayCutoff), days.end());
    kept.offsets = offsets;
    for (auto it = counted.cbegin(); it != counted.cend(); ++it) {
        if (it->day >= countedCutoff)
            kept.counted.insert(it.key(), it.value());
    }
    return kept;
}

void Rollup::prune(const QString& dayCutoff, const QString& countedCutoff)
{
    days.erase(days.begin(), days.lower_bound(dayCutoff));
    counted.removeIf([&](const auto& item) { return item.value().day < countedCutoff; });
}

void Rollup::keepLargerDays(const std::map<QString, Day>& kept)
{
    const auto total = [](const Day& day) {
        qint64 sum = 0;
        for (const auto& [model, tally] : day.models)
            sum += tally.counted() + tally.cacheRead;
        return sum;
    };
    for (const auto& [dayKey, day] : kept) {
        const auto rebuilt = days.find(dayKey);
        if (rebuilt == days.end() || total(rebuilt->second) < total(day))
            days.insert_or_assign(dayKey, day);
    }
}

QByteArray Rollup::toJson() const
{
    QByteArray out;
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
    out += '}';
    return out;
}

DecodedRollup decodeRollup(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return DecodedRollup{{}, true};
    const QJsonObject file = document.object();
    DecodedRollup decoded;
    const bool days = decodeEach(file.value(daysKey), decodeDay, decoded.rollup.days);
    const bool offsets = decodeEach(file.value(offsetsKey), decodeOffset, decoded.rollup.offsets);
    const bool counted = decodeEach(file.value(countedKey), decodeCounted, decoded.rollup.counted);
    decoded.damaged = !days || !offsets || !counted;
    return decoded;
}

} // namespace tavrin::ClaudeTokenHistory
