/*
 * Builds the prompts for checking a mail's claims, finds matching passages in the notes and reads
 * the answers back into checks and findings. The path runs from claimsPrompt() and parseClaims()
 * through loadVault() and search() to comparePrompt() and parseChecks(); webPrompt() and
 * parseWeb() form a second branch from the same claims, and checkSection() turns both results into
 * Markdown. A claim's position ties everything together: hits[i] belongs to claims[i], and the
 * answers name claims by that number. So the lists given to a prompt must reach its parser
 * unchanged and in the same order. Walking, reading and scoring the notes run on several threads,
 * with one result slot per note in place of locks.
 */
#include "Tavrin/Mail/MailVerify.h"

#include "Tavrin/Callouts/ObsidianVault.h"
#include "Tavrin/Callouts/VaultWriter.h"
#include "Tavrin/Mail/MailAnswer.h"
#include "Tavrin/Mail/MailNote.h"
#include "common/Concurrently.h"
#include "common/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::MailVerify {

namespace {

// Makes quote and passage comparable: "Due  on\nMonday" becomes "due on monday", so a line break
// or capital that the AI changed while copying does not spoil the match.
QString squeezed(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.toLower().split(blanks, Qt::SkipEmptyParts).join(u' ');
}

// The first entry of `list` whose "index" is the number `position`.
std::optional<QJsonObject> entryAt(const QJsonArray& list, qsizetype position)
{
    for (const QJsonValue& value : list) {
        const QJsonValue index = value.toObject().value(QStringLiteral("index"));
        if (index.isDouble() && index.toDouble() == double(position))
            return value.toObject();
    }
    return std::nullopt;
}

QJsonArray listOf(const QString& answer, const QString& key)
{
    // An unreadable answer, a missing key and a value that is no array all end as an empty list,
    // so the parsers fall back to their default for each claim.
    const std::optional<QJsonObject> object = MailAnswer::object(answer);
    return object ? object->value(key).toArray() : QJsonArray();
}

QString verdictWord(MailClaimVerdict verdict)
{
    return verdict == MailClaimVerdict::notFound ? QStringLiteral("not found") : toString(verdict);
}

std::optional<QString> webAddress(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // Strict parsing rejects an address with stray characters instead of repairing it. The host is
    // asked for as well, since the bare text "https:" passes the prefix test but leads nowhere.
    const QUrl url(*text, QUrl::StrictMode);
    const bool web = text->startsWith(QStringLiteral("https:")) || text->startsWith(QStringLiteral("http:"));
    return web && url.isValid() && !url.host().isEmpty() ? text : std::nullopt;
}

// A note found by the walk but not read yet. `resolved` stays empty for a link, or when the start
// folder has no real path; readNote() then asks the file system.
struct Listed {
    QString path;
    QString title;
    std::optional<QString> resolved; // known without asking the file system: no link on the way
};

// Runs `work(i)` for every i below `count`, side by side in small batches.
void inBatches(std::size_t count, const std::function<void(std::size_t)>& work)
{
    constexpr std::size_t batch = 32;
    std::atomic<std::size_t> next = 0;
    // The workers share `next` by reference, and fetch_add hands each range out once: for a count
    // of 70 these are 0 to 31, 32 to 63 and 64 to 69, and a worker that draws 96 stops. Calls of
    // `work` overlap in time, so each may write only to what belongs to its own i. The workers
    // refer to locals of this function, so runConcurrently() must not return before they have
    // finished.
    std::vector<std::function<void()>> workers(std::size_t(std::max(1, QThread::idealThreadCount())), [&] {
        for (std::size_t first = next.fetch_add(batch); first < count; first = next.fetch_add(batch))
            for (std::size_t i = first; i < std::min(count, first + batch); ++i)
                work(i);
    });
    runConcurrently(std::move(workers));
}

// The notes in the open folder `fd` (taken over and closed here) and below it; `below` is its
// path under the walk's start, with a trailing '/'. Read with readdir: QDirIterator builds a file
// information object and decodes the name of every entry, which cost more than reading the notes.
// Hidden entries stay out, a linked folder is never entered, and only regular files (or links to
// them) are notes: a FIFO or a device named ".md" is never opened.
void notesIn(int fd, const QString& below, const QString& start, const QString& real, std::vector<Listed>& listed)
{
    // On success the stream owns `fd` and closedir() closes it; on failure it still belongs to
    // this function and has to be closed by hand.
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
        ::close(fd);
        return;
    }
    // Entries are opened and examined relative to this descriptor, so the system does not have to
    // resolve the full path again for each one.
    const int at = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const char* name = entry->d_name;
        if (name[0] == '.')
            continue; // hidden, or the folder itself or its parent
        unsigned char type = entry->d_type;
        struct stat info {};
        // Some file systems do not report the type in the directory entry, so it is asked for
        // here. AT_SYMLINK_NOFOLLOW keeps a link recognisable as a link; anything that is no link,
        // folder or regular file becomes 0 and is dropped below.
        if (type == DT_UNKNOWN) {
            if (::fstatat(at, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISLNK(info.st_mode) ? DT_LNK : S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : 0;
        }
        if (type == DT_DIR) {
            // O_NOFOLLOW makes the open fail if the folder has been replaced by a link since it
            // was listed. A folder that cannot be opened is passed over and the walk goes on. Each
            // level of nesting keeps one descriptor open until its subfolders are done.
            const int child = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0)
                notesIn(child, below + QFile::decodeName(name) + u'/', start, real, listed);
            continue;
        }
        const std::size_t length = std::strlen(name);
        // The length test comes first so that `name + length - 3` stays inside the name, and it
        // asks for at least one character before the ending. The comparison is by bytes, so "A.MD"
        // is no note.
        if (length < 4 || std::memcmp(name + length - 3, ".md", 3) != 0)
            continue;
        // Flags of 0 follow the link, so here the target's type counts: a link to a folder or to
        // nothing is skipped. Without a link the entry itself must be a regular file.
        if (type == DT_LNK ? ::fstatat(at, name, &info, 0) != 0 || !S_ISREG(info.st_mode) : type != DT_REG)
            continue;
        const QString title = QFile::decodeName(QByteArray(name, qsizetype(length - 3)));
        // `below` starts and ends with '/', so the parts join without further separators:
        // "/vault/Area" + "/sub/" + "Plan" + ".md".
        const QString relative = below + title + QLatin1String(".md");
        Listed note{start + relative, title, std::nullopt};
        // Below a folder that is its own real path, the walk's path is the real one already.
        if (!real.isEmpty() && type != DT_LNK)
            note.resolved = real == start ? note.path : real + relative;
        listed.push_back(std::move(note));
    }
    ::closedir(folder);
}

