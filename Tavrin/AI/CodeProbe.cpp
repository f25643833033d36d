/*
 * Searches a folder tree down to a given depth for the first file that looks like code, judged by
 * name or extension and never by content. Each level tests its own files before hasCode() calls
 * itself for the subfolders, so a manifest at the top ends the search at once.
 */
#include "Tavrin/AI/CodeProbe.h"

#include <QDir>
#include <QSet>

namespace tavrin::CodeProbe {

namespace {

const QSet<QString> manifestNames{"package.json", "package.swift",    "pubspec.yaml",     "cargo.toml",
                                  "go.mod",       "pyproject.toml",   "requirements.txt", "gemfile",
                                  "build.gradle", "build.gradle.kts", "pom.xml",          "makefile",
                                  "dockerfile",   "project.yml",      "app.json"};
const QSet<QString> sourceExtensions{"swift", "dart", "ts", "tsx", "js",  "jsx", "mjs", "py", "rb",    "go",     "rs",
                                     "java",  "kt",   "c",  "cc",  "cpp", "h",   "m",   "sh", "astro", "svelte", "vue"};
// Case-sensitive on purpose: these are the exact names tools create.
const QSet<QString> skippedFolders{"node_modules", "docs", "doc", "Pods", "build", "dist", "vendor"};

bool isCodeFile(const QFileInfo& entry)
{
    // Both sets are in lower case, so names are lowered first: "Cargo.toml" matches "cargo.toml",
    // and "Main.CPP" matches through "cpp".
    return manifestNames.contains(entry.fileName().toLower()) || sourceExtensions.contains(entry.suffix().toLower());
}

} // namespace

bool hasCode(const QString& folder, int depth)
{
    // Ends the recursion. With depth 2 the folder and its direct subfolders are tested; their
    // subfolders arrive here with 0.
    if (depth <= 0)
        return false;
    // A link is tested as a file and never followed, so linked folders cannot loop.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                                             QDir::Unsorted);
    // isDir() follows links, hence the separate link test.
    auto isFolder = [](const QFileInfo& entry) { return entry.isDir() && !entry.isSymLink(); };
    for (const QFileInfo& entry : entries) {
        if (!isFolder(entry) && isCodeFile(entry))
            return true;
    }
    for (const QFileInfo& entry : entries) {
        if (isFolder(entry) && !skippedFolders.contains(entry.fileName()) && hasCode(entry.filePath(), depth - 1))
            return true;
    }
    return false;
}

} // namespace tavrin::CodeProbe
