/*
 * Turns a limit warning into a signal on disk and back. make() fills a value from its arguments
 * and a fresh id, encode() and decode() convert it to and from JSON, and write() puts the encoded
 * bytes at the path it is given, so a caller pairs it with filePath() of the same tool. Paths are
 * worked out on each call from the support folder and the bundle identifier. Whether this is the
 * release build decides both the file names and whether clearSeen() does anything.
 */
#include "Tavrin/Usage/PauseSignal.h"

#include "Tavrin/AI/ClaudeUsage.h"
#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Formatters.h"
#include "common/Locations.h"
#include "common/RemovalWalker.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace {

// Shared by filePath() and clearSeen(): a build under another identifier must touch neither the
// release build's signal files nor its markers.
bool releaseBuild()
{
    return locations::bundleIdentifier() == locations::releaseBundleIdentifier();
}

QString whenText(std::optional<double> minutes)
{
    if (!minutes)
        return QStringLiteral("soon");
    return QStringLiteral("in about %1 minutes").arg(ClaudeUsage::fiveMinuteSteps(*minutes));
}

} // namespace

QString PauseSignal::displayName(Tool tool)
{
    return tool == Tool::codex ? QStringLiteral("Codex") : QStringLiteral("Claude Code");
}

QString PauseSignal::filePath(Tool tool)
{
    QString name;
    // Any other build puts the tool and its own identifier in the name, so it cannot overwrite a
    // release signal.
    if (releaseBuild())
        name = tool == Tool::claude ? QStringLiteral("pause.json") : QStringLiteral("pause-codex.json");
    else
        name = QStringLiteral("pause-") + enumToString(tool) + u'-' + locations::bundleIdentifierOrUnbundled()
            + QStringLiteral(".json");
    return locations::supportDir() + u'/' + name;
}

QString PauseSignal::seenFolder()
{
    return locations::supportDir() + QStringLiteral("/pause-seen");
}

PauseSignal PauseSignal::make(Tool tool, std::optional<double> minutes, std::optional<QDateTime> resetsAt,
                              const QDateTime& now, const QString& userName)
{
    // The agent that takes over: a note about the Claude Code limit names Codex as the one to
    // continue, and the other way round.
    const QString other = displayName(tool == Tool::claude ? Tool::codex : Tool::claude);
    const QString resetPart = resetsAt
        ? QStringLiteral(" (free again only from ") + formatters::resetLabel(*resetsAt, now) + u')'
        : QString();
    // Joined with + rather than filled in with arg(), so a user name that holds something like %1
    // stays as it is.
    const QString text = QStringLiteral("Note from Tavrin on ") + userName + QStringLiteral("\u2019s behalf: the ")
        + displayName(tool) + QStringLiteral(" limit will be reached ") + whenText(minutes) + resetPart
        + QStringLiteral(". Bring your current work to a safe end now instead of being cut off mid-step: do not "
                         "start a new big step; save the current state (commit your changes the way this repo "
                         "usually does \u2014 do not push unless that is part of your task anyway); at the top of "
                         "STATE.md (or the project notes) write a block \u201c## \u00dcbergabe\u201d: what changed, "
                         "what is half done, the next step, which checks ran \u2014 so ")
        + other
        + QStringLiteral(" can continue there; stop background processes you started yourself; then halt and report "
                         "in three lines where to pick up. Safety and approval rules apply unchanged.");
    // A new id for each call, so markers kept for an earlier signal do not match this one.
    return {QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), now, now.addSecs(lifetimeSeconds), text};
}

QByteArray PauseSignal::encode() const
{
    const QJsonObject object{{QStringLiteral("id"), id},
                             {QStringLiteral("at"), dates::toUnixSeconds(at)},
                             {QStringLiteral("until"), dates::toUnixSeconds(until)},
                             {QStringLiteral("text"), text}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<PauseSignal> PauseSignal::decode(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // object() is empty when the bytes are no JSON object; the lookups then give undefined values
    // and the check below turns them down.
    const QJsonObject object = document.object();
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue at = object.value(QStringLiteral("at"));
    const QJsonValue until = object.value(QStringLiteral("until"));
    const QJsonValue text = object.value(QStringLiteral("text"));
    if (!document.isObject() || !id.isString() || !at.isDouble() || !until.isDouble() || !text.isString())
        return std::nullopt;
    return PauseSignal{id.toString(), dates::fromUnixSeconds(at.toDouble()), dates::fromUnixSeconds(until.toDouble()),
                       text.toString()};
}

Result<void> PauseSignal::write(const QString& path) const
{
    return files::writeAtomically(path, encode());
}

void PauseSignal::clear(const QString& path)
{
    QFile::remove(path);
}

void PauseSignal::clearSeen(const QSet<QString>& keeping)
{
    if (!releaseBuild())
        return;
    // Hidden and System bring in dot files and dangling links, which a plain listing passes over.
    // The iterator does not descend, so a folder counts as one entry.
    QDirIterator entries(seenFolder(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (keeping.contains(entry.fileName()))
            continue;
        RemovalWalker::removeBelow(seenFolder(), entry.filePath());
    }
}

} // namespace tavrin
