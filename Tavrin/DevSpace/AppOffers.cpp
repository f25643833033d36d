/*
 * Finds large applications in the given folders and turns each into a disk offer with a tier and a
 * line of explanation. The candidates are measured first, and those below smallestApp drop out
 * before the process table and the package lists are asked. What a package owns is then left out.
 * An application that may not go now is still returned, with the reason in place of a suggestion.
 * Nothing is removed here, and results pass from step to step as values.
 */
#include "Tavrin/DevSpace/AppOffers.h"

#include "Tavrin/DevSpace/DiskUsage.h"
#include "Tavrin/DevSpace/DpkgFileLists.h"
#include "Tavrin/DevSpace/ProcessFacts.h"
#include "Tavrin/DevSpace/RemovalRights.h"
#include "common/Concurrently.h"
#include "common/Formatters.h"
#include "common/Locations.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tavrin::AppOffers {

namespace {

const QString appImage = QStringLiteral(".AppImage");

// "/opt/Foo" gives "Foo" and "Foo-1.2.appimage" gives "Foo-1.2": the ending is matched in any
// case, so cutting by its length is right for each spelling. The name is also the key for the data
// folders and autostart entries.
QString nameOf(const QString& app)
{
    const QString file = QFileInfo(app).fileName();
    return file.endsWith(appImage, Qt::CaseInsensitive) ? file.chopped(appImage.size()) : file;
}

// When the application was last started: an AppImage's last access; a folder has no record.
std::optional<QDateTime> lastOpened(const QString& app)
{
    const QFileInfo info(app);
    if (!info.isFile())
        return std::nullopt;
    const QDateTime read = info.lastRead();
    return read.isValid() ? std::optional(read.toUTC()) : std::nullopt;
}

std::optional<QString> blockedBy(const QString& app, const QString& self, const std::optional<QStringList>& commands)
{
    // Equality covers a program that is itself the AppImage, the prefix one that runs from inside
    // a folder. The added slash keeps "/opt/Foobar/run" from counting as part of "/opt/Foo".
    if (!self.isEmpty() && (self == app || self.startsWith(app + u'/')))
        return QStringLiteral("Tavrin itself");
    // A process table that could not be read looks like nothing running; the check right
    // before the removal reads it again and keeps the application back when it cannot.
    if (commands && runsFrom(app, *commands))
        return QStringLiteral("running right now");
    return RemovalRights::refused(app);
}

DiskOffer offerOf(const QString& app, qint64 bytes, const std::optional<QString>& blocked, const QString& home,
                  const QDateTime& now)
{
    const QString name = nameOf(app);
    // The file's own access time wins; the data folders are asked only when there is none. Which
    // of the two supplied the date is remembered, because the text below words them differently.
    std::optional<QDateTime> when = lastOpened(app);
    const bool opened = when.has_value();
    if (!when)
        when = dataChange(name, home);
    DevSpace::Tier tier = DevSpace::Tier::inGebrauch;
    QString detail;
    if (blocked) {
        detail = *blocked;
    } else {
        // 7,776,000 seconds are 90 days, and exactly 90 days already counts. A date in the future
        // gives a negative span and stays in the cautious tier, as does an application without a
        // date.
        if (when && when->secsTo(now) >= 7'776'000)
            tier = DevSpace::Tier::wahrscheinlich;
        // The added time belongs to the second branch alone, so the date is dereferenced only when
        // there is one.
        detail = !when ? QStringLiteral("no record of when it last ran, so no suggestion")
                       : (opened ? QStringLiteral("last opened ") : QStringLiteral("its data last changed "))
                + formatters::relativeNamed(*when, now);
        // A hint for the reader only: the tier stays as the age set it.
        if (autostartHint(name, home))
            detail += QStringLiteral(" \u00B7 starts something in the background, check Autostart");
        detail += QStringLiteral(" \u00B7 goes to the Trash, its data stays");
    }
    DiskOffer offer = DiskOffer::made(DiskOffer::Kind::app, app, name, detail, bytes, tier,
                                      QStringLiteral("programme"));
    offer.blocked = blocked;
    return offer;
}

} // namespace

