#pragma once

// Drives the Codex command-line tool in its non-interactive `exec` mode. Every run gets a
// fresh folder of its own below the cache folder (removed afterwards on every path); runs that
// answer tell the tool to write its final message into a file there, which is read back in
// place of the chat output. All calls block: run them on a worker.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string_view>

namespace tavrin::CodexCLI {

class CLIError final : public std::runtime_error {
public:
    enum class Kind { failed, noPicture, noAnswer };
    static CLIError failed(const QString& message);
    static CLIError noPicture();
    static CLIError noAnswer();

    Kind kind() const { return m_kind; }
    bool operator==(const CLIError& other) const
    {
        return m_kind == other.m_kind && std::string_view(what()) == other.what();
    }

private:
    CLIError(Kind kind, const QString& description);
    Kind m_kind;
};

// The tool's API-key variables, withheld from runs that must use the ChatGPT subscription.
const QStringList& apiKeyVariables();

// A one-shot answer without tools, in a read-only sandbox. Throws CLIError,
// LaunchError, or std::runtime_error when the run's folder cannot be made.
QString complete(const QString& prompt, const QString& codexPath, int timeoutSeconds, bool subscriptionOnly,
                 std::stop_token stop = {});
// The same with web search; accepted only when the event stream shows a search really ran.
QString research(const QString& prompt, const QString& codexPath, int timeoutSeconds, std::stop_token stop = {});
// One working turn with write access inside the project folder `path`.
QString missionTurn(const QString& prompt, const QString& codexPath, const QString& path, int timeoutSeconds,
                    std::stop_token stop = {});
// A cover picture drawn by the tool's image generation: the picture file's bytes.
QByteArray picture(const QString& scene, const QString& codexPath, int timeoutSeconds);

// Sign-in probes; any failure counts as false.
bool isLoggedIn(const QString& codexPath);
bool usesChatGPTLogin(const QString& codexPath);

// The parts below are exposed for tests.

// Runs `body` with the path of a new folder that is removed on every way out.
template <typename T>
T inFreshFolder(const std::function<T(const QString& folder)>& body);
QString makeFreshFolder();
void removeFolder(const QString& folder);

// The common `exec` argument list; `output` adds "-o" and the answer file.
QStringList arguments(const QString& prompt, const QString& folder, const QString& sandbox,
                      const std::optional<QString>& output);
// The line a failure reports: a usage-limit line when there is one, else the last line.
QString lastLine(const QString& standardError, const QString& standardOutput);
QString picturePrompt(const QString& scene);

template <typename T>
T inFreshFolder(const std::function<T(const QString& folder)>& body)
{
    const QString folder = makeFreshFolder();
    try {
        T result = body(folder);
        removeFolder(folder);
        return result;
    } catch (...) {
        removeFolder(folder);
        throw;
    }
}

} // namespace tavrin::CodexCLI
