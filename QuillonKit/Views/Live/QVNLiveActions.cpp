#include "QuillonKit/Views/Live/QVNLiveActions.h"

#include "QuillonKit/QVNLiveActionRequest.h"
#include "QuillonKit/Views/Live/QVNLiveInput.h"

namespace tavrin::quillon {

namespace {

using Request = QVNLiveActionRequest;

// Everything but a tap by text answers without waiting.
QJsonObject performAtOnce(const QVNLiveHost& host, const Request::Action& action)
{
    if (const auto* tap = std::get_if<Request::TapPoint>(&action))
        return liveInput::tapPoint(host, tap->point, std::nullopt);
    if (const auto* typing = std::get_if<Request::Type>(&action))
        return liveInput::type(host, typing->text, typing->fieldLabel, typing->submit);
    if (const auto* scrolling = std::get_if<Request::Scroll>(&action))
        return liveInput::scroll(host, scrolling->direction);
    return liveInput::back(host);
}

} // namespace

QCoro::Task<QVNLiveActionOutcome> QVNLiveActions::perform(QJsonObject frame)
{
    auto action = perform(std::move(frame), QVNLiveHost::system());
    co_return co_await std::move(action);
}

QCoro::Task<QVNLiveActionOutcome> QVNLiveActions::perform(QJsonObject frame, QVNLiveHost host)
{
    if (host.appHidden && host.appHidden())
        co_return QVNLiveActionError(QStringLiteral("app is not in the foreground"));
    const std::variant<Request::Action, QVNLiveActionError> read = Request::read(frame);
    if (const auto* refused = std::get_if<QVNLiveActionError>(&read))
        co_return *refused;
    const Request::Action& action = std::get<Request::Action>(read);
    try {
        if (const auto* tap = std::get_if<Request::TapText>(&action)) {
            auto tapping = liveInput::tapText(host, tap->text);
            QJsonObject answer = co_await std::move(tapping);
            co_return answer;
        }
        co_return performAtOnce(host, action);
    } catch (const QVNLiveActionError& refused) {
        co_return refused;
    }
}

} // namespace tavrin::quillon
