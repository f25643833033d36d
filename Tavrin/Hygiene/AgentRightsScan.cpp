/*
 * Reads the settings files of Claude Code and Codex and turns them into sources with graded rules
 * and notes. scan() starts from the home folder and the project list; each file passes through a
 * bounded read, a format check and then claude() or codex(), which return nothing when there is
 * nothing to show. Files that are refused, and list entries that are not text, end up as sentences
 * in the report's unread list. The Report methods compute their counts and sorted views anew from
 * the stored sources on each call.
 */
#include "Tavrin/Hygiene/AgentRightsScan.h"

#include "Tavrin/Hygiene/HygieneLog.h"
#include "common/BoundedRead.h"
#include "common/Text.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace tavrin::AgentRights {

namespace {

constexpr qint64 secondsPerDay = 86'400;

// The line up to a "#" that stands outside quotes.
QString withoutComment(const QString& line)
{
    QChar quote; // null outside quotes
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Inside quotes only the same kind of quote closes: in "it's # 1" the apostrophe ends
        // nothing and the # is kept.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'#') {
            return line.left(i);
        }
    }
    return line;
}

// Strips every quote of either kind from both ends, so """never""" becomes never. A value made of
// quotes alone becomes empty, which keyAndValue then rejects.
QString unquoted(QString value)
{
    while (!value.isEmpty() && (value.front() == u'"' || value.front() == u'\''))
        value.remove(0, 1);
    while (!value.isEmpty() && (value.back() == u'"' || value.back() == u'\''))
        value.chop(1);
    return value;
}

// Splits at the first equals sign after any leading ones: a = b=c gives the key a and the value
// b=c. A line without such a sign, or with an empty side, gives no pair.
std::optional<std::pair<QString, QString>> keyAndValue(const QString& line)
{
    qsizetype start = 0;
    while (start < line.size() && line[start] == u'=')
        ++start;
    const qsizetype equals = line.indexOf(u'=', start);
    if (equals < 0)
        return std::nullopt;
    const QString key = trimmedBlanks(line.mid(start, equals - start));
    const QString value = unquoted(trimmedBlanks(line.mid(equals + 1)));
    if (key.isEmpty() || value.isEmpty())
        return std::nullopt;
    return std::pair(key, value);
}

// Why a file that is there was not read: added to `unread`, when given, else logged.
void notRead(const QString& why, QStringList* unread)
{
    if (unread)
        unread->append(why); // the scan's caller reports it
    else
        qCWarning(lcHygiene).noquote() << why;
}

// The file's bytes; a refusal is added to `unread`, when given.
std::optional<QByteArray> settingsBytes(const QString& path, QStringList* unread)
{
    files::BoundedRead read = files::readBounded(path, files::cap::settings);
    if (read.refusal.isEmpty())
        return std::move(read.bytes);
    notRead(read.refusal, unread);
    return std::nullopt;
}

// Claude Code's settings are plain JSON: a comment, a trailing comma or a cut-off end makes the
// file unreadable to Claude Code too, so its rules are not taken as none but named as not read.
std::optional<QJsonObject> jsonObject(const QString& path, QStringList* unread)
{
    const std::optional<QByteArray> bytes = settingsBytes(path, unread);
    if (!bytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        notRead(QStringLiteral("%1 is not read: it is not plain JSON (%2 at byte %3)")
                    .arg(path, error.errorString())
                    .arg(error.offset),
                unread);
        return std::nullopt;
    }
    if (!document.isObject()) {
        notRead(QStringLiteral("%1 is not read: it is not a JSON object").arg(path), unread);
        return std::nullopt;
    }
    return document.object();
}

// An entry as the file writes it, cut short: what a note names.
QString entryText(const QJsonValue& entry)
{
    // A JSON document holds an array or an object, not a bare value. The entry is therefore
    // wrapped in an array and the two brackets are cut off again: [42] becomes 42.
    const QByteArray json = QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact);
    return text::graphemePrefix(QString::fromUtf8(json.mid(1, json.size() - 2)), 40);
}

