/*
 * Converts the project's record between JSON and its typed fields while carrying along what it
 * cannot interpret. Reading fills the fields and collects unknown members and undecodable blocks
 * in `preserved`; writing starts from `preserved` and lays the present fields over it. The two
 * directions must therefore agree on the key names.
 */
#include "Tavrin/Records/WibbeltData.h"

#include "Tavrin/Records/RecordsLog.h"
#include "common/Json.h"

namespace tavrin {

namespace {

// Members with a field of their own; the rest go to `preserved`. A decoded key missing here would
// be held twice, and clearing its field would then write the old value back. A key listed here
// without a field would be lost on the next write.
const QStringList knownKeys = {
    "wibbelt_version", "project_path", "last_scanned", "git",          "scoring",      "report",
    "retired",         "frozen",       "favorite",     "landing_url",  "rekindled_at", "scan",
    "mission",         "relevance",    "decision",     "owner_intent", "goal",         "in_progress_since",
    "rorarodor"};

// Writes a present value; an absent one leaves whatever raw block was kept under the key.
template <typename T>
void setPresent(json::ObjectWriter& writer, const QString& key, const std::optional<T>& value)
{
    // Skipping matters for a block that could not be decoded: its field is empty, and the raw JSON
    // taken from `preserved` has to survive the write. For a readable block nothing was kept, so
    // clearing its field removes the key.
    if (value)
        writer.set(key, *value);
}

// Keeps null members out of the unknown ones, since the record is written without nulls. Only the
// top level is filtered; nulls inside a nested object stay.
QJsonObject withoutNulls(const QJsonObject& members)
{
    QJsonObject kept;
    for (auto it = members.begin(); it != members.end(); ++it)
        if (!it.value().isNull())
            kept.insert(it.key(), it.value());
    return kept;
}

} // namespace

WibbeltData WibbeltData::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    WibbeltData d;
    d.wibbeltVersion = r.required<qint64>(QStringLiteral("wibbelt_version"));
    d.projectPath = r.required<QString>(QStringLiteral("project_path"));
    d.lastScanned = r.optional<QString>(QStringLiteral("last_scanned"));
    d.git = r.required<GitSummary>(QStringLiteral("git"));
    d.scoring = r.required<WibbeltScore>(QStringLiteral("scoring"));

    // Has to come before the lenient reads: their handlers insert unreadable blocks into
    // `preserved`, and this assignment would wipe them.
    d.preserved = withoutNulls(r.membersExcept(knownKeys));
    // Called for a block that fails to decode: logs the reason and keeps the raw value under its
    // key. The message uses d.projectPath, which is why the path is read before any block.
    const json::DropHandler dropBlock = [&](const QString& key, const QString& error) {
        qCWarning(lcRecords).noquote() << QStringLiteral(".wibbelt ") + d.projectPath + QStringLiteral(": block '")
                + key + QStringLiteral("' unreadable, dropped — ") + error;
        d.preserved.insert(key, r.object().value(key));
    };

    d.report = r.lenient<ReEntryReport>(QStringLiteral("report"), dropBlock);
    d.retired = r.optional<bool>(QStringLiteral("retired"));
    d.frozen = r.optional<bool>(QStringLiteral("frozen"));
    d.favorite = r.optional<qint64>(QStringLiteral("favorite"));
    d.landingUrl = r.optional<QString>(QStringLiteral("landing_url"));
    d.rekindledAt = r.optional<QString>(QStringLiteral("rekindled_at"));
    d.scan = r.lenient<ScanStatus>(QStringLiteral("scan"), dropBlock);
    d.mission = r.lenient<Mission>(QStringLiteral("mission"), dropBlock);
    d.relevance = r.lenient<RelevanceVerdict>(QStringLiteral("relevance"), dropBlock);
    d.decision = r.lenient<PortfolioDecision>(QStringLiteral("decision"), dropBlock);
    d.ownerIntent = r.lenient<OwnerIntent>(QStringLiteral("owner_intent"), dropBlock);
    d.goal = r.lenient<ProjectGoal>(QStringLiteral("goal"), dropBlock);
    // The in-progress mark is dropped without a word, but kept on disk like any other.
    d.inProgressSince = r.lenient<QString>(
        QStringLiteral("in_progress_since"),
        [&](const QString& key, const QString&) { d.preserved.insert(key, r.object().value(key)); });
    d.rorarodor = r.lenient<Rorarodor>(QStringLiteral("rorarodor"), dropBlock);
    return d;
}

QJsonObject WibbeltData::toJson() const
{
    // Seeded with the raw members first, so that a field set since then replaces the unreadable
    // block of the same key.
    json::ObjectWriter w(preserved);
    w.set(QStringLiteral("wibbelt_version"), wibbeltVersion);
    w.set(QStringLiteral("project_path"), projectPath);
    setPresent(w, QStringLiteral("last_scanned"), lastScanned);
    w.set(QStringLiteral("git"), git);
    w.set(QStringLiteral("scoring"), scoring);
    setPresent(w, QStringLiteral("report"), report);
    setPresent(w, QStringLiteral("retired"), retired);
    setPresent(w, QStringLiteral("frozen"), frozen);
    setPresent(w, QStringLiteral("favorite"), favorite);
    setPresent(w, QStringLiteral("landing_url"), landingUrl);
    setPresent(w, QStringLiteral("rekindled_at"), rekindledAt);
    setPresent(w, QStringLiteral("scan"), scan);
    setPresent(w, QStringLiteral("mission"), mission);
    setPresent(w, QStringLiteral("relevance"), relevance);
    setPresent(w, QStringLiteral("decision"), decision);
    setPresent(w, QStringLiteral("owner_intent"), ownerIntent);
    setPresent(w, QStringLiteral("goal"), goal);
    setPresent(w, QStringLiteral("in_progress_since"), inProgressSince);
    setPresent(w, QStringLiteral("rorarodor"), rorarodor);
    return w.object();
}

} // namespace tavrin