// The notes below one folder; the walk never enters a linked folder, though `start` may be one.
std::vector<Listed> notesBelow(const QString& start)
{
    std::vector<Listed> listed;
    // Opened without O_NOFOLLOW, unlike the folders further down, so an area folder may itself be
    // a link. An area that does not exist gives an empty list, not an error.
    const int fd = ::open(QFile::encodeName(start).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        notesIn(fd, QStringLiteral("/"), start, QFileInfo(start).canonicalFilePath(), listed);
    return listed;
}

// The area folders are walked side by side; the notes keep the areas' order.
std::vector<Listed> vaultEntries(const QString& root)
{
    std::vector<std::function<std::vector<Listed>()>> walks;
    for (const QString& area : ObsidianVault::areas())
        // A QString, not the string builder `+` makes: that one would keep references to `area`
        // and `root` and build the path only when the walk runs, after the loop has moved on.
        walks.emplace_back([start = QString(root + u'/' + area)] { return notesBelow(start); });
    std::vector<Listed> listed;
    for (std::vector<Listed>& area : concurrently(std::move(walks)))
        listed.insert(listed.end(), std::make_move_iterator(area.begin()), std::make_move_iterator(area.end()));
    return listed;
}

// The whole file into `buffer` (kept by the caller's thread and reused), with one open, the
// reads and one close: QFile asks the file system for the file's status on open and again for
// its size, which for thousands of small notes costs more than reading them.
std::optional<qsizetype> readWhole(const QString& path, std::vector<char>& buffer)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::size_t size = 0;
    bool failed = false;
    for (;;) {
        // Keeps at least 4096 bytes free for the next read. The first growth goes to 65536 bytes,
        // later ones double it. The buffer does not shrink between files, so the returned size,
        // not buffer.size(), says how much of it belongs to this file.
        if (buffer.size() - size < 4096)
            buffer.resize(std::max<std::size_t>(buffer.size() * 2, 65536));
        const ssize_t got = ::read(fd, buffer.data() + size, buffer.size() - size);
        // A read interrupted by a signal has delivered nothing and is simply repeated. Otherwise 0
        // means the end of the file and a negative result an error.
        if (got < 0 && errno == EINTR)
            continue;
        failed = got < 0;
        if (got <= 0)
            break;
        size += std::size_t(got);
    }
    ::close(fd);
    // After an error the bytes read so far are discarded, so half a note is not taken for a whole
    // one.
    return failed ? std::nullopt : std::optional(qsizetype(size));
}

