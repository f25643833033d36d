/*
 * Makes successful and failed action results and turns them into JSON objects and back.
 */
#include "HarniskRunApp/Bridge/ActionResult.h"

#include "common/JsonFields.h"

namespace tavrin {

ActionResult ActionResult::ok(QString message, QMap<QString, QString> output)
{
    return {true, std::move(message), std::move(output)};
}

ActionResult ActionResult::failed(QString message)
{
    // A failure carries no values; the message alone tells what went wrong.
    return {false, std::move(message), {}};
}

namespace {

// Reading and writing both go through this table, so a member without a row here would be lost in
// both directions.
constexpr auto actionResultFields = json::fields<ActionResult>(json::field(u"success", &ActionResult::success),
                                                               json::field(u"message", &ActionResult::message),
                                                               json::field(u"output", &ActionResult::output));

} // namespace

ActionResult ActionResult::fromJson(const QJsonValue& value)
{
    return actionResultFields.read(value);
}

QJsonObject ActionResult::toJson() const
{
    return actionResultFields.write(*this);
}

} // namespace tavrin
