/*
 * Builds the paths of the program's folders and files from the environment, the home folder and
 * the process's bundle identifier. The identifier is the one piece of shared state and goes into
 * support file names, so it has to be set before the first such name is built, or the process uses
 * the "unbundled" files. The environment is read again on each call. Only ensureDir and
 * supportFileMovedFrom change the disk.
 */
#include "common/Locations.h"

#include "common/CommonLog.h"
#include "common/OwnFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <sys/stat.h>

#ifndef TAVRIN_BUNDLE_ID
#define TAVRIN_BUNDLE_ID "org.tavrin.Tavrin"
#endif

namespace tavrin::locations {

namespace {

// Guards currentIdentifier; readers get a copy, so none holds a reference into it while another
// thread sets it.
QMutex identifierMutex;
std::optional<QString> currentIdentifier;

QString xdgFolder(const char* variable, const QString& fallbackBelowHome)
{
    QString base = qEnvironmentVariable(variable);
    // A relative value counts as unset, so the result does not depend on the working directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = homeDir() + QLatin1Char('/') + fallbackBelowHome;
    return QDir::cleanPath(base + QStringLiteral("/Wibbelt"));
}

} // namespace

QString releaseBundleIdentifier()
{
    return QStringLiteral(TAVRIN_BUNDLE_ID);
}

QString developmentBundleIdentifier()
{
    return releaseBundleIdentifier() + QStringLiteral(".dev");
}

std::optional<QString> bundleIdentifier()
{
    QMutexLocker lock(&identifierMutex);
    return currentIdentifier;
}

void setBundleIdentifier(std::optional<QString> identifier)
{
    QMutexLocker lock(&identifierMutex);
    currentIdentifier = std::move(identifier);
}

QString bundleIdentifierOrUnbundled()
{
    return bundleIdentifier().value_or(QStringLiteral("unbundled"));
}

QString homeDir()
{
    return QDir::homePath();
}
QString userConfigDir(const QString& home)
{
    const QString set = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The variable speaks for the user running this process, so another user's home gets its own
    // .config.
    if (QDir::cleanPath(home) == QDir::cleanPath(homeDir()) && QDir::isAbsolutePath(set))
        return QDir::cleanPath(set);
    return home + QStringLiteral("/.config");
}
QString supportDir()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}
QString logDir()
{
    return xdgFolder("XDG_STATE_HOME", QStringLiteral(".local/state"));
}
QString systemRoot()
{
    const QString set = qEnvironmentVariable("TAVRIN_SYSTEM_ROOT");
    // An unset variable gives an empty string, which is not absolute, so it ends at "/" too.
    return QDir::isAbsolutePath(set) ? QDir::cleanPath(set) : QStringLiteral("/");
}

QString systemPath(const QString& path)
{
    const QString root = systemRoot();
    // Under "/" the path stays as it is, since joining would give "//etc"; under "/tmp/t",
    // "/etc/xdg" becomes "/tmp/t/etc/xdg".
    return root == u'/' ? path : root + path;
}

QString cacheDir()
{
    return xdgFolder("XDG_CACHE_HOME", QStringLiteral(".cache"));
}
QString configDir()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString supportFileName(const QString& stem, const QString& extension)
{
    return supportFileNameForDomain(stem, extension, bundleIdentifierOrUnbundled());
}

QString supportFileNameForDomain(const QString& stem, const QString& extension, const QString& domain)
{
    if (domain == releaseBundleIdentifier())
        return stem + extension;
    return stem + QLatin1Char('-') + domain + extension;
}

QString supportFile(const QString& stem, const QString& extension)
{
    return supportDir() + QLatin1Char('/') + supportFileName(stem, extension);
}

QString supportFileMovedFrom(const QString& stem, const QString& extension, const QString& formerExtension)
{
    const QString file = supportFile(stem, extension);
    const QString former = supportFile(stem, formerExtension);
    // The new file wins when both exist, and the former one then stays untouched. The name
    // returned is the new one in every case, so after a failed move the caller may find nothing
    // there.
    if (QFileInfo::exists(former) && !QFileInfo::exists(file) && !QFile::rename(former, file))
        qCWarning(lcCommon).noquote() << QStringLiteral("%1 could not be renamed to %2").arg(former, file);
    return file;
}

bool ensureDir(const QString& folder)
{
    const QString own = ownFolders::containing(QDir(folder).absolutePath());
    if (own.isEmpty())
        return QDir().mkpath(folder);
    // Above the own folder lie the user's XDG folders, theirs to shape; from it down each
    // folder is made the user's alone (common/OwnFolders), never wider for a moment.
    if (!QDir().mkpath(QFileInfo(own).path()))
        return false;
    // What is left of the path below the own folder: for ".../Wibbelt/a/b" the parts "a" and "b",
    // for the own folder itself none.
    const QStringList below =
        QDir::cleanPath(QDir(folder).absolutePath()).mid(own.size()).split(u'/', Qt::SkipEmptyParts);
    QString current = own;
    // Round -1 makes the own folder itself, before any part is appended.
    for (qsizetype i = -1; i < below.size(); ++i) {
        if (i >= 0)
            current += QLatin1Char('/') + below.at(i);
        // EEXIST also comes when a plain file has the name; the isDir check at the end catches
        // that for the last part.
        if (::mkdir(QFile::encodeName(current).constData(), 0700) != 0 && errno != EEXIST)
            return false;
        // The mode given to mkdir counts for new folders only; one that was already there is
        // narrowed here.
        ownFolders::keepOwnersOnly(current);
    }
    return QFileInfo(current).isDir();
}

} // namespace tavrin::locations
