/*
 * Provides the session-end dialog with its rows, answer labels and closing text, plus small pure
 * helpers for the duration, the ticked issues and the joined comments. No state is kept: each call
 * reads the language anew, and the issue list is passed in and returned changed. Row keys stay the
 * same in both languages, so answers can be stored by key while the labels vary.
 */
#include "QuillonKit/Reports/SessionEndForm.h"

#include "QuillonKit/QVNL10n.h"

namespace tavrin::quillon::sessionEndForm {

namespace {

Row row(const char16_t* key, const char16_t* english, const char16_t* german)
{
    return Row{QString::fromUtf16(key), QVNL10n::text(english, german)};
}

} // namespace

std::vector<Row> ratings()
{
    return {row(u"overall", u"Overall Experience", u"Gesamteindruck"),
            row(u"stability", u"App Stability", u"Stabilität der App"),
            row(u"usability", u"App Usability", u"Bedienbarkeit der App"),
            row(u"testingExperience", u"Testing Experience", u"Erlebnis beim Testen")};
}

std::vector<Row> issues()
{
    return {row(u"bugs", u"Bugs or Errors", u"Bugs oder Fehler"),
            row(u"crashes", u"Crashes or Freezes", u"Abstürze oder Hänger"),
            row(u"performance", u"Performance Issues (Lag/Slow)", u"Langsam oder ruckelig"),
            row(u"ui", u"UI/Visual Issues", u"Sieht kaputt aus")};
}

std::vector<Row> comments()
{
    return {row(u"liked", u"What did you like? (Optional)", u"Was hat dir gefallen? (optional)"),
            row(u"disliked", u"What did you not like? (Optional)", u"Was hat dir nicht gefallen? (optional)"),
            row(u"suggestions", u"Suggestions? (Optional)", u"Vorschläge? (optional)")};
}

std::vector<Row> questions()
{
    return {row(u"wouldUse", u"Would you use this app yourself?", u"Würdest du die App selbst nutzen?"),
            row(u"wouldPay", u"Would you pay for it?", u"Würdest du dafür zahlen?"),
            row(u"wouldRecommend", u"Would you recommend it to others?", u"Würdest du sie weiterempfehlen?")};
}

QString answerLabel(DemandAnswer answer)
{
    switch (answer) {
    case DemandAnswer::yes:
        return QVNL10n::text(u"Yes", u"Ja");
    case DemandAnswer::maybe:
        return QVNL10n::text(u"Maybe", u"Vielleicht");
    case DemandAnswer::no:
        return QVNL10n::text(u"No", u"Nein");
    }
    // Reached only by a value outside the three answers. With no default case above, compilers
    // that check enum switches can point out a newly added answer.
    return QString();
}

QString formattedDuration(qint64 seconds)
{
    // Negative input counts as zero, and spare seconds are cut off: 3599 gives "59 min", while
    // 3725 gives 62 minutes and so "1 h 2 min".
    const qint64 minutes = std::max<qint64>(0, seconds) / 60;
    if (seconds >= 3600)
        return QString::number(minutes / 60) + QStringLiteral(" h ") + QString::number(minutes % 60)
            + QStringLiteral(" min");
    return QString::number(minutes) + QStringLiteral(" min");
}

QStringList withIssue(QStringList issues, const QString& key, bool ticked)
{
    // Removing first, even when ticking, keeps the key from appearing twice. With bugs, ui in the
    // list, ticking bugs again gives ui, bugs.
    issues.removeAll(key);
    if (ticked)
        issues.append(key);
    return issues;
}

QString demandComment(const QString& liked, const QString& disliked, const QString& suggestions)
{
    QStringList given;
    // For " Fast ", "" and "Dark mode" the result is "Fast · Dark mode"; if all three are blank it
    // is an empty string.
    for (const QString& comment : {liked, disliked, suggestions})
        if (!comment.trimmed().isEmpty())
            given << comment.trimmed();
    return given.join(QStringLiteral(" · "));
}

QString closingWords(const std::optional<FeedbackFate>& fate)
{
    // The order of the checks matters: no fate at all comes first, since the later ones read it. A
    // refusal or a reason for not sending must come before the delivered test, or such feedback
    // would be announced as saved and due to be sent.
    if (!fate)
        return QVNL10n::text(u"Nothing was sent: the testing kit is not running in this app.",
                             u"Es wurde nichts gesendet: Das Test-Kit läuft in dieser App nicht.");
    if (fate->refused)
        return gateErrors::message(*fate->refused, QVNL10n::isGerman());
    if (fate->notSent)
        return QVNL10n::text(u"Your feedback was not sent — ", u"Dein Feedback wurde nicht gesendet — ")
            + fate->notSent->whyNotSent(QVNL10n::isGerman()) + u'.';
    if (!fate->delivered)
        return QVNL10n::text(u"Your feedback is saved on this device and will be sent as soon as you are online "
                             u"again. What you earned is under \"My money\".",
                             u"Dein Feedback ist auf diesem Gerät gespeichert und wird gesendet, sobald du wieder "
                             u"online bist. Was du verdient hast, steht unter „Mein Geld“.");
    return QVNL10n::text(u"Your feedback has been submitted successfully. What you earned is under \"My money\".",
                         u"Dein Feedback ist angekommen. Was du verdient hast, steht unter „Mein Geld“.");
}

} // namespace tavrin::quillon::sessionEndForm