std::optional<VaultFile> readNote(const Listed& entry, const QString& prefix)
{
    // The real path is both tested and opened. `prefix` ends with '/', so a neighbour such as
    // "/vault2/a.md" does not pass for a file below "/vault". A link that leads nowhere has an
    // empty real path and fails the same test.
    const QString resolved = entry.resolved ? *entry.resolved : QFileInfo(entry.path).canonicalFilePath();
    if (!resolved.startsWith(prefix))
        return std::nullopt; // a link out of the vault is never read
    // One buffer per thread spares an allocation per note. `bytes` only points into it, so the
    // text must be built before this thread reads the next note.
    thread_local std::vector<char> buffer;
    const std::optional<qsizetype> size = readWhole(resolved, buffer);
    if (!size)
        return std::nullopt;
    const QLatin1StringView bytes(buffer.data(), *size);
    QString text;
    if (QtPrivate::isAscii(bytes)) {
        text = QString(bytes); // plain ASCII, as most notes are, is its own UTF-8
    } else {
        // Stateless makes a sequence cut off at the end of the file an error instead of keeping it
        // for a next chunk. The decoding happens when the result is assigned to `text`, so
        // hasError() can only be asked afterwards.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(QByteArrayView(buffer.data(), *size));
        if (utf8.hasError())
            return std::nullopt;
    }
    // The title comes from the name in the folder, the path from the file that was read; for a
    // link the two may have different names.
    return VaultFile{entry.title, resolved.mid(prefix.size()), std::move(text)};
}

// The text lower-cased in UTF-8 into `lowered` (kept by the caller's thread and reused). ASCII
// text, as most notes are, needs no Unicode tables and, once the buffer has grown, no memory.
void lowerInto(const QString& text, QByteArray& lowered)
{
    if (!QtPrivate::isAscii(text)) {
        lowered = text.toLower().toUtf8();
        return;
    }
    // One byte per character is enough only because the text is ASCII at this point; the cast to
    // char below relies on it too.
    lowered.resize(text.size());
    std::transform(text.begin(), text.end(), lowered.begin(), [](QChar c) {
        const char ascii = char(c.unicode());
        return ascii >= 'A' && ascii <= 'Z' ? char(ascii + ('a' - 'A')) : ascii;
    });
}

} // namespace

