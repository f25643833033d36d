/*
 * Turns a job off or on by first working out which route fits it and then taking that route: way()
 * decides for switchOff(), wayOn() for switchOn(). Desktop entries go through writeEntry(), which
 * reads the text, passes it to hidden() or shown() and replaces the file atomically; units go to
 * systemctl under the user's manager. The route is worked out afresh inside each switch, so an
 * answer a caller got earlier is not relied on. The Job is read only: its disabled flag keeps its
 * old value after a switch.
 */
#include "Tavrin/Hygiene/AutostartSwitch.h"

#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/LaunchError.h"
#include "common/Locations.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>

namespace tavrin::AutostartSwitch {

namespace {

using Autostart::Job;

constexpr std::chrono::seconds systemctlTimeout{20};

QString userAutostart(const QString& home)
{
    return locations::userConfigDir(home) + QStringLiteral("/autostart");
}

QString userUnits(const QString& home)
{
    return locations::userConfigDir(home) + QStringLiteral("/systemd/user");
}

// Whether a target of the user's own unit folder wants `unit`: what `disable` takes away.
bool wantedByTheUser(const QString& unit, const QString& home)
{
    const QDir units(userUnits(home));
    const QStringList wants = units.entryList({QStringLiteral("*.wants")}, QDir::Dirs | QDir::NoDotAndDotDot);
    return std::ranges::any_of(wants, [&](const QString& want) {
        const QFileInfo link(units.filePath(want) + u'/' + unit);
        // exists() follows a link and is false when its target is gone, so isSymLink() is asked
        // first: a dangling link in default.target.wants still counts as wanted.
        return link.isSymLink() || link.exists();
    });
}

bool inFolder(const QString& path, const QString& folder)
{
    return QFileInfo(path).absolutePath() == folder;
}

// The same path for `from` and `to` edits an entry in place; different paths make a changed copy
// and leave `from` as it was. `change` gets the whole text, and nothing is written when the read
// fails.
Result<void> writeEntry(const QString& from, const QString& to, QByteArray (*change)(const QByteArray&))
{
    // Writing over a link would not change the entry it names.
    if (QFileInfo(to).isSymLink())
        return Result<void>::failure(QStringLiteral("the entry is a link"));
    const std::optional<QByteArray> entry = files::readAll(from, files::cap::settings);
    if (!entry)
        return Result<void>::failure(QStringLiteral("the entry could not be read"));
    return files::writeAtomically(to, change(*entry));
}

Result<void> writeHidden(const QString& from, const QString& to)
{
    return writeEntry(from, to, &hidden);
}

// "disable" or "enable" of one of the user's units.
Result<void> userSystemctl(const QString& verb, const QString& unit)
{
    const std::optional<QString> systemctl = ToolLocator::find(QStringLiteral("systemctl"));
    if (!systemctl)
        return Result<void>::failure(QStringLiteral("systemctl is not installed"));
    try {
        // The "--" ends the options, so a unit whose name starts with a dash is still taken as a
        // unit.
        const ProcessResult done = ProcessRunner::run(
            {.program = *systemctl,
             .arguments = {QStringLiteral("--user"), verb, QStringLiteral("--"), unit},
             .timeout = systemctlTimeout,
             .gated = true});
        if (done.succeeded())
            return Result<void>::success();
        return Result<void>::failure(done.errorOutput.trimmed().isEmpty() ? QStringLiteral("systemctl failed")
                                                                          : done.errorOutput.trimmed());
    } catch (const LaunchError& error) {
        return Result<void>::failure(QString::fromUtf8(error.what()));
    }
}

} // namespace

Way way(const Job& job, const QString& home)
{
    // A path that is not UTF-8 has no QString to write by; a crontab line has no file.
    const QString path = QFile::decodeName(job.file);
    if (job.disabled || job.file.isEmpty() || QFile::encodeName(path) != job.file)
        return Way::none;
    const QString name = QFileInfo(path).fileName();
    if (path.endsWith(QStringLiteral(".desktop"))) {
        if (job.scope == Job::Scope::user && inFolder(path, userAutostart(home)))
            return Way::hideEntry;
        // An existing override is the user's own file and is not written over with a copy of the
        // system's entry.
        if (job.scope == Job::Scope::agents && !QFileInfo::exists(overrideFile(job, home)))
            return Way::overrideEntry;
        return Way::none;
    }
    // The scope may be user or agents: a unit file the system installs can be wanted by a link in
    // the user's folder, and that link is what disable removes.
    if (path.endsWith(QStringLiteral(".service")) && job.scope != Job::Scope::daemons && wantedByTheUser(name, home))
        return Way::disableUnit;
    return Way::none;
}

QString overrideFile(const Job& job, const QString& home)
{
    return userAutostart(home) + u'/' + QFileInfo(QFile::decodeName(job.file)).fileName();
}

QByteArray hidden(const QByteArray& entry)
{
    QByteArrayList lines = entry.split('\n');
    qsizetype header = -1;
    bool inEntry = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            if (inEntry && header < 0)
                header = i;
        } else if (inEntry && line.startsWith("Hidden") && line.mid(6).trimmed().startsWith('=')) {
            // mid(6) above skipped the word Hidden, so "Hidden = false" is replaced here while a
            // longer key such as "HiddenX=1" is passed over.
            lines[i] = "Hidden=true";
            return lines.join('\n');
        }
    }
    if (header < 0)
        return entry;
    // Right under the header the key is sure to fall inside the group: "[Desktop Entry]", "Name=A"
    // becomes "[Desktop Entry]", "Hidden=true", "Name=A". At the end of the text it could land in
    // a later group.
    lines.insert(header + 1, "Hidden=true");
    return lines.join('\n');
}

