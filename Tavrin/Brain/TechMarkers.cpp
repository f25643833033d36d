/*
 * Reads the manifests in a project folder and names the technologies they point to. scan lets its
 * checks fill one set, so a marker found twice, such as supabase through a package and through its
 * config file, appears once. Package names turn into markers through the table in known(), and
 * names outside it are ignored. A file that is missing or cannot be read adds nothing and does not
 * stop the checks after it. The work is blocking file access, and subfolders are not searched.
 */
#include "Tavrin/Brain/TechMarkers.h"

#include "Tavrin/Brain/BrainSearch.h"
#include "common/BoundedRead.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace tavrin::TechMarkers {

namespace {

// The flag tells an empty file from one that could not be read, as both come back as empty bytes.
// addPubspec depends on it: the mere presence of a readable file is a finding there.
QByteArray readAll(const QString& path, bool* ok)
{
    const std::optional<QByteArray> bytes = files::readAll(path, files::cap::projectFile);
    *ok = bytes.has_value();
    return bytes.value_or(QByteArray());
}

void addPackageJson(const QDir& folder, QSet<QString>& markers)
{
    bool ok = false;
    const QByteArray bytes = readAll(folder.filePath(QStringLiteral("package.json")), &ok);
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // Broken JSON gives a null document, which is not an object either, so it ends here as well.
    if (!ok || !document.isObject())
        return;
    for (const QString& section : {QStringLiteral("dependencies"), QStringLiteral("devDependencies")}) {
        const QJsonValue dependencies = document.object().value(section);
        // A section that is absent comes back as an undefined value and is skipped, and the other
        // one still counts.
        if (!dependencies.isObject())
            continue;
        for (const QString& name : dependencies.toObject().keys()) {
            // The whole name has to match, letter case included: "next" gives "next.js", while
            // "next-auth" gives nothing. The version beside the name plays no part.
            if (const auto marker = known().constFind(name); marker != known().cend())
                markers.insert(*marker);
        }
    }
}

void addPubspec(const QDir& folder, QSet<QString>& markers)
{
    bool ok = false;
    const QByteArray bytes = readAll(folder.filePath(QStringLiteral("pubspec.yaml")), &ok);
    if (!ok)
        return;
    // The file alone is enough for this marker, whatever it lists.
    markers.insert(QStringLiteral("flutter"));
    for (const QString& name : pubspecDependencies(QString::fromUtf8(bytes))) {
        if (const auto marker = known().constFind(name); marker != known().cend())
            markers.insert(*marker);
    }
}

bool isSwift(const QDir& folder)
{
    if (QFileInfo::exists(folder.filePath(QStringLiteral("Package.swift"))))
        return true;
    // An .xcodeproj is a directory, so the listing has to include directories and not just files.
    // It is reached only when there is no Package.swift.
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(entries.cbegin(), entries.cend(),
                       [](const QString& name) { return name.endsWith(QStringLiteral(".xcodeproj")); });
}

// Exactly two spaces: "  dio: ^5.0.0" names a package, while "    sdk: flutter" is a detail of the
// package above it.
bool startsWithPackageIndent(const QString& line)
{
    return line.startsWith(QStringLiteral("  ")) && !line.startsWith(QStringLiteral("   "));
}

} // namespace

