/*
 * Builds the Markdown of callout notes and status blocks as plain strings, and puts a block into
 * the text of an existing note. note() joins front matter, the quoted words, the optional parts
 * and the sections of a read page. block() renders a Stand between two marker comments, and
 * apply() finds those markers again to replace what lies between them. handover() picks the lines
 * from a STATE.md text that a Stand carries into its block. Heading and markers are shared by
 * block() and apply(), so both sides change together.
 */
#include "Tavrin/Callouts/VaultWriter.h"

#include <QRegularExpression>

namespace tavrin::VaultWriter {
namespace {

const QString standHeading = QStringLiteral("## Stand aus Brummholt");
// Searched for in full, German text included. Changing one character makes apply() miss the blocks
// already in notes and append a second one.
const QString beginMarker = QStringLiteral(
    "<!-- brummholt:stand:begin — von Brummholt erzeugt, wird bei jeder Änderung ersetzt -->");
const QString endMarker = QStringLiteral("<!-- brummholt:stand:end -->");
constexpr qsizetype pageExcerptLimit = 1200;

QString isoInstant(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODate);
}

QString isoDay(const QDateTime& at)
{
    // The first ten characters of the UTC form, so 23:30 on Dec 14 one hour west of UTC gives
    // 2026-12-15.
    return isoInstant(at).left(10);
}

bool isBlank(QChar c)
{
    return c.isSpace() && c != u'\n' && c != u'\r';
}

// Trims white space but keeps line breaks.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool present(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

// Whether a line ends at `at`: the end of the text, or a line feed with or without a carriage
// return before it (notes saved on another system).
bool endsLine(const QString& text, qsizetype at)
{
    // The order matters: the first test keeps text[at] from reading past the end. sliced() needs a
    // position within the text, which holds because callers pass the end of a match.
    return at == text.size() || text[at] == u'\n' || QStringView(text).sliced(at).startsWith(u"\r\n");
}

// The first occurrence of `line` standing as a whole line, from `from` on; -1 when none.
qsizetype findWholeLine(const QString& text, const QString& line, qsizetype from = 0)
{
    // A match inside a longer line, such as a marker quoted in a sentence, is passed over and the
    // search goes on one character later.
    for (qsizetype at = text.indexOf(line, from); at >= 0; at = text.indexOf(line, at + 1)) {
        if ((at == 0 || text[at - 1] == u'\n') && endsLine(text, at + line.size()))
            return at;
    }
    return -1;
}

QStringList headerLines(const ZurufNote& content)
{
    // These lines must open the note, because front matter is only read as such at the very top,
    // between the two "---" lines.
    QStringList lines{QStringLiteral("---"),
                      QStringLiteral("art: ") + noteLabel(content.type),
                      QStringLiteral("status: Erfasst"),
                      QStringLiteral("kategorien: []"),
                      QStringLiteral("tags: []"),
                      QStringLiteral("aliases: []"),
                      QStringLiteral("zuruf_id: ") + content.id.toString(QUuid::WithoutBraces).toUpper(),
                      QStringLiteral("quelle: Brummholt-Zuruf (") + sourceLabel(content.source) + u')',
                      QStringLiteral("erfasst: ") + isoInstant(content.capturedAt)};
    // The quotes make YAML read the pair as one text, comma included.
    if (content.coordinates)
        lines << QStringLiteral("location: \"") + *content.coordinates + u'"';
    lines << QStringLiteral("---") << QStringLiteral("# ") + content.title;
    return lines;
}

QStringList detailLines(const ZurufNote& content)
{
    QStringList lines;
    // For a project note "App2" that was not assigned by the user this gives "- Project: [[10
    // Projekte/App2]] (guessed by Brummholt)".
    if (content.projectNote)
        lines << QStringLiteral("- Project: [[10 Projekte/") + *content.projectNote + QStringLiteral("]] (")
                + (content.assignedByUser ? QStringLiteral("assigned by ") + content.user
                                          : QStringLiteral("guessed by Brummholt"))
                + u')';
    if (content.link)
        lines << QStringLiteral("- Link: ") + *content.link;
    if (content.place)
        lines << QStringLiteral("- Place: ") + *content.place;
    return lines;
}

QString section(const QString& heading, const QStringList& lines)
{
    // The leading line break makes a blank line before the heading, provided the text before it
    // ends with a break. The section ends with one itself, so sections can follow each other.
    return u'\n' + heading + QStringLiteral("\n\n") + lines.join(u'\n') + u'\n';
}

} // namespace