// The text entries of the allow list; the others are named as not read.
QStringList allowList(const QString& path, const QJsonObject& permissions, QStringList* unread)
{
    // A missing list, or one that is not an array, becomes an empty array here and is not
    // reported.
    const QJsonArray allow = permissions.value(QStringLiteral("allow")).toArray();
    QStringList rules;
    QStringList others;
    for (qsizetype i = 0; i < allow.size(); ++i) {
        if (allow[i].isString())
            rules.append(allow[i].toString());
        else
            others.append(QStringLiteral("entry %1 (%2)").arg(i + 1).arg(entryText(allow[i])));
    }
    if (!others.isEmpty()) {
        const QString verb = others.size() == 1 ? QStringLiteral("is") : QStringLiteral("are");
        notRead(QStringLiteral("%1: the allow list's %2 %3 not text and not read")
                    .arg(path, others.join(QStringLiteral(", ")), verb),
                unread);
    }
    return rules;
}

// The mode is looked up inside the permissions object, the two switches at the top level of the
// settings.
std::vector<Rule> claudeNotes(const QJsonObject& settings, const QJsonObject& permissions)
{
    std::vector<Rule> notes;
    if (permissions.value(QStringLiteral("defaultMode")).toString() == QStringLiteral("bypassPermissions"))
        notes.push_back({QStringLiteral("defaultMode: bypassPermissions"), Level::weit,
                         QStringLiteral("Claude Code never asks here")});
    // Only a real JSON true counts; a missing key or the text "true" does not.
    const auto isTrue = [&](const char* key) { return settings.value(QString::fromUtf8(key)) == QJsonValue(true); };
    if (isTrue("skipDangerousModePermissionPrompt"))
        notes.push_back({QStringLiteral("skipDangerousModePermissionPrompt"), Level::riskant,
                         QStringLiteral("the warning before the no-asking mode is turned off")});
    if (isTrue("enableAllProjectMcpServers"))
        notes.push_back({QStringLiteral("enableAllProjectMcpServers"), Level::riskant,
                         QStringLiteral("every MCP server the repo brings starts without asking")});
    return notes;
}

// The note has level normal, so flagged() leaves it out and it does not raise worst(). It still
// makes the list of notes non-empty, which is enough for codex() to return a source.
std::vector<Rule> trustNote(int trusted)
{
    if (trusted == 0)
        return {};
    const QString count = QString::number(trusted);
    return {{QStringLiteral("trust_level = trusted (") + count + QStringLiteral("×)"), Level::normal,
             text::counted(trusted, QStringLiteral("project"), QStringLiteral("projects"))
                 + QStringLiteral(" marked as trusted")}};
}

// Counts through flagged(), so notes are included along with rules, and asking for Level::normal
// would give 0.
int count(const std::vector<Source>& sources, Level level)
{
    int found = 0;
    for (const Source& source : sources) {
        for (const Rule& rule : source.flagged())
            found += rule.level == level ? 1 : 0;
    }
    return found;
}

} // namespace

// Notes are collected before rules, and the stable sort keeps that order within a level. The sort
// compares Level values directly, so it depends on the order in which the levels are declared.
std::vector<Rule> Source::flagged() const
{
    std::vector<Rule> found;
    for (const std::vector<Rule>* list : {&notes, &rules})
        std::copy_if(list->begin(), list->end(), std::back_inserter(found),
                     [](const Rule& rule) { return rule.level != Level::normal; });
    std::stable_sort(found.begin(), found.end(), [](const Rule& a, const Rule& b) { return a.level > b.level; });
    return found;
}

// Like flagged(), this relies on the declared order of Level, with normal as the lowest. A source
// without notes and rules gives normal.
Level Source::worst() const
{
    Level worst = Level::normal;
    for (const std::vector<Rule>* list : {&notes, &rules}) {
        for (const Rule& rule : *list)
            worst = std::max(worst, rule.level);
    }
    return worst;
}

