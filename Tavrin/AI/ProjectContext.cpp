/*
 * Collects shortened, masked excerpts of a project folder and joins them into one text for a
 * prompt. gather() runs two jobs side by side, one for the files and one for git; each writes
 * fields the other does not touch, so they need no lock between them. combined() then works on the
 * gathered fields alone, without going back to the disk. A piece that could not be found or read
 * stays absent or empty, and its section is left out instead of failing the whole context.
 */
#include "Tavrin/AI/ProjectContext.h"

#include "Tavrin/AI/PlainText.h"
#include "Tavrin/Records/WibbeltData.h"
#include "common/AtomicFile.h"
#include "common/Concurrently.h"
#include "common/GitRequest.h"
#include "common/Json.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/SecretMask.h"
#include "common/Text.h"
#include "common/Utf8.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavrin {

namespace {

const QStringList appSubfolderNames{"app", "mobile", "web", "frontend", "client", "ios", "macos"};
// The order is a preference: a plain README wins over README.md when both exist.
const QStringList readmeSuffixes{"", ".md", ".txt", ".rst", ".org"};
const QStringList boilerplateMarkers{"A new Flutter project.", "This project was bootstrapped with"};
const QStringList manifestNames{"Package.swift", "package.json", "pubspec.yaml",
                                "Cargo.toml",    "go.mod",       "pyproject.toml"};
const QStringList ideaDocumentNames{"prd.md",     "IDEA.md",     "VISION.md", "PRODUCT.md",
                                    "CONCEPT.md", "docs/prd.md", "CLAUDE.md"};
const QStringList treeIgnored{".build", "node_modules", ".git",  "DerivedData",
                              "Pods",   "__pycache__",  ".venv", "target"};
const QStringList configFileNames{"project.yml",
                                  ".xcodeproj/project.pbxproj",
                                  "Makefile",
                                  "Dockerfile",
                                  "tsconfig.json",
                                  "vite.config.ts",
                                  "next.config.js",
                                  "astro.config.mjs",
                                  "tailwind.config.js",
                                  ".eslintrc.json",
                                  ".prettierrc",
                                  "fastlane/Fastfile",
                                  "Podfile",
                                  "build.gradle",
                                  "build.gradle.kts",
                                  ".swiftlint.yml",
                                  "app.json",
                                  "app.config.js",
                                  "eas.json"};

constexpr qsizetype readLimitBytes = 8000;
constexpr qsizetype ideaDocumentChars = 1800;
constexpr qsizetype configFileChars = 2000;

QString joined(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

std::optional<QString> firstExisting(const QString& folder, const QStringList& names)
{
    // Existence alone decides here. Whether the file can be read shows only later, and the
    // remaining names are not tried again if it cannot.
    for (const QString& name : names) {
        const QString path = joined(folder, name);
        if (QFileInfo::exists(path))
            return path;
    }
    return std::nullopt;
}

std::optional<QString> findFile(const QString& stem, const QString& folder)
{
    QStringList names;
    for (const QString& suffix : readmeSuffixes)
        names << stem + suffix;
    return firstExisting(folder, names);
}

QStringList appSubdirectories(const QString& projectPath)
{
    QStringList folders;
    for (const QString& name : appSubfolderNames) {
        const QString path = joined(projectPath, name);
        if (QFileInfo(path).isDir())
            folders << path;
    }
    return folders;
}

// Takes an optional path so that the result of a finder can be passed straight in; no path and an
// unreadable file both give an absent text. The whole file is read before the lines are counted
// off.
std::optional<QString> readFirstLines(const std::optional<QString>& path, qsizetype maxLines)
{
    if (!path)
        return std::nullopt;
    // A project's files are outside input: a link in the repository is never followed.
    const auto text = utf8::readFile(*path, files::Links::refuse);
    if (!text)
        return std::nullopt;
    QString result = text->split(QLatin1Char('\n')).mid(0, maxLines).join(QLatin1Char('\n'));
    if (result.toUtf8().size() > readLimitBytes)
        result = text::graphemePrefix(result, readLimitBytes);
    return result;
}

std::optional<QString> findReadme(const QStringList& folders)
{
    for (const QString& folder : folders) {
        const auto text = readFirstLines(findFile(QStringLiteral("README"), folder), 120);
        if (!text)
            continue;
        // A template README does not end the search: with one at the project's root, web/README.md
        // can still be chosen. Within one folder, though, only the first existing name is
        // considered.
        const bool boilerplate = std::any_of(boilerplateMarkers.begin(), boilerplateMarkers.end(),
                                             [&](const QString& marker) { return text->contains(marker); });
        if (!boilerplate)
            return text;
    }
    return std::nullopt;
}

std::optional<QString> findManifest(const QStringList& folders)
{
    for (const QString& folder : folders) {
        if (auto path = firstExisting(folder, manifestNames))
            return path;
    }
    return std::nullopt;
}

// Each document is cut to its own limit before the joined text is cut to `maxChars`, so one long
// document cannot crowd out the next. The order of ideaDocumentNames is therefore a priority: with
// 1800 characters each and 4000 in all, as gather() asks, two full documents take about 3600 and a
// third gets fewer than 400.
std::optional<QString> ideaDocuments(const QString& projectPath, qsizetype linesEach, qsizetype maxChars)
{
    QStringList parts;
    for (const QString& name : ideaDocumentNames) {
        const auto text = readFirstLines(firstExisting(projectPath, {name}), linesEach);
        if (!text || text->trimmed().isEmpty())
            continue;
        parts << QStringLiteral("### ") + name + QLatin1Char('\n')
                + secretMask::masked(text::graphemePrefix(*text, ideaDocumentChars));
    }
    if (parts.isEmpty())
        return std::nullopt;
    return text::graphemePrefix(parts.join(QStringLiteral("\n\n")), maxChars);
}

// Two levels are enough to show the shape of a project without flooding the prompt.
void buildTree(const QString& folder, const QString& prefix, int depth, QString& result)
{
    // With a depth of 2 the project's own entries and their direct children are listed; the call
    // for the third level returns here.
    if (depth <= 0)
        return;
    // Hidden entries are never listed; sorted by name so that a prompt is stable across runs.
    QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                                       QDir::Name);
    // Ignored names must go before the loop, because `last` is found by position: an ignored entry
    // at the end would otherwise leave the list without its closing corner.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const QFileInfo& entry) { return treeIgnored.contains(entry.fileName()); }),
                  entries.end());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const bool last = i == entries.size() - 1;
        result += prefix + (last ? QStringLiteral("└── ") : QStringLiteral("├── ")) + entries[i].fileName()
            + QLatin1Char('\n');
        // Children extend the prefix by four columns: a vertical bar while more siblings follow,
        // blanks below the last entry, so that no line runs on past its corner.
        if (entries[i].isDir())
            buildTree(entries[i].filePath(), prefix + (last ? QStringLiteral("    ") : QStringLiteral("│   ")),
                      depth - 1, result);
    }
}