QString noteLabel(std::optional<ZurufType> type)
{
    if (!type)
        return QStringLiteral("Notiz");
    switch (*type) {
    case ZurufType::Idee:
    case ZurufType::Neu:
        return QStringLiteral("Idee");
    case ZurufType::Problem:
        return QStringLiteral("Problem");
    case ZurufType::Frage:
        return QStringLiteral("Frage");
    case ZurufType::Auftrag:
        return QStringLiteral("Auftrag");
    case ZurufType::Notiz:
        return QStringLiteral("Notiz");
    case ZurufType::Link:
    case ZurufType::Merken:
        return QStringLiteral("Quelle");
    case ZurufType::Gedanke:
        return QStringLiteral("Gedanke");
    }
    // Reached only by a value outside the cases above. With no default label, a compiler can warn
    // when a new type has no case.
    return QStringLiteral("Notiz");
}

QString sourceLabel(const QString& source)
{
    if (source == u"watch")
        return QStringLiteral("Apple Watch");
    if (source == u"iphone")
        return QStringLiteral("iPhone");
    if (source == u"siri")
        return QStringLiteral("Siri");
    if (source == u"share")
        return QStringLiteral("Share (iPhone)");
    // Any source not named above ends here, an empty one included.
    return QStringLiteral("Mac");
}

QString note(const ZurufNote& content)
{
    QStringList lines = headerLines(content);
    lines << QString()
          << QStringLiteral("Callout from ") + content.user + QStringLiteral(" via ") + sourceLabel(content.source)
            + QStringLiteral(", placed in the Inbox by Brummholt on ") + isoDay(content.capturedAt) + u'.';
    lines << QString() << QStringLiteral("## Verbatim") << QString();
    // Empty lines get the mark too, so "a", an empty line and "b" stay one quotation instead of
    // breaking into two.
    for (const QString& line : content.said.split(u'\n'))
        lines << QStringLiteral("> ") + line;
    // A cleaned text equal to the spoken one would only repeat the quotation, so it is left out.
    if (present(content.cleaned) && *content.cleaned != content.said)
        lines << QString() << QStringLiteral("## Cleaned Up (AI)") << QString() << *content.cleaned;
    if (present(content.summary))
        lines << QString() << *content.summary;
    if (const QStringList details = detailLines(content); !details.isEmpty())
        lines << QString() << details;
    QString text = lines.join(u'\n') + u'\n';
    if (content.page)
        text += pageSections(*content.page);
    return text + QStringLiteral("\nCaptured on: ") + isoDay(content.capturedAt) + u'\n';
}

QString pageSections(const LinkText& page)
{
    const QString day = isoDay(page.fetchedAt);
    QString text;
    QStringList points;
    for (const QString& point : page.points) {
        // Line breaks inside a point become spaces, which keeps it one list item. Points left
        // blank are dropped, and if none remain the heading goes too.
        const QString line = escaped(trimBlanks(QString(point).replace(u'\n', u' ')));
        if (!line.isEmpty())
            points << QStringLiteral("- ") + line;
    }
    if (!points.isEmpty())
        text += section(QStringLiteral("## What the Source Says (AI, read on ") + day + u')', points);
    // A transcript, when present, wins over the page text even if it is empty. The heading below
    // follows the same test, so it names the source that was used.
    const QString excerpt = LinkText::excerpt(page.spoken.value_or(page.text), pageExcerptLimit);
    QStringList quoted;
    for (const QString& line : excerpt.split(u'\n', Qt::SkipEmptyParts))
        quoted << QStringLiteral("> ") + escaped(line);
    if (!quoted.isEmpty()) {
        const QString heading = page.spoken ? QStringLiteral("## Excerpt From the Video’s Transcript")
                                            : QStringLiteral("## Excerpt From the Source");
        text += section(heading + QStringLiteral(" (read on ") + day + u')', quoted);
    }
    return text;
}