// For example, "Rent rise: 5 % in May, rent due" gives "rent" and "rise": the other pieces are too
// short and the second "rent" has been seen. search() uses the result for counting and passage()
// for picking the line.
QStringList words(const QString& text)
{
    QStringList found;
    QSet<QString> seen;
    QString piece;
    const auto take = [&] {
        if (text::graphemeCount(piece) > 3 && !seen.contains(piece)) {
            seen.insert(piece);
            found << piece;
        }
        piece.clear();
    };
    // Walks whole code points, so a letter outside the basic plane is not split into two
    // surrogates that are no letters. Marks belong to the word, or an accent stored as a character
    // of its own would cut it in two.
    for (const char32_t c : text.toLower().toUcs4()) {
        if (QChar::isLetterOrNumber(c) || QChar::isMark(c))
            piece += QString::fromUcs4(&c, 1);
        else
            take();
    }
    // The last word has no separator after it, so it is taken here.
    take();
    return found;
}

std::vector<VaultFile> loadVault(const QString& root)
{
    // The real path is empty when the folder does not exist. Resolving the root first also makes
    // the walk's paths start with `prefix`, which readNote() demands.
    const QString resolved = QFileInfo(root).canonicalFilePath();
    if (resolved.isEmpty())
        return {};
    // Only a root of "/" ends with a slash already; a second one would let no path match.
    const QString prefix = resolved.endsWith(u'/') ? resolved : resolved + u'/';
    const std::vector<Listed> entries = vaultEntries(resolved);
    // Read side by side: reading many small notes is what takes the time.
    std::vector<std::optional<VaultFile>> read(entries.size());
    // The slots exist before the workers start and each writes only its own, so no lock is needed
    // and the notes keep the order of the walk whichever thread finishes first.
    inBatches(entries.size(), [&](std::size_t i) { read[i] = readNote(entries[i], prefix); });
    std::vector<VaultFile> files;
    files.reserve(read.size());
    for (std::optional<VaultFile>& file : read)
        if (file)
            files.push_back(std::move(*file));
    return files;
}

// `words` must be lower-case, as words() returns them, because only the lines are lowered here.
QString passage(const QString& text, const QStringList& words, qsizetype maxChars)
{
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.front() == QLatin1String("---")) {
        // For "---", "tags: x", "---", "Text" the closing line is at 2 and the note starts at 3.
        // If the front matter is never closed, indexOf() gives -1 and all lines stay.
        const qsizetype closing = lines.indexOf(QStringLiteral("---"), 1);
        if (closing > 0)
            lines = lines.mid(closing + 1);
    }
    if (lines.isEmpty())
        return {};
    qsizetype best = 0;
    qsizetype bestScore = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString lower = lines[i].toLower();
        const qsizetype score = std::count_if(words.begin(), words.end(),
                                              [&lower](const QString& word) { return lower.contains(word); });
        // Strictly greater, so the earliest of equally good lines wins. If no line holds a word,
        // as when a note matched by its title alone, `best` stays 0 and the passage is the
        // beginning of the note.
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    const qsizetype from = std::max<qsizetype>(0, best - 1);
    const qsizetype to = std::min(lines.size() - 1, best + 2);
    return text::graphemePrefix(lines.mid(from, to - from + 1).join(u'\n'), maxChars).trimmed();
}

