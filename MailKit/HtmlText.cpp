#include "MailKit/HtmlText.h"

#include "MailKit/MailText.h"

#include <QStringList>

#include <map>
#include <vector>

namespace tavrin::mail {

namespace {

bool isAsciiWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// Whether `word` (ASCII, lower case) stands at `at`, compared without regard to case.
bool startsAt(const QString& text, qsizetype at, QStringView word)
{
    return at + word.size() <= text.size()
        && QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// An ASCII word boundary at `at`: a word character on exactly one side of it.
bool boundaryAt(const QString& text, qsizetype at)
{
    const bool before = at > 0 && isAsciiWordCharacter(text.at(at - 1));
    const bool after = at < text.size() && isAsciiWordCharacter(text.at(at));
    return before != after;
}

// For every position, the position of the first ">" at or after it (-1 when there is none),
// so that every unclosed opener costs one look-up instead of a scan to the end.
std::vector<qsizetype> nextClosers(const QString& text)
{
    std::vector<qsizetype> next(size_t(text.size()) + 1, -1);
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        next[size_t(i)] = text.at(i) == u'>' ? i : next[size_t(i) + 1];
    return next;
}

// The next occurrence of one fixed closing text, found without regard to case; remembers
// its last answer so that scanning forward costs one pass over the text in all.
class ForwardFinder final {
public:
    explicit ForwardFinder(QString needle) : m_needle(std::move(needle)) {}

    qsizetype from(const QString& text, qsizetype start)
    {
        if (m_found == -1 && m_searchedFrom <= start && m_searchedFrom >= 0)
            return -1;
        if (m_found >= start)
            return m_found;
        m_searchedFrom = start;
        m_found = text.indexOf(m_needle, start, Qt::CaseInsensitive);
        return m_found;
    }

private:
    QString m_needle;
    qsizetype m_searchedFrom = -1;
    qsizetype m_found = -2;
};

// Style and script elements with their content, each to one space.
QString withoutStyleAndScript(const QString& text)
{
    ForwardFinder styleEnd(QStringLiteral("</style>"));
    ForwardFinder scriptEnd(QStringLiteral("</script>"));
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = -1;
        if (startsAt(text, i, u"<style")) {
            const qsizetype close = styleEnd.from(text, i + 6);
            end = close < 0 ? -1 : close + 8;
        } else if (startsAt(text, i, u"<script")) {
            const qsizetype close = scriptEnd.from(text, i + 7);
            end = close < 0 ? -1 : close + 9;
        }
        if (end < 0) {
            out.append(text.at(i++));
            continue;
        }
        out.append(u' ');
        i = end;
    }
    return out;
}

// A link's web address and where its opening tag ends.
struct LinkTag {
    QString address;
    qsizetype end = -1;
};

// Links to web addresses. An opening "<a" reaches at most to the next ">", and the "href="
// it uses is the last one before that ">" whose value reads as a web address. That answer is
// the same for every "<a" before the same ">", so it is worked out once per ">".
class LinkFinder final {
public:
    explicit LinkFinder(const QString& text) : m_text(text), m_closers(nextClosers(text)) {}

    // The link tag opened at `at`, or an end of -1.
    LinkTag at(qsizetype at)
    {
        if (!startsAt(m_text, at, u"<a") || !boundaryAt(m_text, at + 2))
            return {};
        const qsizetype closer = m_closers[size_t(at + 2)];
        if (closer < 0)
            return {};
        const Best& best = bestBefore(closer);
        if (best.tag.end < 0 || best.href <= at + 2)
            return {};
        return best.tag;
    }

private:
    struct Best {
        qsizetype href = -1;
        LinkTag tag;
    };