Result<void> switchOff(const Job& job, const QString& home)
{
    const QString path = QFile::decodeName(job.file);
    switch (way(job, home)) {
    case Way::hideEntry:
        return writeHidden(path, path);
    case Way::overrideEntry:
        return writeHidden(path, overrideFile(job, home));
    case Way::disableUnit:
        return userSystemctl(QStringLiteral("disable"), QFileInfo(path).fileName());
    case Way::none:
        break;
    }
    return Result<void>::failure(QStringLiteral("it cannot be turned off from here"));
}

Way wayOn(const Job& job, const QString& home)
{
    const QString path = QFile::decodeName(job.file);
    if (!job.disabled || job.file.isEmpty() || QFile::encodeName(path) != job.file)
        return Way::none;
    // The folder decides here, not the scope, so a copy made by the overrideEntry route comes back
    // as hideEntry.
    if (path.endsWith(QStringLiteral(".desktop")) && inFolder(path, userAutostart(home)))
        return Way::hideEntry;
    if (path.endsWith(QStringLiteral(".service")) && inFolder(path, userUnits(home)))
        return Way::disableUnit;
    return Way::none;
}

// Unlike hidden(), it adds no key and goes on past the first match. Text with neither key comes
// back byte for byte, which onlyHidesTheSystemEntry() uses to tell that an entry is on.
QByteArray shown(const QByteArray& entry)
{
    QByteArrayList lines = entry.split('\n');
    bool inEntry = false;
    const auto keyIs = [](const QByteArray& line, const QByteArray& key) {
        return line.startsWith(key) && line.mid(key.size()).trimmed().startsWith('=');
    };
    for (QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && keyIs(line, "Hidden"))
            raw = "Hidden=false";
        else if (inEntry && keyIs(line, "X-GNOME-Autostart-enabled"))
            raw = "X-GNOME-Autostart-enabled=true";
    }
    return lines.join('\n');
}

namespace {

// Whether the user's entry is only the copy that hid every user's entry of its name, which is on
// by itself: without the copy that entry starts again as it is, and a copy left with
// Hidden=false would go on hiding what the system's entry becomes.
bool onlyHidesTheSystemEntry(const QString& path)
{
    if (QFileInfo(path).isSymLink())
        return false;
    const QString system = locations::systemPath(QStringLiteral("/etc/xdg/autostart/")) + QFileInfo(path).fileName();
    const std::optional<QByteArray> theirs = files::readAll(system, files::cap::settings);
    const std::optional<QByteArray> mine = files::readAll(path, files::cap::settings);
    // shown() leaving theirs unchanged means the system's entry is not switched off itself;
    // hidden() of it equalling mine means the user's file is exactly what switchOff() would write.
    // A line the user added makes this false, and switchOn() then edits the file instead of
    // removing it.
    return theirs && mine && shown(*theirs) == *theirs && hidden(*theirs) == *mine;
}

} // namespace

Result<void> switchOn(const Job& job, const QString& home)
{
    const QString path = QFile::decodeName(job.file);
    switch (wayOn(job, home)) {
    case Way::hideEntry:
        if (onlyHidesTheSystemEntry(path))
            return QFile::remove(path) ? Result<void>::success()
                                       : Result<void>::failure(QStringLiteral("the copy could not be removed"));
        return writeEntry(path, path, &shown);
    case Way::disableUnit:
        return userSystemctl(QStringLiteral("enable"), QFileInfo(path).fileName());
    case Way::overrideEntry:
    case Way::none:
        break;
    }
    return Result<void>::failure(QStringLiteral("it cannot be turned on from here"));
}

} // namespace tavrin::AutostartSwitch