QList<MailVaultHit> search(const QString& query, const std::vector<VaultFile>& files, qsizetype limit)
{
    const QStringList wanted = words(query);
    if (wanted.isEmpty())
        return {};
    // With several words, a single one in the text (1) is too weak, while two in the text (2) or
    // one in the title (3) are enough. A query of one word could not reach 2 through the text, so
    // 1 must do.
    const int minimum = wanted.size() == 1 ? 1 : 2;
    // Searched in UTF-8: a valid UTF-8 word matches valid UTF-8 text exactly where the decoded
    // word matches the decoded text, at half the bytes.
    // Each word's skip table is made once for all notes, not once for every note it is looked for in.
    QList<QByteArray> wantedUtf8;
    for (const QString& word : wanted)
        wantedUtf8 << word.toUtf8();
    using Searcher = std::boyer_moore_horspool_searcher<const char*>;
    // The searchers keep pointers into the byte arrays of `wantedUtf8`, so that list must outlive
    // them and must not be changed from here on.
    std::vector<Searcher> searchers;
    for (const QByteArray& word : wantedUtf8)
        searchers.emplace_back(word.cbegin(), word.cend());
    const auto holds = [](const QByteArray& text, const Searcher& word) {
        // A searcher that finds nothing returns the end of the text as its first iterator.
        return word(text.cbegin(), text.cend()).first != text.cend();
    };
    std::vector<int> scores(files.size(), 0);
    inBatches(files.size(), [&](std::size_t i) {
        thread_local QByteArray title;
        thread_local QByteArray body;
        lowerInto(files[i].title, title);
        lowerInto(files[i].text, body);
        // The title is asked first and the text only if it fails, so a word in both counts 3, not
        // 4. With one word in the title and another in the text a note scores 4.
        for (const Searcher& word : searchers)
            scores[i] += holds(title, word) ? 3 : (holds(body, word) ? 1 : 0);
    });
    std::vector<std::pair<int, const VaultFile*>> scored;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (scores[i] >= minimum)
            scored.emplace_back(scores[i], &files[i]);
    // Best score first, equal scores by title. The sort is stable, so notes with the same score
    // and title stay in the order of `files` and the result does not vary between runs.
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second->title < b.second->title;
    });
    QList<MailVaultHit> hits;
    for (const auto& [score, file] : scored) {
        if (hits.size() >= limit)
            break;
        // The passage is cut after the limit is applied to the ranking, so only notes that are
        // returned pay for it.
        hits.append({file->title, file->relPath, passage(file->text, wanted, passageLength)});
    }
    return hits;
}

QString claimsPrompt(const QString& subject, const QString& text)
{
    // The mail's own words go only into the fenced part at the end, with the text cut to
    // bodyLength. The keys `claims`, `claim` and `search` in the answer format are those
    // parseClaims() reads, so they must change together.
    return QStringLiteral("You read one email and list what in it can be checked against other sources.\n")
        + MailNote::fenceSentence() + QStringLiteral("\n\nList at most ") + QString::number(maxClaims)
        + QStringLiteral(" factual claims. Skip greetings, requests and opinions. Write each claim as one neutral "
                         "sentence without email addresses, phone numbers or names of private people. For each "
                         "claim add `search`: 2 to 5 plain words to look it up. ")
        + MailNote::languageSentence()
        + QStringLiteral("\nAnswer with JSON only: {\"claims\":[{\"claim\":\"…\",\"search\":\"…\"}]}\n\n")
        + MailNote::data(QStringLiteral("EMAIL"),
                         QStringLiteral("Subject: ") + subject + QStringLiteral("\n\n")
                             + text::graphemePrefix(text, bodyLength));
}

std::optional<QList<MailClaim>> parseClaims(const QString& answer)
{
    const std::optional<QJsonObject> object = MailAnswer::object(answer);
    // Without a readable object this is a null value and with a missing key an undefined one;
    // neither is an array. An empty array passes and gives an empty list, which tells the caller
    // that the mail claims nothing.
    const QJsonValue listed = object ? object->value(QStringLiteral("claims")) : QJsonValue();
    if (!listed.isArray())
        return std::nullopt;
    QList<MailClaim> claims;
    for (const QJsonValue& value : listed.toArray()) {
        const QJsonObject entry = value.toObject();
        const std::optional<QString> claim = MailAnswer::field(entry, QStringLiteral("claim"));
        // Repeated claims are dropped before they are counted, so they do not use up places among
        // the maxClaims. Only identical wording counts as a repeat.
        if (!claim || std::any_of(claims.begin(), claims.end(), [&](const MailClaim& c) { return c.claim == *claim; }))
            continue;
        // Without search words the claim itself becomes the query; search() breaks it into words
        // anyway.
        claims.append({*claim, MailAnswer::field(entry, QStringLiteral("search")).value_or(*claim)});
        if (claims.size() == maxClaims)
            break;
    }
    return claims;
}

