#include "Tavrin/Callouts/ObsidianVault.h"

#include "common/Concurrently.h"
#include "common/Utf8.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QThread>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <vector>

namespace tavrin::ObsidianVault {
namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Calls `visit` with every non-empty line in order until it answers false.
void forEachLine(QStringView text, const std::function<bool(QStringView)>& visit)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && !isLineBreak(text[i]))
            continue;
        if (i > start && !visit(text.sliced(start, i - start)))
            return;
        start = i + 1;
    }
}

QStringView trimBlanksAndTabs(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.sliced(begin, end - begin);
}

// What the scan keeps of one file; `readable` false for a file that is skipped.
struct ScannedFile {
    bool readable = false;
    Note note;
    std::optional<QString> zurufId;
    QStringList projectPaths;
    QSet<QString> links;
};

ScannedFile scanFile(const QString& path, const QString& rootPrefix)
{
    ScannedFile scanned;
    const std::optional<QString> text = utf8::readFile(path);
    if (!text)
        return scanned;
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (!resolved.startsWith(rootPrefix))
        return scanned;
    scanned.readable = true;
    scanned.note.relPath = resolved.mid(rootPrefix.size());
    scanned.note.title = QFileInfo(resolved).completeBaseName();
    scanned.note.art = frontmatter(QStringLiteral("art"), *text);
    scanned.zurufId = frontmatter(QStringLiteral("zuruf_id"), *text);
    if (scanned.note.art == QStringLiteral("Projekt"))
        scanned.projectPaths = workPaths(*text);
    scanned.links = linkTitles(*text);
    return scanned;
}

// The note files of the area folders, in folder order, then walk order.
QStringList noteFiles(const QString& rootPath)
{
    QStringList files;
    for (const QString& area : areas()) {
        QDirIterator walk(rootPath + u'/' + area, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString file = walk.next();
            if (file.endsWith(QStringLiteral(".md")))
                files << file;
        }
    }
    return files;
}

// Reads the files side by side: the reading, not the merging, is what takes time.
std::vector<ScannedFile> scanFiles(const QStringList& files, const QString& rootPrefix)
{
    std::vector<ScannedFile> scanned(static_cast<std::size_t>(files.size()));
    const qsizetype parts = std::max(1, QThread::idealThreadCount());
    const qsizetype perPart = (files.size() + parts - 1) / parts;
    std::vector<std::function<void()>> jobs;
    for (qsizetype first = 0; first < files.size(); first += perPart) {
        const qsizetype last = std::min(files.size(), first + perPart);
        jobs.push_back([&, first, last] {
            for (qsizetype i = first; i < last; ++i)
                scanned[static_cast<std::size_t>(i)] = scanFile(files[i], rootPrefix);
        });
    }
    runConcurrently(std::move(jobs));
    return scanned;
}

void sortBacklinks(Index& index)
{
    QCollator collator;
    for (QList<Note>& notes : index.backlinks)
        std::stable_sort(notes.begin(), notes.end(),
                         [&collator](const Note& a, const Note& b) { return collator.compare(a.title, b.title) < 0; });
}

} // namespace

const QStringList& areas()
{
    static const QStringList folders{QStringLiteral("00 Eingang"), QStringLiteral("10 Projekte"),
                                     QStringLiteral("20 Bereiche"), QStringLiteral("30 Ressourcen"),
                                     QStringLiteral("40 Archiv")};
    return folders;
}

QString inboxFolder()
{
    return areas().first();
}

QString normalized(const QString& path)
{
    QString expanded = path;
    if (expanded == u'~' || expanded.startsWith(QStringLiteral("~/")))
        expanded = QDir::homePath() + expanded.mid(1);
    QString result = expanded.isEmpty() ? expanded : QDir::cleanPath(expanded);
    while (result.size() > 1 && result.endsWith(u'/'))
        result.chop(1);
    return result;
}

std::optional<QString> frontmatter(const QString& key, const QString& text)
{
    if (!text.startsWith(QStringLiteral("---")))
        return std::nullopt;
    const QString prefix = key + u':';
    std::optional<QString> value;
    bool first = true;
    forEachLine(text, [&](QStringView line) {
        if (std::exchange(first, false))
            return true;
        if (line.startsWith(u"---"))
            return false;
        if (!line.startsWith(prefix))
            return true;
        const QStringView found = trimBlanksAndTabs(line.sliced(prefix.size()));
        if (!found.isEmpty())
            value = found.toString();
        return false;
    });
    return value;
}

QSet<QString> linkTitles(const QString& text)
{
    QSet<QString> titles;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(QStringLiteral("[["), from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QStringLiteral("]]"), open + 2);
        if (close < 0)
            break;
        QStringView target = QStringView(text).sliced(open + 2, close - open - 2);
        for (const char16_t stop : {u'|', u'#'}) {
            const qsizetype cut = target.indexOf(QChar(stop));
            if (cut >= 0)
                target.truncate(cut);
        }
        while (target.endsWith(u'/'))
            target.chop(1);
        target = target.sliced(target.lastIndexOf(u'/') + 1);
        if (target.endsWith(u".md"))
            target.chop(3);
        if (!target.isEmpty())
            titles.insert(target.toString());
        from = close + 2;
    }
    return titles;
}

QStringList workPaths(const QString& text)
{
    static const QString marker = QStringLiteral("Pfad: /");
    QStringList paths;
    forEachLine(text, [&](QStringView line) {
        const qsizetype at = line.indexOf(marker);
        if (at < 0)
            return true;
        QStringView rest = line.sliced(at + marker.size() - 1);
        const qsizetype bar = rest.indexOf(u'|');
        if (bar >= 0)
            rest.truncate(bar);
        paths << normalized(trimBlanksAndTabs(rest).toString());
        return true;
    });
    return paths;
}

Index scan(const QString& root)
{
    Index index;
    index.root = root;
    const QString resolved = QFileInfo(root).canonicalFilePath();
    const QString rootPath = resolved.isEmpty() ? QDir::cleanPath(root) : resolved;
    const QString prefix = rootPath.endsWith(u'/') ? rootPath : rootPath + u'/';
    std::vector<ScannedFile> files = scanFiles(noteFiles(rootPath), prefix);
    for (const ScannedFile& file : files) {
        if (!file.readable)
            continue;
        ++index.noteCount;
        if (file.zurufId)
            index.zurufIds.insert(*file.zurufId);
        for (const QString& path : file.projectPaths)
            if (!index.projectNotes.contains(path))
                index.projectNotes.insert(path, file.note);
    }
    for (const ScannedFile& file : files) {
        if (!file.readable)
            continue;
        for (const QString& title : file.links)
            if (title != file.note.title)
                index.backlinks[title].append(file.note);
    }
    sortBacklinks(index);
    return index;
}

std::optional<QUrl> openUrl(const QString& root, const Note& note)
{
    QString folder = root;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const QString vault = folder.mid(folder.lastIndexOf(u'/') + 1);
    if (vault.isEmpty() || note.relPath.size() < 3)
        return std::nullopt;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("vault"), vault);
    query.addQueryItem(QStringLiteral("file"), note.relPath.chopped(3));
    QUrl url;
    url.setScheme(QStringLiteral("obsidian"));
    url.setHost(QStringLiteral("open"));
    url.setQuery(query);
    return url.isValid() ? std::optional<QUrl>(url) : std::nullopt;
}

} // namespace tavrin::ObsidianVault
