#include "Tavrin/Usage/SessionPeekReader.h"

#include "Tavrin/ReadModel/ClaudeActivity.h"
#include "Tavrin/Usage/PeekRecord.h"
#include "Tavrin/Usage/TranscriptFiles.h"
#include "common/BoundedRead.h"
#include "common/Concurrently.h"
#include "common/Dates.h"
#include "common/Text.h"

#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrin::SessionPeekReader {

namespace {

constexpr qsizetype promptLimit = 400;
constexpr qsizetype answerLimit = 1200;
constexpr qsizetype labelLimit = 160;
constexpr qsizetype toolCount = 5;
constexpr qsizetype answerCount = 20;

const QChar ellipsis(0x2026);

QString cut(const QString& text, qsizetype limit)
{
    if (text.size() <= limit || text::graphemeCount(text) <= limit)
        return text;
    return text::graphemePrefix(text, limit) + ellipsis;
}

QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

// Whole-second and fractional stamps both count: Claude Code has written either.
QDateTime recordTime(const PeekRecord& record)
{
    if (!record.timestamp)
        return distantPast();
    return dates::parseIso8601(*record.timestamp).value_or(distantPast());
}

// Walks the tail from its newest line back and stops once every field of the peek is settled,
// so a long tail is parsed only as far as it has to be. A tool use is still open when no result
// for its id comes after it; the newest open one is what the session waits on.
class TailScan final {
public:
    void record(QByteArrayView line)
    {
        // Once only the pending use is left to find, a line matters for its tool uses and
        // results alone: only their ids are read, and the whole line only when one of its uses
        // may still be open.
        const bool idsOnly = onlyPendingLeft();
        if (idsOnly && !mayHoldToolBlock(line))
            return; // neither a tool use nor a result
        std::optional<PeekRecord> record = PeekRecord::read(
            line, idsOnly ? PeekRecord::Detail::toolIds : PeekRecord::Detail::full);
        if (idsOnly && record && mayOpenToolUse(*record))
            record = PeekRecord::read(line); // the pending use's label needs its name and input
        if (!record || !record->type)
            return;
        const bool user = *record->type == QLatin1String("user");
        if ((!user && *record->type != QLatin1String("assistant")) || record->sidechain || !record->message)
            return;
        if (record->content == PeekRecord::Content::Text) {
            if (user)
                takePrompt(record->text);
            return;
        }
        if (record->content != PeekRecord::Content::Blocks || record->blocks.empty())
            return;
        std::optional<QDateTime> time;
        for (auto block = record->blocks.crbegin(); block != record->blocks.crend(); ++block)
            this->block(*block, user, *record, time);
    }

    bool done() const { return onlyPendingLeft() && m_pending; }

    SessionPeek peek() const
    {
        SessionPeek peek;
        peek.lastPrompt = m_prompt;
        peek.pending = m_pending;
        peek.recentTools = QStringList(m_tools.crbegin(), m_tools.crend());
        peek.answers.assign(m_answers.crbegin(), m_answers.crend());
        if (!peek.answers.empty()) {
            peek.lastAnswer = peek.answers.back().text;
            peek.lastAnswerAt = peek.answers.back().at;
        }
        return peek;
    }

private:
    // A block is a tool use or result by a type that reads "tool_…" or spells it with a
    // backslash-u escape. Most of a tail is passed over here, so the line is searched once,
    // sixteen bytes at a time, for the underscores and backslashes that may start either.
    static bool mayHoldToolBlock(QByteArrayView line)
    {
        const char* const begin = line.data();
        const char* const end = begin + line.size();
        const auto startsOne = [&](const char* at) {
            if (*at == '_')
                return at - begin >= 4 && std::memcmp(at - 4, "tool", 4) == 0;
            return *at == '\\' && end - at >= 2 && at[1] == 'u';
        };
        const char* at = begin;
#if defined(__SSE2__)
        const __m128i underscore = _mm_set1_epi8('_');
        const __m128i backslash = _mm_set1_epi8('\\');
        for (; end - at >= 16; at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            unsigned found = unsigned(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, underscore), _mm_cmpeq_epi8(bytes, backslash))));
            for (; found != 0; found &= found - 1) {
                if (startsOne(at + __builtin_ctz(found)))
                    return true;
            }
        }
