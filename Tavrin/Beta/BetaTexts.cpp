/*
 * Turns the state of a report, of the tester and of a running request into the sentences the
 * feedback window and the settings block show. The functions keep no state, so they may be called
 * in any order. Inside them the order of the checks counts, since the first match returns.
 */
#include "Tavrin/Beta/BetaTexts.h"

namespace tavrin::betaTexts {

QString formIntro(const std::optional<QString>& handle)
{
    if (handle)
        return QStringLiteral("Goes straight to the Tavrin team through the beta-testing service, as ") + *handle
            + u'.';
    return QStringLiteral("Goes straight to the Tavrin team through the beta-testing service.");
}

QString afterClosing(SubmitStatus::Kind kind)
{
    // Only two kinds have a text of their own here. Any other, failed and refused included, ends
    // in the thanks, so this is to be asked only for a report that went or was queued.
    if (kind == SubmitStatus::Kind::queued)
        return QStringLiteral("Bug report saved — it goes out when you’re back online.");
    if (kind == SubmitStatus::Kind::sentWithoutScreenshot)
        return QStringLiteral("Bug report sent — its screenshot goes out later.");
    return QStringLiteral("Bug report sent — thanks.");
}

QString statusLine(const SubmitStatus& status)
{
    switch (status.kind) {
    case SubmitStatus::Kind::editing:
    case SubmitStatus::Kind::sending:
        return {};
    case SubmitStatus::Kind::saved:
        return QStringLiteral("Saved — sending…");
    case SubmitStatus::Kind::sent:
        return QStringLiteral("Thanks — it arrived.");
    case SubmitStatus::Kind::sentWithoutScreenshot:
        return QStringLiteral("Thanks — the report arrived. Its screenshot didn’t yet; it goes out later.");
    case SubmitStatus::Kind::queued:
        return QStringLiteral("Saved — it goes out when you’re back online.");
    case SubmitStatus::Kind::failed:
        return QStringLiteral("Couldn’t send — try again later.");
    case SubmitStatus::Kind::refused:
        return status.message;
    case SubmitStatus::Kind::notSent:
        // The full stop is added here, so a message "too large" reads "Not sent — too large. Your
        // text stays here to copy."
        return QStringLiteral("Not sent — ") + status.message + QStringLiteral(". Your text stays here to copy.");
    }
    return {};
}

QString blockLine(const BlockFacts& facts)
{
    if (facts.ready) {
        if (facts.handle)
            return QStringLiteral("You report as ") + *facts.handle
                + QStringLiteral(". “Feedback…” goes straight to the Tavrin team.");
        return QStringLiteral("You are a beta tester. “Feedback…” goes straight to the Tavrin team.");
    }
    if (facts.unreachable)
        return QString::fromUtf16(unreachable);
    // Both flags are needed: a user once verified here but not yet checked gets the invitation
    // below.
    if (facts.betaTester && facts.checked)
        return QStringLiteral("Not available right now — offline, or your approval was withdrawn. Until then "
                              "“Feedback…” points to GitHub.");
    return QStringLiteral(
        "Beta testers report bugs with a screenshot straight from the app, through the beta-testing service. "
        "Confirm your mobile number once, then we approve you.");
}

QString blockButton(bool ready, bool busy)
{
    if (ready)
        return QString::fromUtf16(sendFeedback);
    // Busy changes the label only for a user who is not ready.
    return busy ? QStringLiteral("Opening…") : QString::fromUtf16(becomeTester);
}

} // namespace tavrin::betaTexts
