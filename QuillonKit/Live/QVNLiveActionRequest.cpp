/*
 * Turns a JSON frame into one typed action or a refusal with a fixed reason. The reader picks the
 * branch by "kind" and takes the details from "target" and the frame's own fields. Two helpers
 * filter labels and coordinates, so a value of the wrong JSON type counts as absent and no
 * conversion default slips into an action.
 */
#include "QuillonKit/Live/QVNLiveActionRequest.h"

#include <cmath>

namespace tavrin::quillon {

namespace {

// A string that is not empty once trimmed, trimmed; else none.
std::optional<QString> usableText(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    // Trimmed before the emptiness test: " Save " becomes "Save", and a label of blanks alone
    // counts as none.
    QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// A point a tap can use: both numbers, finite and within what the hint and the record can show.
std::optional<QPointF> usablePoint(const QJsonObject& target)
{
    const QJsonValue x = target.value(QStringLiteral("x"));
    const QJsonValue y = target.value(QStringLiteral("y"));
    if (!x.isDouble() || !y.isDouble())
        return std::nullopt;
    constexpr double limit = 1e9;
    const double px = x.toDouble();
    const double py = y.toDouble();
    // The finite test is needed beside the limit, since a comparison with NaN is false and would
    // let it pass.
    if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) > limit || std::abs(py) > limit)
        return std::nullopt;
    return QPointF(px, py);
}

} // namespace

std::variant<QVNLiveActionRequest::Action, QVNLiveActionError> QVNLiveActionRequest::read(const QJsonObject& frame)
{
    const QJsonValue kindValue = frame.value(QStringLiteral("kind"));
    // A missing or non-string kind becomes an empty string, matches no branch and ends in the last
    // refusal.
    const QString kind = kindValue.isString() ? kindValue.toString() : QString();
    const QJsonValue targetValue = frame.value(QStringLiteral("target"));
    const QJsonObject target = targetValue.isObject() ? targetValue.toObject() : QJsonObject();

    if (kind == u"tap") {
        // Text wins over a point when both are sent. A blank text falls through, so a target with
        // text " ", x 10 and y 20 becomes a tap at (10, 20).
        if (auto text = usableText(target.value(QStringLiteral("text"))))
            return Action(TapText{*text});
        if (auto point = usablePoint(target))
            return Action(TapPoint{*point});
        return QVNLiveActionError(QStringLiteral("tap needs target.text or target.x and target.y"));
    }
    if (kind == u"type") {
        const QJsonValue text = frame.value(QStringLiteral("text"));
        // Only a missing or non-string text is refused; an empty string passes and is kept, as is
        // surrounding white space. The field label is optional and trimmed, and submit is true
        // only for a JSON true, not for 1 or "true".
        if (!text.isString())
            return QVNLiveActionError(QStringLiteral("type needs text"));
        const QJsonValue submit = frame.value(QStringLiteral("submit"));
        return Action(Type{text.toString(), usableText(target.value(QStringLiteral("text"))),
                           submit.isBool() && submit.toBool()});
    }
    if (kind == u"scroll") {
        const QJsonValue direction = frame.value(QStringLiteral("direction"));
        const QString word = direction.isString() ? direction.toString() : QString();
        // Compared exactly, with no trimming or change of case: "Up" is refused.
        if (word == u"up" || word == u"down" || word == u"left" || word == u"right")
            return Action(Scroll{word});
        return QVNLiveActionError(QStringLiteral("scroll needs direction up, down, left or right"));
    }
    if (kind == u"back")
        return Action(Back{});
    return QVNLiveActionError(QStringLiteral("unsupported action kind '") + kind + u'\'');
}

} // namespace tavrin::quillon
