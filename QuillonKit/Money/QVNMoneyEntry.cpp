/*
 * Reads one booking line field by field. The struct's own defaults serve as fallbacks for kind,
 * status and mode, so changing them in the header changes what an incomplete line means: without a
 * status it reads as approved.
 */
#include "QuillonKit/Money/QVNMoneyEntry.h"

#include "QuillonKit/Money/MoneyFields.h"

#include <QJsonObject>

namespace tavrin::quillon {

QVNMoneyEntry QVNMoneyEntry::fromObject(const QJsonObject& object)
{
    QVNMoneyEntry entry;
    const QJsonValue id = object.value(QStringLiteral("id"));
    // The id may come as text or number and is kept as text: 42 becomes "42". Other types leave
    // "0".
    if (id.isString())
        entry.id = id.toString();
    else if (id.isDouble())
        entry.id = QString::number(moneyFields::integerOr(id, 0));
    entry.kind = moneyFields::textOr(object.value(QStringLiteral("kind")), entry.kind);
    entry.status = moneyFields::textOr(object.value(QStringLiteral("status")), entry.status);
    entry.amountCents = moneyFields::integerOr(object.value(QStringLiteral("amount_cents")), 0);
    entry.reason = moneyFields::textOr(object.value(QStringLiteral("reason")), QString());
    entry.mode = moneyFields::textOr(object.value(QStringLiteral("mode")), entry.mode);
    if (const QJsonValue project = object.value(QStringLiteral("project_name")); project.isString())
        entry.projectName = project.toString();
    // The type check keeps a null or a number absent; a text that is no date ends absent as well.
    if (const QJsonValue due = object.value(QStringLiteral("review_due")); due.isString())
        entry.reviewDue = moneyFields::parseDate(due.toString());
    if (const QJsonValue created = object.value(QStringLiteral("created_at")); created.isString())
        entry.createdAt = moneyFields::parseDate(created.toString());
    return entry;
}

} // namespace tavrin::quillon