#endif
        for (; at != end; ++at) {
            if (startsOne(at))
                return true;
        }
        return false;
    }

    // A use without a result yet; results within the same record are not counted here.
    bool mayOpenToolUse(const PeekRecord& record) const
    {
        return std::any_of(record.blocks.cbegin(), record.blocks.cend(), [this](const PeekRecord::Block& block) {
            return block.type == QLatin1String("tool_use") && !m_answered.contains(block.id.value_or(QString()));
        });
    }

    bool onlyPendingLeft() const
    {
        return m_prompt && m_answers.size() == answerCount && m_tools.size() == toolCount;
    }

    void takePrompt(const QString& text)
    {
        if (m_prompt)
            return; // a later one was found already
        if (const std::optional<QString> human = humanText(text))
            m_prompt = cut(*human, promptLimit);
    }

    void block(const PeekRecord::Block& block, bool user, const PeekRecord& record, std::optional<QDateTime>& time)
    {
        if (!block.type)
            return;
        if (*block.type == QLatin1String("text")) {
            if (!block.text)
                return;
            const QString trimmed = block.text->trimmed();
            if (trimmed.isEmpty())
                return;
            if (user) {
                takePrompt(trimmed);
            } else if (m_answers.size() < answerCount) {
                if (!time)
                    time = recordTime(record);
                m_answers.push_back({cut(trimmed, answerLimit), *time});
            }
        } else if (*block.type == QLatin1String("tool_use")) {
            const QString toolName = block.name.value_or(QStringLiteral("tool"));
            if (m_tools.size() < toolCount)
                m_tools.push_back(toolName);
            if (!m_pending && !m_answered.contains(block.id.value_or(QString())))
                m_pending = label(toolName, block.input);
        } else if (*block.type == QLatin1String("tool_result") && !m_pending) {
            m_answered.insert(block.toolUseId.value_or(QString()));
        }
    }

    std::optional<QString> m_prompt;
    std::vector<SessionPeek::Answer> m_answers; // newest first
    QStringList m_tools; // newest first
    std::optional<QString> m_pending;
    QSet<QString> m_answered; // tool use ids with a result after the point reached
};

} // namespace

QString projectsRoot()
{
    return transcripts::defaultRoot();
}

std::optional<SessionPeek> peek(const QString& cwd, const QString& sessionId, const QString& root)
{
    if (sessionId.isEmpty())
        return std::nullopt;
    const files::BoundedRead tail = files::readTail(
        root + u'/' + ClaudeActivity::encodedDirName(cwd) + u'/' + sessionId + QStringLiteral(".jsonl"), tailBytes);
    if (!tail.bytes)
        return std::nullopt;
    QByteArrayView text(*tail.bytes);
    if (tail.cut) {
        // The tail begins inside a line: drop it.
        qsizetype first = 0;
        while (first < text.size() && text[first] == '\n')
            ++first;
        const qsizetype next = text.indexOf('\n', first);
        text = next < 0 ? QByteArrayView() : text.sliced(next + 1);
    }
    return parse(text);
}

QHash<QString, SessionPeek> peekAll(const std::vector<ClaudeSession>& sessions, const QString& root)
{
    std::vector<std::function<std::optional<SessionPeek>()>> jobs;
    jobs.reserve(sessions.size());
    for (const ClaudeSession& session : sessions)
        jobs.emplace_back([&session, &root] { return peek(session.cwd, session.sessionId, root); });
    std::vector<std::optional<SessionPeek>> peeks = concurrently(std::move(jobs));
    QHash<QString, SessionPeek> byId;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        if (peeks[i])
            byId.insert(sessions[i].id(), std::move(*peeks[i]));
    }
    return byId;
}

SessionPeek parse(QByteArrayView text)
{
    TailScan scan;
    qsizetype end = text.size();
    while (end > 0 && !scan.done()) {
        // memrchr: Qt's backward search goes byte by byte.
        const void* found = ::memrchr(text.data(), '\n', std::size_t(end));
        const qsizetype newline = found ? static_cast<const char*>(found) - text.data() : -1;
        const qsizetype start = newline + 1;
        if (end > start)
            scan.record(text.sliced(start, end - start));
        end = newline < 0 ? 0 : newline;
    }
    return scan.peek();
}

std::optional<QString> humanText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'<') || trimmed.startsWith(QLatin1String("[Image"))
        || trimmed.startsWith(QLatin1String("[Request interrupted")))
        return std::nullopt;
    return trimmed;
}

QString label(const QString& name, const QJsonObject& input)
{
    static const QStringList detailKeys{QStringLiteral("command"), QStringLiteral("file_path"),
                                        QStringLiteral("description"), QStringLiteral("url"),
                                        QStringLiteral("pattern")};
    for (const QString& key : detailKeys) {
        const QJsonValue detail = input.value(key);
        if (!detail.isString())
            continue;
        const QStringList lines = detail.toString().split(u'\n', Qt::SkipEmptyParts);
        if (lines.isEmpty())
            return name;
        return name + QStringLiteral(": ") + cut(lines.first(), labelLimit);
    }
    return name;
}

} // namespace tavrin::SessionPeekReader