// Package name to marker, for npm and Dart packages in one table. Several names may share a
// marker, as "reactflow" and "@xyflow/react" both give "react-flow". The table is built at the
// first call, which C++ guards against concurrent callers, and is only read afterwards, so scans
// on several threads can share it.
const QHash<QString, QString>& known()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("@supabase/supabase-js"), QStringLiteral("supabase")},
        {QStringLiteral("firebase"), QStringLiteral("firebase")},
        {QStringLiteral("expo"), QStringLiteral("expo")},
        {QStringLiteral("react-native"), QStringLiteral("react-native")},
        {QStringLiteral("next"), QStringLiteral("next.js")},
        {QStringLiteral("vite"), QStringLiteral("vite")},
        {QStringLiteral("astro"), QStringLiteral("astro")},
        {QStringLiteral("@tauri-apps/api"), QStringLiteral("tauri")},
        {QStringLiteral("electron"), QStringLiteral("electron")},
        {QStringLiteral("prisma"), QStringLiteral("prisma")},
        {QStringLiteral("drizzle-orm"), QStringLiteral("drizzle")},
        {QStringLiteral("stripe"), QStringLiteral("stripe")},
        {QStringLiteral("openai"), QStringLiteral("openai")},
        {QStringLiteral("@anthropic-ai/sdk"), QStringLiteral("anthropic")},
        {QStringLiteral("langchain"), QStringLiteral("langchain")},
        {QStringLiteral("three"), QStringLiteral("three.js")},
        {QStringLiteral("mapbox-gl"), QStringLiteral("mapbox")},
        {QStringLiteral("maplibre-gl"), QStringLiteral("maplibre")},
        {QStringLiteral("leaflet"), QStringLiteral("leaflet")},
        {QStringLiteral("@modelcontextprotocol/sdk"), QStringLiteral("mcp")},
        {QStringLiteral("hono"), QStringLiteral("hono")},
        {QStringLiteral("wrangler"), QStringLiteral("cloudflare")},
        {QStringLiteral("tailwindcss"), QStringLiteral("tailwind")},
        {QStringLiteral("@xyflow/react"), QStringLiteral("react-flow")},
        {QStringLiteral("reactflow"), QStringLiteral("react-flow")},
        {QStringLiteral("socket.io"), QStringLiteral("websocket")},
        {QStringLiteral("@google/genai"), QStringLiteral("gemini")},
        {QStringLiteral("@google/generative-ai"), QStringLiteral("gemini")},
        {QStringLiteral("supabase_flutter"), QStringLiteral("supabase")},
        {QStringLiteral("firebase_core"), QStringLiteral("firebase")},
        {QStringLiteral("flutter_riverpod"), QStringLiteral("riverpod")},
        {QStringLiteral("riverpod"), QStringLiteral("riverpod")},
        {QStringLiteral("flutter_bloc"), QStringLiteral("bloc")},
        {QStringLiteral("flutter_map"), QStringLiteral("flutter_map")},
        {QStringLiteral("mapbox_maps_flutter"), QStringLiteral("mapbox")},
        {QStringLiteral("google_maps_flutter"), QStringLiteral("google-maps")},
        {QStringLiteral("revenue_cat"), QStringLiteral("revenuecat")},
        {QStringLiteral("purchases_flutter"), QStringLiteral("revenuecat")},
        {QStringLiteral("dio"), QStringLiteral("dio")},
        {QStringLiteral("drift"), QStringLiteral("drift")},
        {QStringLiteral("isar"), QStringLiteral("isar")},
        {QStringLiteral("serverpod"), QStringLiteral("serverpod")},
        {QStringLiteral("harnisk_runapp"), QStringLiteral("harnisk_runapp")},
        {QStringLiteral("speech_to_text"), QStringLiteral("speech")},
        {QStringLiteral("camera"), QStringLiteral("camera")},
        {QStringLiteral("health"), QStringLiteral("health")},
    };
    return table;
}

QStringList scan(const QString& projectPath)
{
    const QDir folder(projectPath);
    QSet<QString> markers;
    addPackageJson(folder, markers);
    addPubspec(folder, markers);
    if (isSwift(folder))
        markers.insert(QStringLiteral("swift"));
    // Catches a project that has a Supabase setup but lists none of its packages.
    if (QFileInfo::exists(folder.filePath(QStringLiteral("supabase/config.toml"))))
        markers.insert(QStringLiteral("supabase"));
    // A QSet has no dependable order; sorting gives the same tags in the same order for the same
    // folder.
    QStringList sorted(markers.cbegin(), markers.cend());
    std::sort(sorted.begin(), sorted.end()); // the markers are plain ASCII: code-unit order is scalar order
    return sorted;
}

// Goes line by line instead of parsing YAML. "dependencies:", "  flutter:", "    sdk: flutter", "
// dio: ^5.0.0" give "flutter" and "dio": the first line opens the section, and the third is
// indented too far.
QStringList pubspecDependencies(const QString& text)
{
    QStringList names;
    bool inSection = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Text in the first column begins a new top-level entry, so it either opens a wanted
        // section or closes the current one. Empty lines leave the state alone, and a section may
        // go on after them.
        if (!line.isEmpty() && !line.startsWith(QLatin1Char(' '))) {
            inSection = line.startsWith(QStringLiteral("dependencies:"))
                || line.startsWith(QStringLiteral("dev_dependencies:"));
            continue;
        }
        if (!inSection || !startsWithPackageIndent(line))
            continue;
        // The first colon ends the name, so colons in the value, as in a URL, do no harm. A line
        // without one names no package.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        // Removes the indent, and blanks before the colon too, so that the name can match a key of
        // the table.
        names << BrainSearch::trimBlanks(line.left(colon));
    }
    return names;
}

} // namespace tavrin::TechMarkers
