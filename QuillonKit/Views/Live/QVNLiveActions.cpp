/*
 * Turns a JSON frame into a typed action and runs it through liveInput, folding refusals into the
 * returned variant. A refusal can come from the hidden check, from reading the frame or as an
 * exception from the action itself.
 */
#include "QuillonKit/Views/Live/QVNLiveActions.h"

#include "QuillonKit/Live/QVNLiveActionRequest.h"
#include "QuillonKit/Views/Live/QVNLiveInput.h"

namespace tavrin::quillon {

namespace {

using Request = QVNLiveActionRequest;

QCoro::Task<QJsonObject> performChecked(QVNLiveHost host, Request::Action action)
{
    // Scrolling answers directly with no task to await, so it is settled before the lambda, whose
    // branches all return one.
    if (const auto* scrolling = std::get_if<Request::Scroll>(&action))
        co_return liveInput::scroll(host, scrolling->direction);
    QCoro::Task<QJsonObject> acting = [&] {
        if (const auto* tap = std::get_if<Request::TapText>(&action))
            return liveInput::tapText(host, tap->text);
        if (const auto* tap = std::get_if<Request::TapPoint>(&action))
            return liveInput::tapPoint(host, tap->point, std::nullopt);
        if (const auto* typing = std::get_if<Request::Type>(&action))
            return liveInput::type(host, typing->text, typing->fieldLabel, typing->submit);
        // Whatever matched no test above ends up as back, so a new kind of action needs its own
        // branch before this line.
        return liveInput::back(host);
    }();
    co_return co_await std::move(acting);
}

} // namespace

QCoro::Task<QVNLiveActionOutcome> QVNLiveActions::perform(QJsonObject frame, QVNLiveHost host)
{
    // A host without this callback is taken as visible.
    if (host.appHidden && host.appHidden())
        co_return QVNLiveActionError(QStringLiteral("app is not in the foreground"));
    const std::variant<Request::Action, QVNLiveActionError> read = Request::read(frame);
    if (const auto* refused = std::get_if<QVNLiveActionError>(&read))
        co_return *refused;
    // A refusal thrown inside the task comes out at the co_await, so that must stay within the
    // try. Other exceptions pass on to the caller.
    try {
        auto acting = performChecked(std::move(host), std::get<Request::Action>(read));
        QJsonObject answer = co_await std::move(acting);
        co_return answer;
    } catch (const QVNLiveActionError& refused) {
        co_return refused;
    }
}

} // namespace tavrin::quillon
