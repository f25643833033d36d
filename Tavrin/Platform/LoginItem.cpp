/*
 * Keeps the autostart entry in step with the user's choice. sync() first asks applies(), then
 * compares the wish with what status() reads from the file, and writes or removes the entry only
 * where needed. The file itself is the only state, so a change made outside the application is
 * seen at the next call.
 */
#include "Tavrin/Platform/LoginItem.h"
#include "Tavrin/Platform/PlatformLog.h"

#include "common/AtomicFile.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

namespace tavrin::LoginItem {

namespace {

// The Exec key's quoting: every argument in double quotes, with ", `, $ and \ escaped.
QString quotedForExec(const QString& argument)
{
    QString quoted = argument;
    // The backslash must come first: escaped last, it would double the backslashes just added for
    // the other characters. The argument a$b becomes "a\$b", quotes included.
    for (const QChar special : {u'\\', u'"', u'`', u'$'})
        quoted.replace(special, QStringLiteral("\\") + special);
    return u'"' + quoted + u'"';
}

Result<void> failed(const QString& reason)
{
    qCCritical(lcPlatform).noquote() << QStringLiteral("Anmeldeobjekt: ") + reason;
    return Result<void>::failure(reason);
}

} // namespace

bool applies()
{
    return locations::bundleIdentifier() == locations::releaseBundleIdentifier();
}

QString entryPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/autostart/") + locations::releaseBundleIdentifier() + QStringLiteral(".desktop");
}

Status status()
{
    const std::optional<QByteArray> entry = files::readAll(entryPath(), files::cap::settings);
    // No text counts as not registered, so sync(true) goes on to write the entry.
    if (!entry)
        return Status::notRegistered;
    const QList<QByteArray> lines = entry->split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        // Either line is enough, wherever it stands in the file, even beside lines that say the
        // opposite.
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return Status::switchedOff;
    }
    return Status::enabled;
}

QString entryText(const QString& executable)
{
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=Tavrin\nExec=") + quotedForExec(executable)
        + QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
}

Result<void> sync(bool wanted)
{
    if (!applies())
        return Result<void>::success();
    // An enabled entry is left untouched, whatever program its Exec line names.
    if (wanted && status() == Status::enabled)
        return Result<void>::success();
    const QString path = entryPath();
    if (!wanted) { // a switched-off entry goes too: the choice is the application's again
        // QFile::remove() fails on a missing file, so the existence test makes a repeated
        // switch-off succeed.
        if (QFile::exists(path) && !QFile::remove(path))
            return failed(QStringLiteral("The autostart entry %1 could not be removed.").arg(path));
        return Result<void>::success();
    }
    // Written in place of a switched-off entry too: the user asked for it again.
    const Result<void> written = files::writeAtomically(path,
                                                        entryText(QCoreApplication::applicationFilePath()).toUtf8());
    if (!written)
        return failed(written.error());
    return written;
}

} // namespace tavrin::LoginItem
