/*
 * Builds the thank-you line from up to three parts: thanks, the optional handle and what happens
 * next. The flags are tested in order, queued before bug, so a queued bug report gets the plain
 * saved-on-device text without any word on rewards.
 */
#include "QuillonKit/Reports/QVNSubmitThanks.h"

#include "QuillonKit/QVNL10n.h"

namespace tavrin::quillon {

QString QVNSubmitThanks::text(const std::optional<QString>& handle, bool queued, bool bug, bool reward)
{
    const QString handlePart = handle && !handle->isEmpty() ? QStringLiteral(", ") + *handle : QString();
    if (queued)
        return QVNL10n::text(u"Thanks", u"Danke") + handlePart
            + QVNL10n::text(
                   u" \u2014 saved on this device. It will be sent as soon as you are online again.",
                   u" \u2014 ist auf diesem Gerät gespeichert und wird gesendet, sobald du wieder online bist.");
    if (bug) {
        // The reward flag matters only in this branch. The part brings its own leading space, so
        // leaving it out still gives "Thanks for your bug report, Mia! You'll hear from us", with
        // a single space.
        const QString rewardPart = reward
            ? QVNL10n::text(u" Bugs are rewarded depending on severity and whether they are new.",
                            u" Bugs werden belohnt \u2013 je nach Schwere und ob sie neu sind.")
            : QString();
        return QVNL10n::text(u"Thanks for your bug report", u"Danke für deine Bug-Meldung") + handlePart + u'!'
            + rewardPart + u' '
            + QVNL10n::text(u"You'll hear from us once someone has looked at it.",
                            u"Du hörst von uns, sobald jemand draufgeschaut hat.");
    }
    return QVNL10n::text(u"Thanks", u"Danke") + handlePart
        + QVNL10n::text(u" \u2014 it arrived. You'll hear from us as soon as someone looks at it.",
                        u" \u2014 ist angekommen. Du hörst von uns, sobald jemand draufschaut.");
}

} // namespace tavrin::quillon