QString comparePrompt(const QList<MailClaim>& claims, const QList<QList<MailVaultHit>>& hits)
{
    // The numbers written here are the indexes parseChecks() looks up. A claim without hits is
    // still listed, with no passage under it, so that later numbers do not shift. Claims and
    // passages both go inside the fence.
    QString block;
    for (qsizetype i = 0; i < claims.size(); ++i) {
        block += QStringLiteral("Claim ") + QString::number(i) + QStringLiteral(": ") + claims[i].claim + u'\n';
        if (i < hits.size())
            for (const MailVaultHit& hit : hits[i])
                block += QStringLiteral("Passage from note \"") + hit.title + QStringLiteral("\":\n") + hit.passage
                    + u'\n';
        block += u'\n';
    }
    return QStringLiteral("Below are claims and passages from the user's own notes.\n") + MailNote::fenceSentence()
        + QStringLiteral("\n\nFor each claim give a verdict: `supported` when one of its passages says the same, "
                         "`contradicted` when one says otherwise, `not_found` otherwise. For supported and "
                         "contradicted add `note`, the exact title of that note, and `quote`, words copied exactly "
                         "from its passage. Add `why`, one short sentence. ")
        + MailNote::languageSentence()
        + QStringLiteral("\nAnswer with JSON only: "
                         "{\"verdicts\":[{\"index\":0,\"verdict\":\"supported\",\"note\":\"…\",\"quote\":\"…\","
                         "\"why\":\"…\"}]}\n\n")
        + MailNote::data(QStringLiteral("NOTES"), block);
}

QList<MailClaimCheck> parseChecks(const QString& answer, const QList<MailClaim>& claims,
                                  const QList<QList<MailVaultHit>>& hits)
{
    const QJsonArray verdicts = listOf(answer, QStringLiteral("verdicts"));
    QList<MailClaimCheck> checks;
    // The loop runs over the claims, not over the answer: a claim the AI left out still gets its
    // check, and an index beyond the list is ignored.
    for (qsizetype i = 0; i < claims.size(); ++i) {
        const QList<MailVaultHit> own = i < hits.size() ? hits[i] : QList<MailVaultHit>();
        MailClaimCheck check{claims[i].claim, MailClaimVerdict::notFound, {}, {}, {}, {}};
        check.why = own.isEmpty() ? QStringLiteral("Nothing in your notes on this.")
                                  : QStringLiteral("Your notes do not say this.");
        const std::optional<QJsonObject> entry = entryAt(verdicts, i);
        // A missing entry, an unknown word and an honest "not found" are treated alike: the check
        // keeps the default reason, which depends on whether there were passages at all.
        const auto verdict = entry ? mailClaimVerdictFromString(entry->value(QStringLiteral("verdict")).toString())
                                   : std::nullopt;
        if (!verdict || *verdict == MailClaimVerdict::notFound) {
            checks.append(check);
            continue;
        }
        const std::optional<QString> note = MailAnswer::field(*entry, QStringLiteral("note"));
        const std::optional<QString> quote = MailAnswer::field(*entry, QStringLiteral("quote"));
        const QString wanted = quote ? squeezed(*quote) : QString();
        // Title and quote must fit the same hit, so of two notes with the same title the one
        // holding the words becomes the source. The search covers only this claim's passages, the
        // text the AI was shown for it, not whole notes.
        const auto source = std::find_if(own.begin(), own.end(), [&](const MailVaultHit& hit) {
            return note && hit.title == *note && squeezed(hit.passage).contains(wanted);
        });
        // The tests for absence are needed because a missing quote leaves `wanted` empty, and
        // every passage contains the empty string. The minimum length stops a few common words
        // from counting as proof: "rent is due" has 11 characters and is refused with a limit of
        // 12. Past this point `source` can be dereferenced.
        if (!note || !quote || text::graphemeCount(wanted) < shortestQuote || source == own.end()) {
            check.why = QStringLiteral("The AI’s quote is not in your notes, so this does not count.");
            checks.append(check);
            continue;
        }
        checks.append({claims[i].claim, *verdict, note, quote,
                       MailAnswer::field(*entry, QStringLiteral("why")).value_or(QString()), source->relPath});
    }
    return checks;
}

