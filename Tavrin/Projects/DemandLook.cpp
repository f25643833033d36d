/*
 * Turns a verdict word, a role name and a score into what the card draws, and supplies the texts
 * of its two calls to action. The functions are pure and independent of each other, so they can be
 * called in any order. Input they do not recognise gets a default look instead of an error.
 */
#include "Tavrin/Projects/DemandLook.h"

namespace tavrin::DemandLook {

Style style(const QString& verdict)
{
    const QString word = verdict.toLower();
    if (word == u"pursue")
        return {ReportTint::green, QStringLiteral("arrow.up.forward.circle.fill"),
                QStringLiteral("Keep going — worth it")};
    if (word == u"kill")
        return {ReportTint::red, QStringLiteral("xmark.circle.fill"), QStringLiteral("Retire — hardly worth it")};
    // Reached by an empty or unknown word too, and by "pursue " with a trailing space, since the
    // word is compared whole.
    return {ReportTint::orange, QStringLiteral("pause.circle.fill"), QStringLiteral("Park — validate first")};
}

QString voiceIcon(const QString& role)
{
    const QString lower = role.toLower();
    // The order of the tests decides, not the order of words in the role: "Lead dev and CEO" gets
    // the CEO's emoji. These are substring tests, so "Leadership skeptic" stops at "lead" and
    // never reaches the skeptic test.
    if (lower.contains(u"ceo"))
        return QStringLiteral("\U0001F454");
    if (lower.contains(u"dev") || lower.contains(u"lead"))
        return QStringLiteral("\U0001F6E0");
    if (lower.contains(u"skeptik") || lower.contains(u"skeptic"))
        return QStringLiteral("\U0001F928");
    return QStringLiteral("\u2728");
}

QString scoreText(qint64 score)
{
    // The score is not clamped: 150 gives "150/100".
    return QString::number(score) + QStringLiteral("/100");
}

CallToAction demandCallToAction()
{
    // Filled by position, in the field order of CallToAction. All six fields are strings, so a
    // swapped pair would still compile.
    return {
        QStringLiteral("eurosign.circle"),
        QStringLiteral("Worth It?"),
        QStringLiteral("Tavrin brings a CEO, a lead dev, an advocate and a skeptic to one table — what is strong, why "
                       "now, who would use it, the riskiest assumption and the cheapest test."),
        QStringLiteral("Tavrin is thinking…"),
        QStringLiteral("Get an Assessment"),
        QString::fromUtf16(footnote)};
}

CallToAction potentialCallToAction()
{
    return {QStringLiteral("star.leadinghalf.filled"),
            QStringLiteral("Analyze potential"),
            QStringLiteral("Tavrin rates the idea itself, the problem it solves and the business — three radars, six "
                           "dimensions each, honestly from the real project data."),
            QStringLiteral("Tavrin is rating…"),
            QStringLiteral("Analyze"),
            QStringLiteral("One targeted AI call, only on click.")};
}

} // namespace tavrin::DemandLook
