#include "Tavrin/Lifecycle/GitHubLogin.h"

#include "Tavrin/Lifecycle/GhCommand.h"
#include "common/Cancelled.h"

#include <QRegularExpression>

namespace tavrin::GitHubLogin {

namespace {

constexpr std::chrono::seconds answerTimeout{20};

} // namespace

bool validLogin(const QString& text)
{
    static const QRegularExpression login(QStringLiteral("^[A-Za-z0-9](?:-?[A-Za-z0-9]){0,38}$"));
    return login.match(text).hasMatch();
}

std::optional<QString> signedIn(std::stop_token stop)
{
    const std::optional<QString> gh = GhCommand::ghPath();
    if (!gh)
        return std::nullopt;
    std::optional<ProcessResult> answer;
    try {
        answer = GhCommand::run(
            *gh, {QStringLiteral("api"), QStringLiteral("user"), QStringLiteral("--jq"), QStringLiteral(".login")},
            answerTimeout, {}, std::move(stop));
    } catch (const Cancelled&) {
        return std::nullopt;
    }
    if (!answer || !answer->succeeded())
        return std::nullopt;
    const QString login = answer->output.trimmed();
    return validLogin(login) ? std::optional(login) : std::nullopt;
}

} // namespace tavrin::GitHubLogin
