/*
 * Reads the rates over the struct's defaults, so an answer naming only some of them changes just
 * those. The three bug rates sit in an object of their own; if it is missing, they stay at 200,
 * 400 and 800.
 */
#include "QuillonKit/Money/QVNMoneyRates.h"

#include "QuillonKit/Money/MoneyFields.h"

namespace tavrin::quillon {

QVNMoneyRates QVNMoneyRates::fromJson(const QJsonValue& value)
{
    QVNMoneyRates rates;
    const QJsonObject object = value.toObject();
    const QJsonObject bug = object.value(QStringLiteral("bug_bonus_cents")).toObject();
    // `field` is both fallback and target: its default survives when the key gives no number.
    auto read = [](const QJsonObject& from, const char* key, qint64& field) {
        field = moneyFields::integerOr(from.value(QString::fromLatin1(key)), field);
    };
    read(object, "rate_cents_per_minute", rates.rateCentsPerMinute);
    read(object, "minimum_cents", rates.minimumCents);
    read(bug, "easy", rates.bugEasyCents);
    read(bug, "medium", rates.bugMediumCents);
    read(bug, "hard", rates.bugHardCents);
    read(object, "reproduction_cents", rates.reproductionCents);
    read(object, "retest_per_fix_cents", rates.retestPerFixCents);
    read(object, "retest_round_minimum_cents", rates.retestRoundMinimumCents);
    return rates;
}

} // namespace tavrin::quillon
