#include "Tavrin/Lifecycle/GitHubLogin.h"

#include "Tavrin/Lifecycle/GhCommand.h"
#include "Tavrin/ReadModel/RepoOwnership.h"
#include "common/Cancelled.h"

#include <QRegularExpression>

namespace tavrin::GitHubLogin {

namespace {

constexpr std::chrono::seconds answerTimeout{20};

std::optional<ProcessResult> askGh(const QString& gh, const QStringList& arguments, std::stop_token stop)
{
    try {
        return GhCommand::run(gh, arguments, answerTimeout, {}, std::move(stop));
    } catch (const Cancelled&) {
        return std::nullopt;
    }
}

} // namespace

bool validLogin(const QString& text)
{
    static const QRegularExpression login(QStringLiteral("^[A-Za-z0-9](?:-?[A-Za-z0-9]){0,38}$"));
    return login.match(text).hasMatch();
}

std::optional<QString> fromAuthStatus(const QString& status)
{
    // "✓ Logged in to github.com account NAME (keyring)" since gh 2.40, "✓ Logged in to github.com as
    // NAME (…)" before; a failed account's line names it as well, after other words.
    static const QRegularExpression accountLine(
        QStringLiteral(R"(\bto %1 (?:account|as) (\S+))").arg(QRegularExpression::escape(RepoOwnership::githubHost())));
    const QString signedInTo = QStringLiteral("Logged in to ") + RepoOwnership::githubHost();
    std::optional<QString> current;
    std::optional<QString> first;
    std::optional<QString> active;
    bool marked = false;
    for (const QString& line : status.split(u'\n')) {
        if (const QRegularExpressionMatch account = accountLine.match(line); account.hasMatch()) {
            const QString name = account.captured(1);
            current = line.contains(signedInTo) && validLogin(name) ? std::optional(name) : std::nullopt;
            if (!first)
                first = current;
            continue;
        }
        // With several accounts gh works as the one marked active, whatever its state.
        if (line.trimmed() == QLatin1String("- Active account: true")) {
            marked = true;
            active = current;
        }
    }
    return marked ? active : first;
}

std::optional<QString> signedIn(std::stop_token stop)
{
    const std::optional<QString> gh = GhCommand::ghPath();
    if (!gh)
        return std::nullopt;
    const std::optional<ProcessResult> user = askGh(
        *gh, {QStringLiteral("api"), QStringLiteral("user"), QStringLiteral("--jq"), QStringLiteral(".login")}, stop);
    if (user && user->succeeded()) {
        const QString login = user->output.trimmed();
        if (validLogin(login))
            return login;
    }
    if (stop.stop_requested())
        return std::nullopt;
    // No answer from GitHub (offline, a limit): gh's own record of the account may still name it.
    const std::optional<ProcessResult> status = askGh(
        *gh,
        {QStringLiteral("auth"), QStringLiteral("status"), QStringLiteral("--hostname"), RepoOwnership::githubHost()},
        stop);
    if (!status)
        return std::nullopt;
    // gh 2.23 prints the status on standard error, later versions on standard output.
    return fromAuthStatus(status->output + u'\n' + status->errorOutput);
}

} // namespace tavrin::GitHubLogin