QString escaped(const QString& line)
{
    static const QRegularExpression tag(QStringLiteral("(^|\\s)#(?=[\\p{L}\\d])"),
                                        QRegularExpression::UseUnicodePropertiesOption);
    QString text = line;
    // Runs before the "![" rule: an embed "![[x]]" becomes "!\[\[x\]\]" through the first two
    // steps, and the third then only meets images such as "![x]".
    text.replace(QStringLiteral("[["), QStringLiteral("\\[\\["));
    text.replace(QStringLiteral("]]"), QStringLiteral("\\]\\]"));
    text.replace(QStringLiteral("!["), QStringLiteral("!\\["));
    return text.replace(tag, QStringLiteral("\\1\\#"));
}

QString block(const Stand& stand)
{
    QStringList lines{standHeading, beginMarker,
                      QStringLiteral("- Decision: ") + stand.decision.value_or(QStringLiteral("not decided yet"))};
    if (stand.goal)
        lines << QStringLiteral("- Goal: ") + *stand.goal;
    if (stand.activity)
        lines << QStringLiteral("- Activity: ") + *stand.activity;
    // A count of zero gets no line, unlike a missing decision, which is spelled out.
    if (stand.openZurufe > 0)
        lines << QStringLiteral("- Open callouts: ") + QString::number(stand.openZurufe);
    if (!stand.handover.isEmpty()) {
        lines << QStringLiteral("- Last hand-over (from `STATE.md`):");
        for (const QString& line : stand.handover)
            lines << QStringLiteral("  > ") + line;
    }
    // VaultStatus::withoutStandDate() knows this line by its "- Updated: " start and ignores it
    // when it compares two versions.
    lines << QStringLiteral("- Updated: ") + stand.day + QStringLiteral(", automatically from Brummholt") << endMarker;
    return lines.join(u'\n');
}

QString apply(const QString& block, const QString& note)
{
    // The block takes the note's line breaks, so that an editor keeps seeing one kind. A note
    // that ends in a carriage return takes CR LF too: the first line feed after it makes one.
    const bool crlf = note.contains(u"\r\n") || note.endsWith(u'\r');
    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // replace() works in place, so it is given a copy. block() joins with plain line feeds, which
    // this turns into the note's own breaks.
    const QString lines = QString(block).replace(u'\n', eol);
    const qsizetype begin = findWholeLine(note, beginMarker);
    // Appends after one blank line: "a" and "a" with a final line feed both end up as "a", an
    // empty line, then the block and a line break.
    if (begin < 0)
        return note + (note.endsWith(u'\n') ? QString() : eol) + eol + lines + eol;
    // Searched only behind the begin marker, so a stray end marker higher up does not count.
    // Without an end there is no telling where the block stops, and replacing could swallow the
    // user's text.
    const qsizetype end = note.indexOf(endMarker, begin + beginMarker.size());
    if (end < 0)
        return note;
    qsizetype start = begin;
    // The new block brings its own heading, so the old one is cut as well, but only when it stands
    // directly above the marker. A heading the user changed or moved stays in the note.
    if (QStringView(note).left(begin).endsWith(QString(standHeading + eol)))
        start -= standHeading.size() + eol.size();
    // The block has no final line break; the one after the old end marker is kept with the rest of
    // the note, so repeated runs add no empty lines.
    return note.left(start) + lines + note.mid(end + endMarker.size());
}

QStringList handover(const QString& state, qsizetype maxLines)
{
    static const QString heading = QStringLiteral("## Übergabe");
    const QStringList lines = state.split(u'\n');
    // Only the start of the line has to match, so a heading with a date or a topic behind it is
    // found as well.
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [](const QString& line) { return line.startsWith(heading); });
    if (found == lines.end())
        return {};
    QStringList items;
    // Words behind the heading become the first item, without the "## ": "## Übergabe Montag"
    // gives "Übergabe Montag".
    if (found->size() > heading.size())
        items << found->mid(3).trimmed();
    for (auto line = found + 1; line != lines.end(); ++line) {
        // The next heading of level one or two ends the hand-over. "### " does not match either
        // test, so sub-headings are taken as lines of it.
        if (line->startsWith(QStringLiteral("## ")) || line->startsWith(QStringLiteral("# ")))
            break;
        if (const QString item = trimBlanks(*line); !item.isEmpty())
            items << item;
        // The heading's own item counts as well: with a limit of 6 it leaves room for five lines.
        if (items.size() >= maxLines)
            break;
    }
    return items;
}

} // namespace tavrin::VaultWriter
