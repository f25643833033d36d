/*
 * Gathers application ids from a project's build files by pattern, without parsing their formats.
 * in() starts walk() with one set that all levels share; walk() hands the text of each file it
 * recognises to inText(), which picks one of two patterns and lets addMatches() filter what it
 * captures. The set removes duplicates, and in() sorts at the end because a QSet has no fixed
 * order.
 */
#include "Tavrin/Hygiene/ProjectAppIds.h"
#include "common/BoundedRead.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace tavrin::ProjectAppIds {

namespace {

// The project folder itself is depth 0, so a/b/c/d/app.json is still read, while the folders
// inside d are not listed.
constexpr int deepest = 4;

// Compared in exact case with files and folders alike, at every level of the walk.
const QSet<QString>& skipped()
{
    static const QSet<QString> names{QStringLiteral("node_modules"), QStringLiteral(".git"),
                                     QStringLiteral("Pods"),         QStringLiteral(".build"),
                                     QStringLiteral("build"),        QStringLiteral("DerivedData"),
                                     QStringLiteral(".dart_tool"),   QStringLiteral(".expo"),
                                     QStringLiteral("dist"),         QStringLiteral(".flatpak-builder")};
    return names;
}

const QSet<QString>& buildFiles()
{
    static const QSet<QString> names{QStringLiteral("project.pbxproj"), QStringLiteral("project.yml"),
                                     QStringLiteral("app.json"), QStringLiteral("build.gradle"),
                                     QStringLiteral("build.gradle.kts")};
    return names;
}

// A Flatpak manifest is named after the app it builds: a reverse domain name of three parts or
// more, as JSON or YAML.
bool isManifest(const QString& name)
{
    // suffix() is what follows the last dot and completeBaseName() all that precedes it:
    // "org.example.App.json" leaves two dots and counts, "package.json" leaves none.
    const QString suffix = QFileInfo(name).suffix();
    return (suffix == u"json" || suffix == u"yml" || suffix == u"yaml")
        && QFileInfo(name).completeBaseName().count(u'.') >= 2;
}

// The pattern's first group must be the id.
void addMatches(QSet<QString>& ids, const QRegularExpression& pattern, const QString& text)
{
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext();) {
        QString id = it.next().captured(1);
        while (!id.isEmpty() && (id.front() == u'"' || id.front() == u';'))
            id.remove(0, 1);
        while (!id.isEmpty() && (id.back() == u'"' || id.back() == u';'))
            id.chop(1);
        // "$(PRODUCT_NAME)" and the like are placeholders, not ids.
        if (!id.isEmpty() && !id.contains(u'$'))
            ids.insert(id);
    }
}

void walk(const QString& folder, int depth, QSet<QString>& ids)
{
    if (depth > deepest)
        return;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (skipped().contains(name))
            continue;
        const bool build = buildFiles().contains(name);
        if (build || (entry.isFile() && isManifest(name))) {
            // The fixed names take precedence: app.json is searched for build settings, and only a
            // file recognised by its dotted name is searched as a manifest. A file that cannot be
            // read is passed over.
            if (const std::optional<QByteArray> bytes = files::readAll(entry.filePath(), files::cap::projectFile))
                ids.unite(inText(QString::fromUtf8(*bytes), !build));
        } else if (entry.isDir() && !entry.isSymLink()) {
            // Linked folders are not entered, so a link back to a parent cannot make the walk
            // repeat itself.
            walk(entry.filePath(), depth + 1, ids);
        }
    }
}

} // namespace

QSet<QString> inText(const QString& text, bool flatpak)
{
    // An id needs a dot inside and starts with a letter or digit: applicationId "com.example.app"
    // gives com.example.app, a bare "app" gives nothing.
    static const QRegularExpression settings(
        QStringLiteral("(?:PRODUCT_BUNDLE_IDENTIFIER\\s*[=:]\\s*|\"bundleIdentifier\"\\s*:\\s*|\"package\"\\s*:\\s*|"
                       "applicationId\\s*=?\\s*)\"?([A-Za-z0-9][A-Za-z0-9._-]*\\.[A-Za-z0-9._-]+)\"?"));
    // The key must follow the start of the text, a line break, a brace or a comma. Without that,
    // "runtime-id: org.example.Platform" would match by its ending "id".
    static const QRegularExpression manifest(QStringLiteral(
        "(?:^|[{,\\n])\\s*\"?(?:app-id|id)\"?\\s*:\\s*\"?([A-Za-z0-9][A-Za-z0-9._-]*\\.[A-Za-z0-9._-]+)\"?"));
    QSet<QString> ids;
    // One pattern is applied, not both: with `flatpak` set, the build settings are not searched.
    addMatches(ids, flatpak ? manifest : settings, text);
    return ids;
}

QStringList in(const QString& projectFolder)
{
    QSet<QString> ids;
    walk(projectFolder, 0, ids);
    QStringList sorted(ids.begin(), ids.end());
    std::ranges::sort(sorted);
    return sorted;
}

} // namespace tavrin::ProjectAppIds
