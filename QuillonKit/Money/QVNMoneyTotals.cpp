/*
 * Reads the five sums, each 0 on its own when unreadable.
 */
#include "QuillonKit/Money/QVNMoneyTotals.h"

#include "QuillonKit/Money/MoneyFields.h"

namespace tavrin::quillon {

QVNMoneyTotals QVNMoneyTotals::fromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    auto read = [&object](const char* key) {
        return moneyFields::integerOr(object.value(QString::fromLatin1(key)), 0);
    };
    // Filled by position: the order must match the fields in the struct, and a swap would still
    // compile.
    return {read("in_review_cents"), read("released_cents"), read("bonus_cents"), read("held_cents"),
            read("total_cents")};
}

} // namespace tavrin::quillon
