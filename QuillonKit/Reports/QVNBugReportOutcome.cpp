/*
 * Reads the fate of a report from its outbox row and turns it into the line shown to the tester.
 * The first step picks one kind and keeps the gate's reason only for a refusal; the second words
 * that kind in the current language.
 */
#include "QuillonKit/Reports/QVNBugReportOutcome.h"

#include "QuillonKit/QVNL10n.h"

namespace tavrin::quillon {

QVNBugReportOutcome QVNBugReportOutcome::of(const std::optional<OutboxItemStatus>& status,
                                            const std::optional<QVNGateError>& gate)
{
    // Checked before the gate: once the row is gone the report counts as sent, even if a gate
    // error is passed along.
    if (!status)
        return {Kind::sent, std::nullopt};
    // A row the gate holds waits for the tester, not for the network: saying it waits to go
    // online would not be true.
    if (gate)
        return {Kind::refused, gate};
    // Any status other than failed reads as queued.
    return {*status == OutboxItemStatus::failed ? Kind::failed : Kind::queued, std::nullopt};
}

QString QVNBugReportOutcome::text(const std::optional<QString>& handle) const
{
    // A missing and an empty handle both give no greeting, so no stray comma appears before the
    // dash.
    const QString greeting = handle && !handle->isEmpty() ? u", "_qs + *handle : QString();
    switch (kind) {
    case Kind::refused:
        return gateErrors::message(gate.value_or(QVNGateError::phoneRequired), QVNL10n::isGerman());
    case Kind::sent:
        return QVNL10n::text(u"Thanks", u"Danke") + greeting
            + QVNL10n::text(u" — it arrived. You'll hear from us as soon as someone looks at it.",
                            u" — ist angekommen. Du hörst von uns, sobald jemand draufschaut.");
    case Kind::queued:
        return QVNL10n::text(u"Thanks", u"Danke") + greeting
            + QVNL10n::text(u" — saved on this device. It will be sent as soon as you are online again.",
                            u" — ist auf diesem Gerät gespeichert und wird gesendet, sobald du wieder online bist.");
    case Kind::failed:
        break;
    }
    return QVNL10n::text(u"Could not submit bug report. Please try again later.",
                         u"Fehlerbericht konnte nicht gesendet werden. Bitte später erneut versuchen.");
}

} // namespace tavrin::quillon