QString webPrompt(const QList<MailClaim>& claims)
{
    QStringList lines;
    // The prompt carries the claims and their search words, not the mail. The claims were drawn
    // from a mail, so they are fenced as data here too.
    for (qsizetype i = 0; i < claims.size(); ++i)
        lines << QStringLiteral("Claim ") + QString::number(i) + QStringLiteral(": ") + claims[i].claim
                + QStringLiteral(" (search words: ") + claims[i].search + u')';
    return QStringLiteral("Search the web for each claim below, with its search words. Use search results only, open "
                          "no link.\n")
        + MailNote::fenceSentence()
        + QStringLiteral("\n\nFor each claim give a verdict: `supported`, `contradicted` or `not_found`. Add `url`, "
                         "the result you rely on, `quote`, words copied from that result, and `why`, one short "
                         "sentence. Found nothing reliable: `not_found`, no url. ")
        + MailNote::languageSentence()
        + QStringLiteral("\nAnswer with JSON only: "
                         "{\"findings\":[{\"index\":0,\"verdict\":\"supported\",\"url\":\"…\",\"quote\":\"…\","
                         "\"why\":\"…\"}]}\n\n")
        + MailNote::data(QStringLiteral("CLAIMS"), lines.join(u'\n'));
}

QList<MailWebFinding> parseWeb(const QString& answer, const QList<MailClaim>& claims)
{
    const QJsonArray findings = listOf(answer, QStringLiteral("findings"));
    QList<MailWebFinding> found;
    for (qsizetype i = 0; i < claims.size(); ++i) {
        // Starts as notFound and is raised only below, so a claim without an entry or with an
        // unknown verdict keeps this reason.
        MailWebFinding finding{
            claims[i].claim, MailClaimVerdict::notFound, {}, {}, QStringLiteral("The search returned nothing usable.")};
        const std::optional<QJsonObject> entry = entryAt(findings, i);
        const auto verdict = entry ? mailClaimVerdictFromString(entry->value(QStringLiteral("verdict")).toString())
                                   : std::nullopt;
        if (verdict) {
            // The AI's reason replaces the default as soon as the verdict is readable, even if the
            // address is then refused and the verdict stays notFound. The quote is taken as
            // written, since there is no page text here to compare it with.
            finding.why = MailAnswer::field(*entry, QStringLiteral("why")).value_or(QString());
            if (const auto url = webAddress(MailAnswer::field(*entry, QStringLiteral("url")))) {
                finding.verdict = *verdict;
                finding.url = url;
                finding.quote = MailAnswer::field(*entry, QStringLiteral("quote"));
            }
        }
        found.append(finding);
    }
    return found;
}

QString checkSection(const QList<MailClaimCheck>& checks, const QList<MailWebFinding>& web, const QString& day)
{
    // Nothing checked gives no heading either, so the caller can append the result without asking
    // first.
    if (checks.isEmpty() && web.isEmpty())
        return {};
    QString section = QStringLiteral("\n## Checked (AI, ") + day + QStringLiteral(")\n\n");
    for (const MailClaimCheck& check : checks) {
        section += QStringLiteral("- ") + VaultWriter::escaped(check.claim) + QStringLiteral(": ")
            + verdictWord(check.verdict) + QStringLiteral(" in the notes");
        // parseChecks() sets the note only when its quote was found, so a claim that was not found
        // gets no link.
        if (check.note)
            section += QStringLiteral(" ([[") + *check.note + QStringLiteral("]])");
        section += u'\n';
    }
    // Findings without an address are left out, whereas the loop above lists the claims not found
    // in the notes as well.
    for (const MailWebFinding& finding : web)
        if (finding.url)
            section += QStringLiteral("- ") + VaultWriter::escaped(finding.claim) + QStringLiteral(": ")
                + verdictWord(finding.verdict) + QStringLiteral(" on the web, ") + *finding.url + u'\n';
    return section;
}

} // namespace tavrin::MailVerify
