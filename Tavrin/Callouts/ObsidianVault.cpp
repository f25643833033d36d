#include "Tavrin/Callouts/ObsidianVault.h"

#include "common/Concurrently.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <mutex>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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

// Stops visiting at the front matter's end or at `key`; `ended` tells that the text ran out
// first, so a longer text might still hold the answer.
std::optional<QString> frontmatterIn(const QString& key, QStringView text, bool* ended)
{
    *ended = false;
    if (!text.startsWith(u"---"))
        return std::nullopt;
    const QString prefix = key + u':';
    std::optional<QString> value;
    bool first = true;
    bool stopped = false;
    forEachLine(text, [&](QStringView line) {
        if (std::exchange(first, false))
            return true;
        if (line.startsWith(prefix)) {
            const QStringView found = trimBlanksAndTabs(line.sliced(prefix.size()));
            if (!found.isEmpty())
                value = found.toString();
            stopped = true;
        } else if (line.startsWith(u"---")) {
            stopped = true;
        }
        return !stopped;
    });
    *ended = !stopped;
    return value;
}

// The title a wiki link's inner text names; empty for none. The marks it looks for are ASCII,
// so it works on the bytes of UTF-8 text as well as on any text.
std::string_view linkTitle(std::string_view target)
{
    target = target.substr(0, target.find_first_of("|#"));
    while (!target.empty() && target.back() == '/')
        target.remove_suffix(1);
    if (const std::size_t slash = target.rfind('/'); slash != std::string_view::npos)
        target.remove_prefix(slash + 1);
    if (target.ends_with(".md"))
        target.remove_suffix(3);
    return target;
}

// Calls `visit` with the title of every wiki link of UTF-8 text, as a view into it.
template <typename Visit>
void forEachLinkTitle(std::string_view text, Visit visit)
{
    std::size_t from = 0;
    while (true) {
        const std::size_t open = text.find("[[", from);
        if (open == std::string_view::npos)
            return;
        const std::size_t close = text.find("]]", open + 2);
        if (close == std::string_view::npos)
            return;
        if (const std::string_view title = linkTitle(text.substr(open + 2, close - open - 2)); !title.empty())
            visit(title);
        from = close + 2;
    }
}

// The two keys the scan reads from the front matter of valid UTF-8 text. The front matter
// stands at the start, so only a head of the text is decoded, a longer one while the front
// matter runs on past it.
struct Header {
    std::optional<QString> art;
    std::optional<QString> zurufId;
};

Header header(QByteArrayView bytes)
{
    Header found;
    if (!bytes.startsWith("---"))
        return found;
    bool artEnded = true;
    bool idEnded = true;
    for (qsizetype head = 1024;; head *= 8) {
        // A head ends after its last line feed, so no line is read cut short.
        const qsizetype cut = head < bytes.size() ? bytes.first(head).lastIndexOf('\n') + 1 : bytes.size();
        const QString text = QString::fromUtf8(bytes.first(cut > 0 ? cut : bytes.size()));
        if (artEnded)
            found.art = frontmatterIn(QStringLiteral("art"), text, &artEnded);
        if (idEnded)
            found.zurufId = frontmatterIn(QStringLiteral("zuruf_id"), text, &idEnded);
        if ((!artEnded && !idEnded) || cut <= 0 || cut == bytes.size())
            return found;
    }
}

// A file of the walk; only a symbolic link needs resolving, as the walk follows no linked folder.
struct WalkedFile {
    QString path;
    bool link = false;
};

// What the scan keeps of one file; `readable` false for a file that is skipped.
struct ScannedFile {
    bool readable = false;
    Note note;
    std::optional<QString> zurufId;
    QStringList projectPaths;
};

// For each link title (its UTF-8 bytes), the indices of the files that link to it, never from
// the file of that title itself, each file once.
using TitleLinks = std::unordered_map<std::string, std::vector<std::size_t>>;

// One reader's links in shards by the title's hash: shard k of every reader holds the same
// titles, so that the shards are merged side by side, each on its own.
struct PartLinks {
    explicit PartLinks(std::size_t count) : shards(count) {}
    TitleLinks& of(std::string_view title) { return shards[std::hash<std::string_view>{}(title) % shards.size()]; }
    std::vector<TitleLinks> shards;
};

// A reader's room for one note at a time, kept from note to note.
constexpr std::size_t noteRoom = 256 * 1024;