QString toString(Source::Kind kind)
{
    switch (kind) {
    case Source::Kind::claudeGlobal:
        return QStringLiteral("claudeGlobal");
    case Source::Kind::claudeProject:
        return QStringLiteral("claudeProject");
    case Source::Kind::claudeLocal:
        return QStringLiteral("claudeLocal");
    case Source::Kind::codex:
        return QStringLiteral("codex");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return {};
}

// Notes are not counted here, though wide() and risky() do count them. A file with an empty allow
// list and the bypassPermissions mode adds 0 here and 1 to wide().
int Report::ruleCount() const
{
    int rules = 0;
    for (const Source& source : sources)
        rules += int(source.rules.size());
    return rules;
}

int Report::wide() const
{
    return count(sources, Level::weit);
}

int Report::risky() const
{
    return count(sources, Level::riskant);
}

// Keeps the order in which scan() stored the sources; only projects() and recent() sort.
std::vector<Source> Report::global() const
{
    std::vector<Source> found;
    std::copy_if(sources.begin(), sources.end(), std::back_inserter(found), [](const Source& source) {
        return source.kind == Source::Kind::claudeGlobal || source.kind == Source::Kind::codex;
    });
    return found;
}

// Dormant projects come first, then the worst level, then the larger number of flagged entries,
// and finally the name. A project with shared and local settings can appear twice, once for each
// file.
std::vector<Source> Report::projects() const
{
    std::vector<Source> found;
    std::copy_if(sources.begin(), sources.end(), std::back_inserter(found), [](const Source& source) {
        return source.kind == Source::Kind::claudeProject || source.kind == Source::Kind::claudeLocal;
    });
    std::stable_sort(found.begin(), found.end(), [](const Source& a, const Source& b) {
        if (a.projectDormant != b.projectDormant)
            return a.projectDormant;
        if (a.worst() != b.worst())
            return a.worst() > b.worst();
        const std::size_t aFlagged = a.flagged().size();
        const std::size_t bFlagged = b.flagged().size();
        if (aFlagged != bFlagged)
            return aFlagged > bFlagged;
        // A source without a project name compares as an empty text and so comes before the named
        // ones.
        return a.project.value_or(QString()) < b.project.value_or(QString());
    });
    return found;
}

// Starts from projects(), so the global files are never among the results, and then replaces that
// order with newest first.
std::vector<Source> Report::recent(const QDateTime& now, int days) const
{
    std::vector<Source> found;
    for (const Source& source : projects()) {
        // The limit itself is outside: with 7 days, an age of 604799 seconds passes and 604800
        // does not. A time later than now gives a negative age and passes. The product is formed
        // in 64 bits, so a large number of days does not overflow.
        if (source.modified && source.modified->secsTo(now) < qint64(days) * secondsPerDay)
            found.push_back(source);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Source& a, const Source& b) { return *a.modified > *b.modified; });
    return found;
}

// Gives the time in UTC, and nothing when the file does not exist or its time is not valid.
std::optional<QDateTime> modified(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    const QDateTime at = info.lastModified().toUTC();
    return at.isValid() ? std::optional(at) : std::nullopt;
}

std::optional<Source> claude(const QString& path, Source::Kind kind, const std::optional<QString>& project,
                             bool dormant, QStringList* unread)
{
    const std::optional<QJsonObject> settings = jsonObject(path, unread);
    if (!settings)
        return std::nullopt;
    const QJsonObject permissions = settings->value(QStringLiteral("permissions")).toObject();
    // Runs before the early return below, so entries that are not text are named even when the
    // file yields no source.
    const QStringList allow = allowList(path, permissions, unread);
    std::vector<Rule> notes = claudeNotes(*settings, permissions);
    // A readable file without rules and notes is left out silently; it is not a failure and does
    // not go into unread.
    if (allow.isEmpty() && notes.empty())
        return std::nullopt;
    std::vector<Rule> rules;
    for (const QString& rule : allow)
        rules.push_back(classify(rule));
    return Source{kind, path, project, dormant, modified(path), std::move(rules), std::move(notes)};
}

