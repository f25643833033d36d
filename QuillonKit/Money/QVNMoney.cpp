/*
 * Reads the JSON answer into one overview, handing each nested part to its own type. fromAnswer()
 * only parses the body; fromObject() does the rest, and there a missing or wrongly typed part
 * becomes an empty object or array, so its fields end at their defaults.
 */
#include "QuillonKit/Money/QVNMoney.h"

#include "QuillonKit/Money/MoneyFields.h"

#include "common/Json.h"

namespace tavrin::quillon {

QVNMoney QVNMoney::fromAnswer(const QByteArray& body)
{
    return fromObject(json::parseObject(body));
}

QVNMoney QVNMoney::fromObject(const QJsonObject& object)
{
    QVNMoney money;
    money.mode = moneyFields::textOr(object.value(QStringLiteral("mode")), money.mode);
    money.rates = QVNMoneyRates::fromJson(object.value(QStringLiteral("rates")));
    money.totals = QVNMoneyTotals::fromJson(object.value(QStringLiteral("totals")));
    money.thisApp = QVNMoneyTotals::fromJson(object.value(QStringLiteral("this_app")));
    const QJsonObject person = object.value(QStringLiteral("person")).toObject();
    money.testerCount = moneyFields::integerOr(person.value(QStringLiteral("tester_count")), 1);
    money.appCount = person.value(QStringLiteral("apps")).toArray().size();
    const QJsonArray lines = object.value(QStringLiteral("entries")).toArray();
    for (const QJsonValue& line : lines) {
        // All or nothing: after two good lines and a stray number, the two already read are
        // dropped too.
        if (!line.isObject()) {
            money.entries.clear();
            break;
        }
        money.entries.push_back(QVNMoneyEntry::fromObject(line.toObject()));
    }
    return money;
}

} // namespace tavrin::quillon