// The whole file at `path` in `buffer` (grown when it does not fit), its size; nothing when it
// cannot be opened or read. Its size is not asked first: reads go on until one returns nothing,
// since a read may answer with less than was asked before the end (a vault on a network or
// user-space file system), and a note cut there would lose its last links.
std::optional<std::size_t> readWhole(const QString& path, std::vector<char>& buffer)
{
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    std::size_t size = 0;
    std::optional<std::size_t> whole;
    for (;;) {
        if (size == buffer.size())
            buffer.resize(std::max(noteRoom, buffer.size() * 2));
        const ssize_t got = ::read(descriptor, buffer.data() + size, buffer.size() - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        size += std::size_t(got);
        if (got == 0) {
            whole = size;
            break;
        }
    }
    ::close(descriptor);
    return whole;
}

// Reads file `index` through the reader's `buffer`, its links into `links`.
ScannedFile scanFile(const WalkedFile& walked, const QString& rootPrefix, std::size_t index, PartLinks& links,
                     std::vector<char>& buffer)
{
    ScannedFile scanned;
    const std::optional<std::size_t> size = readWhole(walked.path, buffer);
    if (!size)
        return scanned;
    QByteArrayView bytes(buffer.data(), qsizetype(*size));
    if (!bytes.isValidUtf8())
        return scanned;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3); // a byte-order mark is no part of the text
    const QString resolved = walked.link ? QFileInfo(walked.path).canonicalFilePath() : walked.path;
    if (!resolved.startsWith(rootPrefix))
        return scanned;
    scanned.readable = true;
    scanned.note.relPath = resolved.mid(rootPrefix.size());
    scanned.note.title = QFileInfo(resolved).completeBaseName();
    Header keys = header(bytes);
    scanned.note.art = std::move(keys.art);
    scanned.zurufId = std::move(keys.zurufId);
    if (scanned.note.art == QStringLiteral("Projekt"))
        scanned.projectPaths = workPaths(QString::fromUtf8(bytes));
    const QByteArray ownTitle = scanned.note.title.toUtf8();
    forEachLinkTitle(std::string_view(bytes.data(), std::size_t(bytes.size())), [&](std::string_view title) {
        if (title == std::string_view(ownTitle.constData(), std::size_t(ownTitle.size())))
            return;
        std::vector<std::size_t>& linking = links.of(title)[std::string(title)];
        if (linking.empty() || linking.back() != index) // a note is listed once however often it links
            linking.push_back(index);
    });
    return scanned;
}

// The note files under one area folder, in walk order.
std::vector<WalkedFile> areaFiles(const QString& folder)
{
    std::vector<WalkedFile> files;
    QDirIterator walk(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString file = walk.next();
        if (file.endsWith(QStringLiteral(".md")))
            files.push_back({file, walk.fileInfo().isSymLink()});
    }
    return files;
}

// The note files of the area folders, in folder order, then walk order. The order decides which
// note a project path names when two claim it, so the areas, walked side by side, are joined in
// folder order: the same list as one walk after the other.
std::vector<WalkedFile> noteFiles(const QString& rootPath)
{
    const QStringList& folders = areas();
    std::vector<std::vector<WalkedFile>> perArea(std::size_t(folders.size()));
    std::vector<std::function<void()>> walks;
    for (std::size_t i = 0; i < perArea.size(); ++i)
        walks.push_back(
            [&perArea, &rootPath, &folders, i] { perArea[i] = areaFiles(rootPath + u'/' + folders[qsizetype(i)]); });
    runConcurrently(std::move(walks));
    std::vector<WalkedFile> files;
    for (std::vector<WalkedFile>& area : perArea)
        files.insert(files.end(), std::make_move_iterator(area.begin()), std::make_move_iterator(area.end()));
    return files;
}

// The same for all files: each title once, with the files that link to it.
using LinkingFiles = std::vector<std::pair<QString, std::vector<std::size_t>>>;

// What the scan found: every file, and who links where. The files are read side by side in
// parts, each keeping its own links, so that only the parts' link lists are merged here.
struct Scanned {
    std::vector<ScannedFile> files;
    LinkingFiles links;
};

// Runs `work(first, last)` over [0, count) in parts side by side.
void inParts(std::size_t count, const std::function<void(std::size_t first, std::size_t last)>& work)
{
    const std::size_t parts = std::size_t(std::max(1, QThread::idealThreadCount()));
    const std::size_t perPart = std::max<std::size_t>(1, (count + parts - 1) / parts);
    std::vector<std::function<void()>> jobs;
    for (std::size_t first = 0; first < count; first += perPart)
        jobs.push_back([&work, first, last = std::min(count, first + perPart)] { work(first, last); });
    runConcurrently(std::move(jobs));
}

// `chosen` (file indices, ascending) in note title order, locale-aware; equal titles keep file
// order.
std::vector<std::size_t> inTitleOrder(const std::vector<ScannedFile>& files, std::vector<std::size_t> chosen)
{
    std::vector<std::optional<QCollatorSortKey>> keys(chosen.size());
    inParts(chosen.size(), [&](std::size_t first, std::size_t last) {
        const QCollator collator; // one each: a collator is not shared between threads
        for (std::size_t i = first; i < last; ++i)
            keys[i] = collator.sortKey(files[chosen[i]].note.title);
    });
    std::vector<std::size_t> order(chosen.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a]->compare(*keys[b]) < 0; });
    for (std::size_t& at : order)
        at = chosen[at];
    return order;
}