// The words for a git that could not run, naming the project folder as the rest of the context
// does: by no path of its own.
QString couldNotRunWords(const QString& projectPath, const LaunchError& error)
{
    return GitRequest::couldNotRun(projectPath, error).replace(projectPath, QStringLiteral("the project folder"));
}

// The recent commits; where git could not run, its words, so that a reader of the prompt does
// not take the project for one without commits.
QString gitLog(const QString& projectPath, int count)
{
    // An empty path gives an empty log without starting git, and combined() then leaves out the
    // commits section.
    if (projectPath.isEmpty())
        return {};
    try {
        const auto result = ProcessRunner::run(GitRequest::make(
            projectPath,
            {QStringLiteral("log"), QStringLiteral("--oneline"), QStringLiteral("-n"), QString::number(count)}));
        // The exit status is not consulted: only a git that could not be launched is put into
        // words, while one that starts and then fails contributes whatever output it gave.
        return result.output.trimmed();
    } catch (const LaunchError& error) {
        return couldNotRunWords(projectPath, error);
    }
}

// The map sorts by file name, so the prompt lists these files in name order, not in the order of
// configFileNames. The key is the path below the project, such as "fastlane/Fastfile".
std::map<QString, QString> gatherConfigFiles(const QString& projectPath)
{
    std::map<QString, QString> files;
    for (const QString& name : configFileNames) {
        const QString path = joined(projectPath, name);
        if (!QFileInfo::exists(path))
            continue;
        if (const auto text = utf8::readFile(path, files::Links::refuse))
            files[name] = secretMask::masked(text::graphemePrefix(*text, configFileChars));
    }
    return files;
}

