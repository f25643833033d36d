/*
 * Fetches a video's subtitles with yt-dlp and reduces them to plain text. fetch() runs the tool
 * twice in a temporary folder: the first run asks for the video's language, from which languages()
 * chooses the subtitle tracks, and the second writes them as files. The first file that
 * textFromVtt() finds text in is the answer; when a stage yields nothing usable, the result is
 * absent. sample() stands apart and shortens a long text for callers.
 */
#include "Tavrin/Callouts/YouTubeTranscript.h"

#include "common/LaunchError.h"
#include "common/Locations.h"
#include "common/ProcessRunner.h"
#include "common/RemovalWalker.h"
#include "common/Text.h"
#include "common/ToolLocator.h"
#include "common/Utf8.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <chrono>

namespace tavrin::YouTubeTranscript {
namespace {

using namespace std::chrono_literals;

// The order here does not decide which track is used, since all found are written and
// subtitleFiles() ranks them: "-orig" first, then by name, so German comes before English in both
// groups.
const QString fallbackLanguages = QStringLiteral("de-orig,en-orig,de,en");

// Runs yt-dlp through the shared gate; absent when it cannot start.
std::optional<ProcessResult> runTool(const QString& tool, const QStringList& arguments, const QString& folder,
                                     std::chrono::seconds timeout, std::stop_token stop)
{
    ProcessRequest request;
    request.program = tool;
    request.arguments = arguments;
    request.folder = folder;
    request.timeout = timeout;
    request.stop = std::move(stop);
    request.gated = true;
    try {
        // Absent means only that the program did not start. A run that failed or timed out still
        // comes back as a result, so callers judge by its output or its files.
        return ProcessRunner::run(request);
    } catch (const LaunchError&) {
        return std::nullopt;
    }
}

// The ".vtt" files of the folder, "-orig" ones first, each group in text order.
QStringList subtitleFiles(const QString& folder)
{
    QStringList names = QDir(folder).entryList({QStringLiteral("*.vtt")}, QDir::Files, QDir::Name);
    std::stable_partition(names.begin(), names.end(),
                          [](const QString& name) { return name.contains(QStringLiteral("-orig")); });
    return names;
}

std::optional<QString> firstTranscript(const QString& folder)
{
    for (const QString& name : subtitleFiles(folder)) {
        const std::optional<QString> content = utf8::readFile(folder + u'/' + name);
        if (!content)
            continue;
        if (QString text = textFromVtt(*content); !text.isEmpty())
            return text;
    }
    return std::nullopt;
}

// Removes the work folder on every way out.
class WorkFolder final {
public:
    WorkFolder()
        : m_path(locations::cacheDir() + QStringLiteral("/brummholt-yt-")
                 + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
    {
        // A failure is kept for made() instead of thrown, because fetch() answers it with an
        // absent transcript; the destructor then has nothing to remove.
        m_made = locations::ensureDir(m_path);
        if (m_made)
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ~WorkFolder()
    {
        if (m_made)
            RemovalWalker::removeTree(m_path);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool made() const { return m_made; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    bool m_made = false;
};

} // namespace

bool isVideoId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
    return pattern.match(id).hasMatch();
}

std::optional<QString> fetch(const QString& id, std::stop_token stop)
{
    if (!isVideoId(id))
        return std::nullopt;
    const std::optional<QString> tool = ToolLocator::find(QStringLiteral("yt-dlp"));
    if (!tool)
        return std::nullopt;
    const QString address = QStringLiteral("https://www.youtube.com/watch?v=") + id;
    const WorkFolder folder;
    if (!folder.made())
        return std::nullopt;
    const QStringList quiet{QStringLiteral("--no-playlist"), QStringLiteral("--no-warnings"),
                            QStringLiteral("--skip-download")};
    // Stays absent when the probe cannot start; languages() treats that like an unusable answer
    // and takes the fallback list.
    std::optional<QString> language;
    if (const auto probe = runTool(
            *tool, quiet + QStringList{QStringLiteral("--print"), QStringLiteral("%(language)s"), address},
            folder.path(), 60s, stop))
        language = probe->output.trimmed();
    // The result is not looked at: what counts is the files left in the folder, so one track that
    // arrived is enough even if another failed.
    runTool(*tool,
            quiet
                + QStringList{QStringLiteral("--write-subs"), QStringLiteral("--write-auto-subs"),
                              QStringLiteral("--sub-langs"), languages(language), QStringLiteral("--sub-format"),
                              QStringLiteral("vtt"), QStringLiteral("-o"), QStringLiteral("video"), address},
            folder.path(), 90s, stop);
    return firstTranscript(folder.path());
}

QString languages(const std::optional<QString>& videoLanguage)
{
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    static const QRegularExpression code(QStringLiteral("^[a-z]{2,3}$"));
    const QStringList pieces = videoLanguage.value_or(QString()).split(separators, Qt::SkipEmptyParts);
    const QString base = pieces.isEmpty() ? QString() : pieces.first().toLower();
    // yt-dlp prints "NA" for an unknown field, which in lower case would pass as a two-letter code
    // and so is excluded by name. "pt-BR" becomes "pt" and gives "pt-orig,pt"; an empty answer
    // gives the fallback list.
    if (base == u"na" || !code.match(base).hasMatch())
        return fallbackLanguages;
    return base + QStringLiteral("-orig,") + base;
}

QString textFromVtt(const QString& vtt)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    static const QRegularExpression lineBreak(QStringLiteral("\\R"));
    static const QStringList dropped{QStringLiteral("WEBVTT"), QStringLiteral("Kind:"), QStringLiteral("Language:"),
                                     QStringLiteral("NOTE"), QStringLiteral("[")};
    QStringList kept;
    for (QString line : vtt.split(lineBreak)) {
        line.remove(tag);
        // Done before trimming, so that a line holding only "&nbsp;" ends up empty and is dropped.
        // "&amp;" comes last: "&amp;nbsp;" is thus decoded once, to the literal text "&nbsp;".
        line.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        while (line.startsWith(u' ') || line.startsWith(u'\t'))
            line.remove(0, 1);
        while (line.endsWith(u' ') || line.endsWith(u'\t'))
            line.chop(1);
        if (line.isEmpty() || line.contains(QStringLiteral("-->"))
            || std::ranges::any_of(dropped, [&line](const QString& start) { return line.startsWith(start); }))
            continue;
        // Rolling captions repeat the previous line in the next cue. Timings and blank lines are
        // already skipped, so the cues "hello there" and "hello there / how are you" give "hello
        // there how are you". A repeat after other text is kept.
        if (!kept.isEmpty() && kept.last() == line)
            continue;
        kept << line;
    }
    return kept.join(u' ');
}

// Takes the beginning, the middle and the end, a third of the limit each. For 1000 graphemes and a
// limit of 300 these are 0 to 100, 450 to 550 and 900 to 1000. The two separators come on top, so
// the result can be a little longer than `limit`. Counting graphemes keeps a cut from splitting an
// emoji or an accented letter.
QString sample(const QString& text, qsizetype limit)
{
    const qsizetype count = text::graphemeCount(text);
    if (count <= limit)
        return text;
    const qsizetype third = limit / 3;
    const QString separator = QStringLiteral("\n[…]\n");
    // Grapheme offsets turned into text offsets by the prefixes that reach them.
    const auto offset = [&text](qsizetype graphemes) { return text::graphemePrefix(text, graphemes).size(); };
    const qsizetype middleStart = offset(count / 2 - limit / 6);
    const qsizetype middleEnd = offset(count / 2 - limit / 6 + third);
    const qsizetype tailStart = offset(count - third);
    return text.left(offset(third)) + separator + text.mid(middleStart, middleEnd - middleStart) + separator
        + text.mid(tailStart);
}

} // namespace tavrin::YouTubeTranscript