    // The last "href=" between the ">" before `closer` and `closer` that gives a link.
    const Best& bestBefore(qsizetype closer)
    {
        if (auto known = m_byCloser.find(closer); known != m_byCloser.end())
            return known->second;
        const qsizetype segmentStart = m_text.lastIndexOf(u'>', closer - 1) + 1;
        Best best;
        qsizetype from = closer - 5;
        while (from >= segmentStart) {
            const qsizetype candidate = m_text.lastIndexOf(QStringLiteral("href="), from, Qt::CaseInsensitive);
            if (candidate < segmentStart)
                break;
            if (boundaryAt(m_text, candidate)) {
                best.tag = linkValue(candidate + 5);
                if (best.tag.end >= 0) {
                    best.href = candidate;
                    break;
                }
            }
            from = candidate - 1;
        }
        return m_byCloser.emplace(closer, best).first->second;
    }

    // The quoted web address at `at` and the end of the tag after it.
    LinkTag linkValue(qsizetype at) const
    {
        if (at >= m_text.size() || (m_text.at(at) != u'"' && m_text.at(at) != u'\''))
            return {};
        const qsizetype start = at + 1;
        const qsizetype scheme = startsAt(m_text, start, u"https:") ? 6 : startsAt(m_text, start, u"http:") ? 5 : 0;
        if (scheme == 0)
            return {};
        qsizetype stop = start + scheme;
        while (stop < m_text.size() && m_text.at(stop) != u'"' && m_text.at(stop) != u'\'')
            ++stop;
        if (stop == start + scheme || stop >= m_text.size())
            return {};
        const qsizetype closer = m_closers[size_t(stop + 1)];
        if (closer < 0)
            return {};
        return {m_text.mid(start, stop - start), closer + 1};
    }

    const QString& m_text;
    std::vector<qsizetype> m_closers;
    std::map<qsizetype, Best> m_byCloser;
};

QString withLinksWrittenOut(const QString& text)
{
    LinkFinder links(text);
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const LinkTag link = text.at(i) == u'<' ? links.at(i) : LinkTag{};
        if (link.end < 0) {
            out.append(text.at(i++));
            continue;
        }
        out += u' ' + link.address + u' ';
        i = link.end;
    }
    return out;
}

bool opensLineTag(const QString& text, qsizetype at)
{
    static const QStringView names[] = {u"<br", u"</p", u"</div", u"</tr", u"</li"};
    for (const QStringView name : names)
        if (startsAt(text, at, name) && boundaryAt(text, at + name.size()))
            return true;
    return startsAt(text, at, u"</h") && at + 4 <= text.size() && text.at(at + 3) >= u'1' && text.at(at + 3) <= u'6'
        && boundaryAt(text, at + 4);
}

// Line-ending tags to a line break (`lineTags`), or every other tag to one space.
QString withTagsReplaced(const QString& text, bool lineTags)
{
    const std::vector<qsizetype> closers = nextClosers(text);
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const bool opener = text.at(i) == u'<' && (lineTags ? opensLineTag(text, i) : true);
        const qsizetype closer = opener ? closers[size_t(i) + 1] : -1;
        if (closer < 0 || (!lineTags && closer == i + 1)) {
            out.append(text.at(i++));
            continue;
        }
        out.append(lineTags ? u'\n' : u' ');
        i = closer + 1;
    }
    return out;
}

QString withEntitiesDecoded(QString text)
{
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

bool isLineSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c.category() == QChar::Separator_Space;
}

// Lines end at an LF that does not follow a CR; a CR LF pair stays inside its line.
QString withLinesTrimmed(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n' && !(i > 0 && text.at(i - 1) == u'\r')) {
            lines.append(trimmedOf(QStringView(text).mid(start, i - start), isLineSpace));
            start = i + 1;
        }
    }
    lines.append(trimmedOf(QStringView(text).mid(start), isLineSpace));
    return lines.join(u'\n');
}

} // namespace

QString htmlOhneTags(const QString& html)
{
    QString text = withoutStyleAndScript(html);
    text = withLinksWrittenOut(text);
    text = withTagsReplaced(text, true);
    text = withTagsReplaced(text, false);
    return withLinesTrimmed(withEntitiesDecoded(text));
}

} // namespace tavrin::mail