// The `text` of the record's owner intent; absent when the record cannot be read.
std::optional<QString> readOwnerIntent(const QString& projectPath)
{
    const auto bytes = files::readAll(projectPath + QStringLiteral("/.wibbelt"), files::cap::projectFile,
                                      files::Links::refuse);
    if (!bytes)
        return std::nullopt;
    // Parsing and decoding share one try, so a file that is no valid JSON and one that is no valid
    // record end the same way as a record without an owner intent: absent.
    try {
        const WibbeltData record = WibbeltData::fromJson(json::parseValue(*bytes));
        return record.ownerIntent ? std::optional<QString>(record.ownerIntent->text) : std::nullopt;
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

// Keeps absent apart from empty, so masking never turns a missing piece into a present one.
std::optional<QString> masked(const std::optional<QString>& text)
{
    return text ? std::optional<QString>(secretMask::masked(*text)) : std::nullopt;
}

} // namespace

ProjectContext ProjectContext::gather(const QString& projectPath)
{
    ProjectContext context;
    // Every piece leaves the machine inside a prompt, so every piece is masked, not only
    // the configuration files and idea documents. The git log waits for a program of its own:
    // it runs beside the file reads, and the context is ready after the slower of the two.
    const auto readFiles = [&context, &projectPath] {
        // The project folder comes first, so its README and manifest are preferred to those of an
        // app subfolder.
        const QStringList folders = QStringList{projectPath} + appSubdirectories(projectPath);
        context.readme = masked(findReadme(folders));
        context.packageFile = masked(readFirstLines(findManifest(folders), 80));
        // ideaDocuments() and gatherConfigFiles() mask each text themselves, which is why these
        // two results are stored without a masking call here.
        context.ideaDocs = ideaDocuments(projectPath, 40, 4000);
        context.ownerIntent = masked(readOwnerIntent(projectPath));
        // buildTree() appends at every level, so it relies on the tree being empty at the start,
        // and masking waits until the recursion is done.
        buildTree(projectPath, QString(), 2, context.sourceTree);
        context.sourceTree = secretMask::masked(context.sourceTree);
        context.configFiles = gatherConfigFiles(projectPath);
    };
    const auto readLog = [&context, &projectPath] {
        context.recentGitLog = secretMask::masked(gitLog(projectPath, 10));
    };
    // Both jobs hold references to `context` and `projectPath`, so they must have ended before
    // this function returns.
    runConcurrently({readLog, readFiles});
    return context;
}

QString ProjectContext::combined(qsizetype maxBytes) const
{
    QStringList sections;
    // Absent and empty texts are treated alike: neither leaves a header without content in the
    // prompt.
    auto add = [&](const QString& header, const std::optional<QString>& text) {
        if (text && !text->isEmpty())
            sections << header + *text;
    };
    // The order of the sections also decides what a cut costs. The text is shortened from its end,
    // so the configuration files are lost first and the owner's intent last.
    add(QStringLiteral("## What the founder is after (in their own words — authoritative, takes precedence "
                       "over PRD, README and code)\n"),
        ownerIntent);
    add(QStringLiteral("## README\n"), readme);
    add(QStringLiteral("## Idea & product (own docs)\n"), ideaDocs);
    add(QStringLiteral("## Build Config\n"), packageFile);
    add(QStringLiteral("## Directories (depth 2)\n"), sourceTree);
    add(QStringLiteral("## Recent commits\n"), recentGitLog);
    if (!configFiles.empty()) {
        sections << QStringLiteral("## Configuration files");
        // Cut once more because masking came after the first cut and may have changed the length.
        for (const auto& [name, text] : configFiles)
            sections << QStringLiteral("### ") + name + QLatin1Char('\n') + text::graphemePrefix(text, configFileChars);
    }
    const QString all = sections.join(QStringLiteral("\n\n"));
    return all.toUtf8().size() > maxBytes ? text::graphemePrefix(all, maxBytes) : all;
}

} // namespace tavrin
