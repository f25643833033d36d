/*
 * Words the overlay's labels in English or German and puts together the rows of the tester
 * button's menu. Nothing is cached: each call asks QVNL10n again, so a change of language shows
 * the next time a text is built. menuRows fixes the order of the rows and leaves out those whose
 * facts do not call for them, using the small helpers above it for counts and row defaults.
 */
#include "QuillonKit/Overlay/OverlayTexts.h"

#include "QuillonKit/QVNL10n.h"
#include "common/StatusText.h"

namespace tavrin::quillon::overlayTexts {

namespace {

const QString red = QStringLiteral("#d83232");
const QString blue = QStringLiteral("#006ee6");
const QString teal = QStringLiteral("#0096a0");
const QString purple = QStringLiteral("#8c50c8");
const QString green = QStringLiteral("#28a046");
const QString orange = QStringLiteral("#f08c00");
const QString assistant = QStringLiteral("#d97757");

QString n(qint64 value)
{
    return QString::number(value);
}

// A count of 3 gives " (3)"; zero or less gives nothing, so the label stands alone.
QString countSuffix(qint64 count)
{
    return count >= 1 ? u" ("_qs + n(count) + u')' : QString();
}

// Every row starts with a divider after it; menuRows takes it off the last one. The symbol is read
// as Latin-1, so its name must stay within that set.
OverlayMenuRow row(OverlayAction action, const char* symbol, QString colour, QString label, QString identifier = {})
{
    return {action, QString::fromLatin1(symbol), colour, std::move(label), true, std::move(identifier)};
}

} // namespace

// Keeps the badge to two characters for counts from zero up: 9 gives "9" and 10 gives "9+".
QString badgeText(qint64 count)
{
    return count < 10 ? n(count) : u"9+"_qs;
}

QString unreadBadgeLabel(qint64 count)
{
    return n(count) + QVNL10n::text(u" unread messages", u" ungelesene Nachrichten");
}

QString handleHeader(const QString& handle)
{
    return QVNL10n::text(u"You are ", u"Du bist ") + handle;
}

// Reaching or passing the total counts as done, and so does 0 of 0; callers leave the progress out
// when there are no tasks. With 3 of 5 the English text is "Tasks: 3 of 5 done".
QString taskProgress(qint64 done, qint64 total)
{
    if (done >= total)
        return statusText::done(QVNL10n::text(u"All done", u"Alle erledigt"));
    if (QVNL10n::isGerman())
        return u"Aufgaben: "_qs + n(done) + u" von "_qs + n(total) + u" erledigt"_qs;
    return u"Tasks: "_qs + n(done) + u" of "_qs + n(total) + u" done"_qs;
}

// `connected` matters only while the link is on. A link that is on but not yet connected already
// offers to disconnect, with a note that it is still connecting.
QString liveLinkLabel(bool isOn, bool connected)
{
    if (!isOn)
        return QVNL10n::text(u"Connect to Claude", u"Mit Claude verbinden");
    const QString label = QVNL10n::text(u"Disconnect from Claude", u"Von Claude trennen");
    if (connected)
        return label;
    return label + QVNL10n::text(u" (connecting …)", u" (verbindet …)");
}

QString buttonLabel(bool expanded)
{
    return expanded ? QVNL10n::text(u"Close QuillonKit menu", u"QuillonKit-Menü schließen")
                    : QVNL10n::text(u"Open QuillonKit menu", u"QuillonKit-Menü öffnen");
}

QString buttonHint()
{
    return QVNL10n::text(u"Long press to report a bug by voice", u"Lange drücken, um einen Fehler einzusprechen");
}

// `status` is appended as given, so it must arrive in the language it is to be shown in.
QString sentNotice(const QString& status)
{
    return QVNL10n::text(u"Sent — ", u"Gesendet — ") + status;
}

QString noSessionToEnd()
{
    return QVNL10n::text(u"No active session to end", u"Keine aktive Sitzung zum Beenden");
}

QString close()
{
    return QVNL10n::text(u"Close", u"Schließen");
}

// The order of the pushes is the order in the menu. Bug report, voice, feedback, retests, bugs,
// money, messages and the session's end are always there; the others depend on `facts`.
std::vector<OverlayMenuRow> menuRows(const MenuFacts& facts)
{
    using A = OverlayAction;
    std::vector<OverlayMenuRow> rows;
    rows.push_back(row(A::reportBug, "ladybug.fill", red, QVNL10n::text(u"Report Bug", u"Bug melden")));
    rows.push_back(row(A::reportByVoice, "mic.fill", red, QVNL10n::text(u"Speak the bug", u"Bug einsprechen")));
    rows.push_back(row(A::giveFeedback, "bubble.left.fill", blue, QVNL10n::text(u"Feedback", u"Feedback")));
    // The row depends on there being tasks at all, not on open ones: with none open it stays,
    // without a number.
    if (facts.checklistHasTasks)
        rows.push_back(row(A::checklist, "checkmark.square", teal,
                           QVNL10n::text(u"What to test", u"Was testen?") + countSuffix(facts.checklistOpen),
                           u"qvn_menu_checklist"_qs));
    // Both link rows come and go together. Sending is offered even while the link is off; only the
    // second row changes its symbol and label with the state.
    if (facts.liveLinkOffered) {
        rows.push_back(
            row(A::sendToAssistant, "paperplane", assistant, QVNL10n::text(u"Send to Claude", u"An Claude senden")));
        rows.push_back(row(A::toggleLiveLink, facts.liveIsOn ? "xmark.circle" : "link", assistant,
                           liveLinkLabel(facts.liveIsOn, facts.liveConnected)));
    }
    // Absent at zero, so the label always has a number to name. One crash reads "Send 1 cached
    // crash", two read "Send 2 cached crashes".
    if (facts.crashCount >= 1) {
        const bool one = facts.crashCount == 1;
        QString label;
        // The whole sentence is chosen by language, since the verb stands first in English and
        // last in German.
        if (QVNL10n::isGerman())
            label = n(facts.crashCount) + (one ? u" Absturz"_qs : u" Abstürze"_qs) + u" senden"_qs;
        else
            label = u"Send "_qs + n(facts.crashCount) + u" cached "_qs + (one ? u"crash"_qs : u"crashes"_qs);
        rows.push_back(row(A::sendCachedCrashes, "icloud.and.arrow.up", purple, label));
    }
    if (facts.dashboard)
        rows.push_back(
            row(A::dashboard, "rectangle.grid.2x2.fill", green, QVNL10n::text(u"My Workboard", u"Meine Übersicht")));
    // Always shown, even at zero; a waiting retest turns it from purple to orange and adds the
    // count. The messages row below follows the same rule.
    rows.push_back(row(A::retests, "arrow.clockwise", facts.retestCount >= 1 ? orange : purple,
                       QVNL10n::text(u"My Retests", u"Meine Nachtests") + countSuffix(facts.retestCount)));
    rows.push_back(row(A::myBugs, "checklist", teal, QVNL10n::text(u"My Bugs", u"Meine Bugs")));
    rows.push_back(
        row(A::money, "eurosign.circle", green, QVNL10n::text(u"My money", u"Mein Geld"), u"qvn_menu_money"_qs));
    rows.push_back(row(A::messages, "bell", facts.unreadCount >= 1 ? orange : purple,
                       QVNL10n::text(u"Messages", u"Nachrichten") + countSuffix(facts.unreadCount)));
    OverlayMenuRow end = row(A::endSession, "rectangle.portrait.and.arrow.right", orange,
                             QVNL10n::text(u"End Session", u"Sitzung beenden"));
    // Nothing follows this row, so it must stay last; a row added after it would have no divider
    // above it.
    end.divider = false;
    rows.push_back(end);
    return rows;
}

} // namespace tavrin::quillon::overlayTexts
