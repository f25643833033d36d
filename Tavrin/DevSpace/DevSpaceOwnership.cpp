/*
 * Decides who a folder or device belongs to and what status follows from that. Marker files in a
 * project's folder give its ecosystems, which decide the caches it needs; names and bundle ids
 * give the keys that device names are matched against. The owners found go into the status rule
 * together with the last use and the running flag. A final step withdraws the offers when no
 * project is known, because then a missing owner proves nothing.
 */
#include "Tavrin/DevSpace/DevSpaceOwnership.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace tavrin::DevSpaceOwnership {

namespace {

using DevSpace::Ecosystem;
using DevSpace::Project;

QStringList wordsOf(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    QStringList words;
    for (const QString& word : text.split(separators, Qt::SkipEmptyParts))
        words.append(word.toLower());
    return words;
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// Words too general to point at one project. Without them a project with "android" in its bundle
// id would own every device whose name starts with that word. Entries have to be lower case, as
// the candidates compared with them are.
const QSet<QString>& stopWords()
{
    static const QSet<QString> words{
        QStringLiteral("harnisk"),   QStringLiteral("apple"),     QStringLiteral("google"),
        QStringLiteral("android"),   QStringLiteral("iphone"),    QStringLiteral("watch"),
        QStringLiteral("watchapp"),  QStringLiteral("debug"),     QStringLiteral("release"),
        QStringLiteral("uitests"),   QStringLiteral("xctrunner"), QStringLiteral("runner"),
        QStringLiteral("mobile"),    QStringLiteral("expo"),      QStringLiteral("flutter"),
        QStringLiteral("serverpod"), QStringLiteral("example"),   QStringLiteral("client"),
        QStringLiteral("server"),    QStringLiteral("companion"), QStringLiteral("pixel"),
        QStringLiteral("medium"),    QStringLiteral("small"),     QStringLiteral("large"),
        QStringLiteral("phone"),     QStringLiteral("tablet"),    QStringLiteral("resizable"),
        QStringLiteral("nexus"),     QStringLiteral("emulator"),  QStringLiteral("simulator"),
    };
    return words;
}

std::vector<DevSpace::Project> withEcosystems(std::vector<DevSpace::Project> projects)
{
    for (DevSpace::Project& project : projects)
        project.ecosystems = ecosystems(project.path);
    return projects;
}

// Looks at the top folder and one level into five usual subfolders, whose entries are listed as
// "ios/Podfile". Tests for a whole name therefore see only the top folder, while tests for an
// ending also match below it.
QSet<Ecosystem> ecosystems(const QString& projectFolder)
{
    QStringList names = namesIn(projectFolder);
    for (const QString& sub : {QStringLiteral("ios"), QStringLiteral("android"), QStringLiteral("app"),
                               QStringLiteral("apps"), QStringLiteral("mobile")})
        if (names.contains(sub))
            for (const QString& entry : namesIn(projectFolder + u'/' + sub))
                names.append(sub + u'/' + entry);
    const auto any = [&names](auto test) { return std::any_of(names.begin(), names.end(), test); };
    QSet<Ecosystem> found;
    if (names.contains(QStringLiteral("package.json")))
        found.insert(Ecosystem::node);
    if (names.contains(QStringLiteral("app.json")) || names.contains(QStringLiteral("eas.json")))
        found.unite({Ecosystem::expo, Ecosystem::android, Ecosystem::cocoapods, Ecosystem::swift});
    if (names.contains(QStringLiteral("pubspec.yaml")))
        found.unite({Ecosystem::flutter, Ecosystem::android, Ecosystem::cocoapods, Ecosystem::swift});
    if (any([](const QString& n) {
            return n.endsWith(QStringLiteral("build.gradle")) || n.endsWith(QStringLiteral("build.gradle.kts"))
                || n == QLatin1String("android");
        }))
        found.insert(Ecosystem::android);
    if (any([](const QString& n) { return n.endsWith(QStringLiteral("Podfile")); }))
        found.insert(Ecosystem::cocoapods);
    if (names.contains(QStringLiteral("Package.swift")) || names.contains(QStringLiteral("project.yml"))
        || any([](const QString& n) { return n.endsWith(QStringLiteral(".xcodeproj")); }))
        found.insert(Ecosystem::swift);
    if (names.contains(QStringLiteral("pyproject.toml")) || names.contains(QStringLiteral("requirements.txt")))
        found.insert(Ecosystem::python);
    return found;
}

// The deepest project wins, so a file in /work/app/tool belongs to a project at /work/app/tool
// rather than one at /work/app. The added slash keeps /work/app from claiming /work/apple.
std::optional<Project> owner(const QString& path, const std::vector<Project>& projects)
{
    std::optional<Project> best;
    for (const Project& project : projects) {
        const bool holds = path == project.path || path.startsWith(project.path + u'/');
        if (holds && (!best || project.path.size() > best->path.size()))
            best = project;
    }
    return best;
}

// Drops everything but ASCII letters and digits, so "café-app" becomes "cafapp"; both sides of a
// comparison have to pass through it.
QString norm(const QString& text)
{
    QString kept;
    for (const QChar c : text)
        if (c.unicode() <= 127 && c.isLetterOrNumber())
            kept.append(c);
    return kept;
}

QSet<QString> nameKeys(const Project& project)
{
    const QString whole = norm(project.name.toLower());
    QStringList candidates{whole};
    candidates += wordsOf(project.name);
    for (const QString& id : project.bundleIds)
        for (const QString& part : id.split(u'.', Qt::SkipEmptyParts))
            candidates.append(part.toLower());
    QSet<QString> keys;
    for (const QString& candidate : candidates)
        if (candidate.size() > 4 && !stopWords().contains(candidate))
            keys.insert(candidate);
    if (whole.size() == 4)
        keys.insert(whole);
    return keys;
}

std::vector<Project> byName(const QString& name, const std::vector<Project>& projects)
{
    const QStringList words = wordsOf(name);
    if (words.isEmpty())
        return {};
    const QString first = norm(words.front());
    const QString full = norm(name.toLower());
    std::vector<Project> matching;
    for (const Project& project : projects) {
        const QString own = norm(project.name.toLower());
        // The first word of the device's name has to be a key, or its whole name has to start with
        // the project's. "Task_Flow_Test" fails the first test for the project "Task Flow" with
        // "task", but passes the second, as "taskflowtest" starts with "taskflow".
        if (nameKeys(project).contains(first) || (own.size() > 3 && !stopWords().contains(own) && full.startsWith(own)))
            matching.push_back(project);
    }
    return matching;
}

// The first rule that fits wins: running, active, dormant, recent, orphan. One active owner is
// enough for active, and then only the active owners are named.
DevSpace::Status status(const std::vector<Project>& owners, const std::optional<QDateTime>& lastUsed, bool running,
                        const QDateTime& now)
{
    if (running)
        return DevSpace::Status::running();
    QStringList active;
    QStringList all;
    for (const Project& project : owners) {
        all.append(project.name);
        if (project.active)
            active.append(project.name);
    }
    if (!active.isEmpty())
        return DevSpace::Status::active(active);
    if (!all.isEmpty())
        return DevSpace::Status::dormant(all);
    // The limit is 30 days in seconds: an ownerless item last used 29 days ago is recent, one at
    // exactly 30 days is an orphan. Without a date the age is unknown, so the reason leaves it
    // out.
    if (lastUsed && lastUsed->secsTo(now) < 2'592'000)
        return DevSpace::Status::recent();
    if (!lastUsed)
        return DevSpace::Status::orphan(QStringLiteral("belongs to no project"));
    return DevSpace::Status::orphan(QStringLiteral("belongs to no project, unused for 30+ days"));
}

std::vector<DevSpace::Item> withoutPortfolio(std::vector<DevSpace::Item> items, const std::vector<Project>& projects)
{
    if (!projects.empty())
        return items;
    // Unknown is not an offered status, so these items stay listed but are no longer proposed for
    // removal. Running, active and recent ones keep theirs.
    for (DevSpace::Item& item : items)
        if (item.status.offered())
            item.status = DevSpace::Status::unknown();
    return items;
}

} // namespace tavrin::DevSpaceOwnership