QStringList appFolders(const QString& home)
{
    return {locations::systemPath(QStringLiteral("/opt")), home + QStringLiteral("/Applications")};
}

// Whatever is returned here is left out by apps(), so an unreadable database leads to no offers
// instead of wrong ones.
QSet<QString> packaged(const QStringList& paths, std::stop_token stop)
{
    if (paths.isEmpty())
        return {};
    const std::optional<QSet<QString>> installed = DpkgFileLists::installed(paths, stop);
    if (!installed)
        return QSet<QString>(paths.begin(), paths.end());
    QSet<QString> owned = *installed;
    // A list holds one path a line: a name with a line break in it cannot be looked up.
    for (const QString& path : paths)
        if (path.contains(u'\n'))
            owned.insert(path);
    return owned;
}

QStringList candidates(const QStringList& folders)
{
    QStringList apps;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        // Links are left out, so an application is not listed a second time through a link to it.
        // Hidden entries are not listed either, as the filter does not ask for them.
        for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
            if (entry.isDir() || entry.fileName().endsWith(appImage, Qt::CaseInsensitive))
                apps << entry.absoluteFilePath();
        }
    }
    return apps;
}

// Only the start of a line counts. For "/opt/Foo", the lines "/opt/Foo", "/opt/Foo --x" and
// "/opt/Foo/bin/foo" match; "/opt/Foobar" does not, nor does an editor that was given a file in it
// as an argument.
bool runsFrom(const QString& app, const QStringList& commandLines)
{
    const QString inside = app + u'/';
    const QString withArguments = app + u' ';
    return std::any_of(commandLines.begin(), commandLines.end(), [&](const QString& line) {
        return line == app || line.startsWith(inside) || line.startsWith(withArguments);
    });
}

std::optional<QDateTime> dataChange(const QString& name, const QString& home)
{
    std::optional<QDateTime> newest;
    for (const QString& folder :
         QStringList{home + QStringLiteral("/.config/"), home + QStringLiteral("/.local/share/")}) {
        // The name is tried as it stands and in lower case, so "Foo" finds ~/.config/foo too. The
        // time read is that of the folder itself, which moves when an entry directly in it is
        // added, removed or renamed.
        for (const QString& variant : QStringList{name, name.toLower()}) {
            const QFileInfo info(folder + variant);
            if (info.exists() && info.lastModified().isValid() && (!newest || info.lastModified() > *newest))
                newest = info.lastModified().toUTC();
        }
    }
    return newest;
}

bool autostartHint(const QString& name, const QString& home)
{
    const QStringList entries =
        QDir(locations::userConfigDir(home) + QStringLiteral("/autostart")).entryList(QDir::Files);
    // A match by prefix in any case: "Foo" finds "foo.desktop" and also "FooHelper.desktop".
    return std::any_of(entries.begin(), entries.end(),
                       [&name](const QString& entry) { return entry.startsWith(name, Qt::CaseInsensitive); });
}

std::vector<DiskOffer> apps(const QStringList& folders, const QString& home, const QString& self, const QDateTime& now,
                            std::stop_token stop)
{
    const QStringList found = candidates(folders);
    if (found.isEmpty())
        return {};
    const QHash<QString, qint64> sizes = DiskUsage::sizes(found, stop);
    QStringList large;
    for (const QString& app : found)
        if (sizes.value(app, 0) >= smallestApp)
            large.append(app);
    if (large.isEmpty())
        return {};
    // The package database is the slow question (every package's file list is read): it is
    // asked only about what could be offered, while the process table is read beside it.
    std::optional<QStringList> commands;
    QSet<QString> fromPackages;
    // Each task writes a variable of its own, so the two need no lock between them.
    runConcurrently(
        {[&] { commands = ProcessFacts::commandLines(stop); }, [&] { fromPackages = packaged(large, stop); }});
    std::vector<DiskOffer> offers;
    for (const QString& app : large)
        if (!fromPackages.contains(app))
            offers.push_back(offerOf(app, sizes.value(app), blockedBy(app, self, commands), home, now));
    return offers;
}

} // namespace tavrin::AppOffers