// Shard `shard` of every part in one list, the parts' own lists given up on the way.
LinkingFiles mergedShard(std::vector<PartLinks>& parts, std::size_t shard)
{
    TitleLinks all = std::move(parts.front().shards[shard]);
    for (std::size_t part = 1; part < parts.size(); ++part) {
        for (auto& [title, linking] : parts[part].shards[shard]) {
            const auto [at, added] = all.try_emplace(title, std::move(linking));
            if (!added)
                at->second.insert(at->second.end(), linking.begin(), linking.end());
        }
        TitleLinks().swap(parts[part].shards[shard]); // freed here, beside the other shards
    }
    LinkingFiles merged;
    merged.reserve(all.size());
    for (auto& [title, linking] : all)
        merged.emplace_back(QString::fromUtf8(title.data(), qsizetype(title.size())), std::move(linking));
    return merged;
}

Scanned scanFiles(const std::vector<WalkedFile>& files, const QString& rootPrefix)
{
    // Each reader takes the next few files as it gets to them, so a reader the machine holds
    // back leaves its share to the others. The lists' order is set later, by title.
    constexpr std::size_t batch = 16;
    const std::size_t width = std::size_t(std::max(1, QThread::idealThreadCount()));
    Scanned scanned{std::vector<ScannedFile>(files.size()), {}};
    std::atomic<std::size_t> next = 0;
    std::mutex partsLock;
    std::vector<PartLinks> parts;
    std::vector<std::function<void()>> readers(width, [&] {
        PartLinks links(width);
        for (TitleLinks& shard : links.shards)
            shard.reserve(4096 / width + 16);
        std::vector<char> buffer(noteRoom);
        for (std::size_t first = next.fetch_add(batch); first < files.size(); first = next.fetch_add(batch))
            for (std::size_t i = first; i < std::min(files.size(), first + batch); ++i)
                scanned.files[i] = scanFile(files[i], rootPrefix, i, links, buffer);
        const std::lock_guard lock(partsLock);
        parts.push_back(std::move(links));
    });
    runConcurrently(std::move(readers));
    std::vector<LinkingFiles> shards(width);
    std::vector<std::function<void()>> mergers;
    for (std::size_t shard = 0; shard < width; ++shard) // every reader left its part
        mergers.push_back([&parts, &shards, shard] { shards[shard] = mergedShard(parts, shard); });
    runConcurrently(std::move(mergers));
    for (LinkingFiles& shard : shards)
        scanned.links.insert(scanned.links.end(), std::make_move_iterator(shard.begin()),
                             std::make_move_iterator(shard.end()));
    return scanned;
}

// The linking notes moved into the index in title order, and each title's list of their places;
// the lists are made side by side. `files` gives up the notes that link.
void fillBacklinks(Index& index, std::vector<ScannedFile>& files, LinkingFiles& links)
{
    std::vector<bool> linkingFile(files.size(), false);
    for (const auto& [title, linking] : links)
        for (const std::size_t file : linking)
            linkingFile[file] = true;
    std::vector<std::size_t> linkingFiles;
    for (std::size_t file = 0; file < files.size(); ++file)
        if (linkingFile[file])
            linkingFiles.push_back(file);
    // Only the notes that link are ordered: the others are listed under no title.
    std::vector<qsizetype> place(files.size(), -1);
    index.linkingNotes.reserve(qsizetype(linkingFiles.size()));
    for (const std::size_t file : inTitleOrder(files, std::move(linkingFiles))) {
        place[file] = index.linkingNotes.size();
        index.linkingNotes.append(std::move(files[file].note));
    }
    std::vector<QList<qsizetype>> lists(links.size());
    inParts(links.size(), [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            const std::vector<std::size_t>& linking = links[i].second;
            QList<qsizetype>& list = lists[i];
            list.reserve(qsizetype(linking.size()));
            for (const std::size_t file : linking)
                list.append(place[file]);
            std::sort(list.begin(), list.end());
        }
    });
    index.backlinks.reserve(qsizetype(links.size()));
    for (std::size_t i = 0; i < links.size(); ++i)
        index.backlinks.insert(links[i].first, std::move(lists[i]));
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
    bool ended = false;
    return frontmatterIn(key, text, &ended);
}

QSet<QString> linkTitles(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QSet<QString> titles;
    forEachLinkTitle(std::string_view(bytes.constData(), std::size_t(bytes.size())), [&titles](std::string_view title) {
        titles.insert(QString::fromUtf8(title.data(), qsizetype(title.size())));
    });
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
    Scanned scanned = scanFiles(noteFiles(rootPath), prefix);
    for (const ScannedFile& file : scanned.files) {
        if (!file.readable)
            continue;
        ++index.noteCount;
        if (file.zurufId)
            index.zurufIds.insert(*file.zurufId);
        for (const QString& path : file.projectPaths)
            if (!index.projectNotes.contains(path))
                index.projectNotes.insert(path, file.note);
    }
    fillBacklinks(index, scanned.files, scanned.links);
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
