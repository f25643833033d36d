/*
 * Words one callout for the lists and pages, from the values handed in and with no state shared
 * between calls. Text is shortened in two ways: the row subtitle counts user-visible characters,
 * while row and page words are held to a cap in UTF-16 units and end in an ellipsis when cut. The
 * signs and their tooltip come from one helper, so their order stays in step. A missing title is
 * what marks a callout as unprepared; its age decides how long it counts as still in work.
 */
#include "Tavrin/Callouts/CalloutText.h"
#include "Tavrin/Callouts/CalloutNames.h"
#include "common/Formatters.h"
#include "common/StatusText.h"
#include "portfolio-library/HandedText.h"

#include <QLocale>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace tavrin::CalloutText {

namespace {

// The first `count` user-visible characters, so that no emoji or accent is split.
QString firstGraphemes(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int taken = 0;
    // Each step passes one character, so after `count` steps the finder's position is the cut.
    // Reaching the end earlier yields -1, and the text is returned whole.
    while (taken < count && finder.toNextBoundary() != -1)
        ++taken;
    return taken < count ? text : text.left(finder.position());
}

// The start of `words` within `count` UTF-16 units, cut where a character ends.
QString startOf(const QString& words, qsizetype count)
{
    // One unit past the limit is kept because the end of a text is itself a boundary and would
    // hide a split. With `count` 300 and an emoji in units 299 and 300, position 300 lies inside
    // it, so the cut moves back to 299.
    const QString head = words.left(count + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, head);
    finder.setPosition(count);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    // A negative length would make left() return the whole string, hence the floor of 0.
    return head.left(std::max<qsizetype>(finder.position(), 0));
}

// Each sign with its tooltip words, in the row's order: a pin, a picture and an hourglass (a
// warning sign once its preparation failed), drawn from the colour emoji font wherever the
// row's own font has no such glyph.
std::vector<std::pair<QString, QString>> signsOf(const Find& find, const QDateTime& now, bool notPrepared)
{
    std::vector<std::pair<QString, QString>> signs;
    if (find.place)
        signs.emplace_back(QStringLiteral("📍"), QStringLiteral("With location"));
    if (find.photoPath)
        signs.emplace_back(QStringLiteral("🖼️"), QStringLiteral("With photo"));
    // A title rules out both signs. Without one, a failure outranks the hourglass, even while the
    // callout is young enough to count as being prepared.
    if (notPrepared && !find.title)
        signs.emplace_back(statusText::failureMark(), QStringLiteral("Not prepared"));
    else if (beingPrepared(find, now))
        signs.emplace_back(statusText::waitingMark(), QStringLiteral("Being prepared"));
    return signs;
}

} // namespace

QString captureTime(const QDateTime& moment)
{
    // Month names are English whatever the language; the time follows the user's locale.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The date is read after the change to local time: 23:30 UTC on March 10 is already March 11
    // for a user two hours ahead.
    return english.toString(moment.toLocalTime().date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(" at ")
        + formatters::shortTime(moment);
}

QString typeLabel(const std::optional<ZurufType>& type)
{
    return type ? CalloutNames::typeLabel(*type) : QString();
}

QString typeSymbol(ZurufType type)
{
    // There is no default branch, so a compiler that checks switches can point out a type added
    // later.
    switch (type) {
    case ZurufType::Idee:
        return QStringLiteral("lightbulb");
    case ZurufType::Problem:
        return QStringLiteral("exclamationmark.triangle");
    case ZurufType::Frage:
        return QStringLiteral("questionmark.bubble");
    case ZurufType::Auftrag:
        return QStringLiteral("hammer");
    case ZurufType::Notiz:
        return QStringLiteral("note.text");
    case ZurufType::Link:
        return QStringLiteral("link");
    case ZurufType::Gedanke:
        return QStringLiteral("bubble.left");
    case ZurufType::Merken:
        return QStringLiteral("bookmark");
    case ZurufType::Neu:
        return QStringLiteral("sparkles");
    }
    return {};
}

QString route(const QUuid& id)
{
    return QStringLiteral("find:") + id.toString(QUuid::WithoutBraces).toUpper();
}

bool beingPrepared(const Find& find, const QDateTime& now)
{
    // Strictly less: at 600 seconds the callout no longer counts. A capture time ahead of `now`
    // gives a negative age, which does count.
    return !find.title && find.capturedAt.secsTo(now) < preparingSeconds;
}

QString rowSubtitle(const Find& find, const std::optional<QString>& place)
{
    QStringList parts;
    if (find.type)
        parts << typeLabel(find.type);
    if (place)
        parts << *place;
    // A summary, when present, stands in for the text. The capture time appears only if type,
    // place and words are all absent.
    if (const std::optional<QString>& words = find.summary ? find.summary : find.text)
        parts << firstGraphemes(*words, 120);
    else if (parts.isEmpty())
        parts << captureTime(find.capturedAt);
    return parts.join(QStringLiteral(" · "));
}

QString notCapturedTooLong(const QString& words)
{
    return QStringLiteral("Not captured — too long (%1)").arg(handedText::tooLong(words.size()));
}

QString rowWords(const QString& words)
{
    // 300 units are shown whole; 301 are cut to at most 300, and the ellipsis comes on top.
    return words.size() <= rowCharacters ? words : startOf(words, rowCharacters) + u'…';
}

QString pageWords(const QString& words)
{
    return words.size() <= pageCharacters ? words : startOf(words, pageCharacters) + u'…';
}

std::optional<QString> leftOutLine(const QString& words)
{
    // The same limit as in pageWords, so the line appears exactly when the page's words are cut.
    if (words.size() <= pageCharacters)
        return std::nullopt;
    const QLocale english(QLocale::English);
    return QStringLiteral("Only the first %1 of its %2 characters are shown.")
        .arg(english.toString(pageCharacters), english.toString(words.size()));
}

QString rowSigns(const Find& find, const QDateTime& now, bool notPrepared)
{
    QStringList symbols;
    for (const auto& [symbol, tip] : signsOf(find, now, notPrepared))
        symbols << symbol;
    return symbols.join(u' ');
}

QString rowSignsTip(const Find& find, const QDateTime& now, bool notPrepared)
{
    QStringList tips;
    for (const auto& [symbol, tip] : signsOf(find, now, notPrepared))
        tips << tip;
    return tips.join(QStringLiteral(", "));
}

} // namespace tavrin::CalloutText