// TOML is UTF-8 text without control characters other than tabs and line ends: anything else
// is not a configuration that Codex reads either, so its settings are named as not read.
std::optional<QString> tomlText(const QString& path, const QByteArray& bytes, QStringList* unread)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion has to come first: hasError() reports on what the decoder has already
    // processed.
    const QString text = decoder(bytes);
    const bool controls = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0x7f;
    });
    if (!decoder.hasError() && !controls)
        return text;
    // When both faults are present, the encoding is the one named.
    notRead(QStringLiteral("%1 is not read: it is not TOML text (%2)")
                .arg(path, decoder.hasError() ? QStringLiteral("not UTF-8") : QStringLiteral("control characters")),
            unread);
    return std::nullopt;
}

// Looks at the text line by line for three settings and does not build a full TOML tree. The
// source it returns has notes but no rules, so it adds nothing to ruleCount().
std::optional<Source> codex(const QString& path, QStringList* unread)
{
    const std::optional<QByteArray> bytes = settingsBytes(path, unread);
    if (!bytes)
        return std::nullopt;
    const std::optional<QString> text = tomlText(path, *bytes, unread);
    if (!text)
        return std::nullopt;
    std::vector<Rule> notes;
    QString section;
    int trusted = 0;
    for (const QString& raw : text->split(u'\n', Qt::SkipEmptyParts)) {
        // The second trim removes the blanks left before a comment: approval_policy = "never" # x
        // becomes approval_policy = "never", and keyAndValue then gives approval_policy and never.
        const QString line = trimmedBlanks(withoutComment(trimmedBlanks(raw)));
        if (line.startsWith(u'[')) {
            // Once a header has been seen, section is never empty again, so the two checks on it
            // below match only keys above the first table.
            section = line;
            continue;
        }
        const std::optional<std::pair<QString, QString>> entry = keyAndValue(line);
        if (!entry)
            continue;
        const auto& [key, value] = *entry;
        // Counted in whichever section it stands, unlike the two settings below, which must be at
        // the top level.
        if (key == QStringLiteral("trust_level") && value == QStringLiteral("trusted")) {
            ++trusted;
        } else if (section.isEmpty() && key == QStringLiteral("sandbox_mode")
                   && value == QStringLiteral("danger-full-access")) {
            notes.push_back({QStringLiteral("sandbox_mode = danger-full-access"), Level::weit,
                             QStringLiteral("Codex runs without a sandbox, with full access to the Mac")});
        } else if (section.isEmpty() && key == QStringLiteral("approval_policy") && value == QStringLiteral("never")) {
            notes.push_back(
                {QStringLiteral("approval_policy = never"), Level::weit, QStringLiteral("Codex never asks")});
        }
    }
    for (Rule& note : trustNote(trusted))
        notes.push_back(std::move(note));
    if (notes.empty())
        return std::nullopt;
    return Source{Source::Kind::codex, path, std::nullopt, false, modified(path), {}, std::move(notes)};
}

// Passes the report's own unread list to every reader, so during a scan the refusals are collected
// there and not logged. The order is global Claude files, Codex, then the projects as given.
Report scan(const QString& home, const std::vector<Project>& projects, const QDateTime& now)
{
    Report report;
    const auto keep = [&](std::optional<Source> source) {
        if (source)
            report.sources.push_back(std::move(*source));
    };
    for (const char* name : {"settings.json", "settings.local.json"})
        keep(claude(home + QStringLiteral("/.claude/") + QString::fromUtf8(name), Source::Kind::claudeGlobal,
                    std::nullopt, false, &report.unread));
    keep(codex(home + QStringLiteral("/.codex/config.toml"), &report.unread));
    QSet<QString> seen;
    for (const Project& project : projects) {
        // A path listed twice is read once, with the name and dormant flag of its first entry. A
        // project that is the home folder itself is skipped, because its settings were already
        // read above as global ones.
        if (seen.contains(project.path) || project.path == home)
            continue;
        seen.insert(project.path);
        keep(claude(project.path + QStringLiteral("/.claude/settings.json"), Source::Kind::claudeProject, project.name,
                    project.dormant, &report.unread));
        keep(claude(project.path + QStringLiteral("/.claude/settings.local.json"), Source::Kind::claudeLocal,
                    project.name, project.dormant, &report.unread));
    }
    report.checkedAt = now;
    return report;
}

} // namespace tavrin::AgentRights
