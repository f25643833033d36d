/*
 * Runs the Codex command-line tool for text answers, web research, turns inside a project and
 * pictures. Each of these gets a fresh folder, builds an argument list with the prompt last and
 * hands it to run(), which masks the prompt and starts the process. checkOutcome() must then pass
 * before the answer or picture file is read. Runs meant for the subscription first require a
 * ChatGPT login and have the API-key variables removed. Failures leave as CLIError, whose kind
 * tells a failed run from one that ended without an answer or a picture.
 */
#include "Tavrin/AI/CodexCLI.h"

#include "Tavrin/AI/CrashReason.h"
#include "Tavrin/AI/PromptArgument.h"
#include "Tavrin/AI/UsageLimitText.h"
#include "common/BoundedRead.h"
#include "common/Locations.h"
#include "common/ProcessRunner.h"
#include "common/RemovalWalker.h"
#include "common/SecretMask.h"
#include "common/Text.h"
#include "common/Utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace tavrin::CodexCLI {

namespace {

constexpr std::chrono::seconds signInProbeTimeout{20};
constexpr qsizetype failureLineLength = 200;
const QString notSignedIn = QStringLiteral("Sign in with ChatGPT to use the subscription.");

void requireChatGPTLogin(const QString& codexPath)
{
    if (!usesChatGPTLogin(codexPath))
        throw CLIError::failed(notSignedIn);
}

// One run of the tool; the prompt is the last argument. A prompt too long for one argument
// goes on standard input as "-", which the tool reads there; otherwise the input is empty and
// closed. `gated` runs hold a permit of the shared process gate.
ProcessResult run(const QString& codexPath, QStringList arguments, const QString& cwd, int timeoutSeconds,
                  const QStringList& withheld, bool gated, std::stop_token stop = {})
{
    // Every prompt leaves the program here.
    arguments.last() = secretMask::masked(arguments.last());
    // Masking comes first, so the length test and the standard input both see the masked text. As
    // only the last argument is treated this way, every caller must put its prompt there.
    std::optional<QByteArray> input;
    if (!PromptArgument::fits(arguments.last())) {
        input = arguments.last().toUtf8();
        arguments.last() = QStringLiteral("-");
    }
    return ProcessRunner::run({.program = codexPath,
                               .arguments = arguments,
                               .folder = cwd,
                               .removeEnvironment = withheld,
                               .input = input,
                               .timeout = std::chrono::seconds(timeoutSeconds),
                               .stop = std::move(stop),
                               .gated = gated,
                               .outputTailBytes = ProcessRunner::longJobOutputBytes,
                               .decoding = ProcessRequest::Decoding::lenient});
}

// `codex login status`, a short gated probe.
ProcessResult loginStatus(const QString& codexPath, const QStringList& withheld)
{
    // The probe takes no stop token, so a cancelled request may still wait here until the probe
    // ends or times out.
    return ProcessRunner::run({.program = codexPath,
                               .arguments = {QStringLiteral("login"), QStringLiteral("status")},
                               .removeEnvironment = withheld,
                               .timeout = signInProbeTimeout,
                               .gated = true});
}

void checkOutcome(const ProcessResult& result)
{
    // Tested before the exit status, so a run that ran out of time is reported as such and not by
    // whatever line it printed last.
    if (result.timedOut)
        throw CLIError::failed(QStringLiteral("it did not finish in time."));
    // The tool's output may repeat sensitive text, so the line is masked before it becomes an
    // error message.
    if (!result.succeeded())
        throw CLIError::failed(secretMask::masked(lastLine(result.errorOutput, result.output)));
}

// The answer file's text as written; an unreadable, undecodable or empty file is no answer.
QString readAnswer(const QString& path)
{
    const auto text = utf8::readFile(path);
    if (!text || text->isEmpty())
        throw CLIError::noAnswer();
    return *text;
}

bool searchedTheWeb(const QString& eventLines)
{
    // The output holds one JSON event per line. Lines that do not parse are skipped, and only a
    // completed item of type "web_search" counts, not one that merely started.
    for (const QString& line : eventLines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            continue;
        const QJsonObject event = document.object();
        const QJsonValue item = event.value(QStringLiteral("item"));
        if (event.value(QStringLiteral("type")) == QStringLiteral("item.completed") && item.isObject()
            && item.toObject().value(QStringLiteral("type")) == QStringLiteral("web_search"))
            return true;
    }
    return false;
}

std::optional<QString> pictureFile(const QString& folder)
{
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                                       QDir::Unsorted);
    // The name the prompt asks for wins. Otherwise the first entry with a picture extension is
    // taken, in whatever order the folder lists them.
    if (entries.contains(QStringLiteral("cover.png")))
        return folder + QStringLiteral("/cover.png");
    static const QStringList extensions{"png", "jpg", "jpeg", "webp"};
    for (const QString& entry : entries)
        if (extensions.contains(QFileInfo(entry).suffix().toLower()))
            return folder + QLatin1Char('/') + entry;
    return std::nullopt;
}

} // namespace

// The description is stored as UTF-8, so a reader of what() has to decode it as such.
CLIError::CLIError(Kind kind, const QString& description) : std::runtime_error(description.toStdString()), m_kind(kind)
{
}

CLIError CLIError::failed(const QString& message)
{
    return CLIError(Kind::failed, QStringLiteral("Codex: ") + message);
}

CLIError CLIError::noPicture()
{
    return CLIError(Kind::noPicture, QStringLiteral("Codex finished without a picture. Try again."));
}

CLIError CLIError::noAnswer()
{
    return CLIError(Kind::noAnswer, QStringLiteral("Codex finished without an answer. Try again."));
}

const QStringList& apiKeyVariables()
{
    // These are withheld both from the login probe and from subscription runs, so the probe judges
    // the same environment the run will have.
    static const QStringList names{QStringLiteral("OPENAI_API_KEY"), QStringLiteral("CODEX_API_KEY")};
    return names;
}

QString makeFreshFolder()
{
    // Below the cache folder, private to the user: the tool writes the answer there.
    const QString folder = locations::cacheDir() + QStringLiteral("/brummholt-codex-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Rights are narrowed to the owner after creation; if either step fails, no run is started.
    if (!locations::ensureDir(folder)
        || !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw std::runtime_error(QString("Could not create the folder for a Codex run: " + folder).toStdString());
    return folder;
}

void removeFolder(const QString& folder)
{
    RemovalWalker::removeTree(folder);
}

QStringList arguments(const QString& prompt, const QString& folder, const QString& sandbox,
                      const std::optional<QString>& output)
{
    QStringList list{
        "exec", "--skip-git-repo-check", "--ignore-user-config", "--ignore-rules", "--ephemeral", "-s", sandbox, "-C",
        folder};
    // Without shell and image viewing, a read-only run has to answer from its prompt and cannot
    // explore the disk through those tools.
    if (sandbox == QStringLiteral("read-only"))
        list << "--disable"
             << "shell_tool"
             << "--disable"
             << "unified_exec"
             << "--disable"
             << "view_image";
    // Absent for pictures, where the result is a file the tool leaves in the folder.
    if (output)
        list << "-o" << *output;
    // The prompt has to stay last, because run() masks the last argument and may replace it with
    // "-".
    list << prompt;
    return list;
}

QString lastLine(const QString& standardError, const QString& standardOutput)
{
    // Standard output is appended after standard error, so its last line is the fallback whenever
    // it has one. Empty lines are dropped.
    const QStringList lines =
        QString(standardError + QLatin1Char('\n') + standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return QStringLiteral("it stopped without saying why.");
    QString chosen = lines.last();
    // A usage-limit line wins over later chatter, so the subscription switch still sees it.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (UsageLimitText::namesUsedUpLimit(*line))
            return text::graphemePrefix(*line, failureLineLength);
    }
    // A crash reason ranks below a usage limit but above the plain last line, and it is sought in
    // standard error alone.
    if (const std::optional<QString> crash = crashReason(standardError))
        return *crash;
    return text::graphemePrefix(chosen, failureLineLength);
}

QString picturePrompt(const QString& scene)
{
    // The file name has to agree with the one pictureFile() looks for first.
    return QStringLiteral("Use your built-in image generation tool to create ONE image and save it in the current "
                          "directory as cover.png. Portrait format, 2:3. A calm, modern editorial illustration with "
                          "warm natural light and rich colour. The scene: ")
        + scene.trimmed()
        + QStringLiteral(" No text, no letters, no logos, no app screens. Do not write any code and do nothing "
                         "else.");
}

QString complete(const QString& prompt, const QString& codexPath, int timeoutSeconds, bool subscriptionOnly,
                 std::stop_token stop)
{
    // The flag works twice: it demands the login here and withholds the API-key variables below.
    // Without it the run keeps its environment and no login is checked.
    if (subscriptionOnly)
        requireChatGPTLogin(codexPath);
    return inFreshFolder<QString>([&](const QString& folder) {
        const QString answer = folder + QStringLiteral("/answer.txt");
        const auto result = run(codexPath, arguments(prompt, folder, QStringLiteral("read-only"), answer), folder,
                                timeoutSeconds, subscriptionOnly ? apiKeyVariables() : QStringList(), true, stop);
        // The outcome is checked before the file is read, so a failed run reports its own reason
        // and not a missing answer.
        checkOutcome(result);
        return readAnswer(answer);
    });
}

QString research(const QString& prompt, const QString& codexPath, int timeoutSeconds, std::stop_token stop)
{
    requireChatGPTLogin(codexPath);
    return inFreshFolder<QString>([&](const QString& folder) {
        const QString answer = folder + QStringLiteral("/answer.txt");
        // Built separately from arguments() because "--search" precedes "exec", and "--json" makes
        // the tool print the events searchedTheWeb() needs. The answer itself still arrives
        // through the -o file.
        const QStringList list{"--search",
                               "exec",
                               "--skip-git-repo-check",
                               "--ignore-user-config",
                               "--ephemeral",
                               "--json",
                               "--disable",
                               "shell_tool",
                               "--disable",
                               "unified_exec",
                               "--disable",
                               "view_image",
                               "-s",
                               "read-only",
                               "-C",
                               folder,
                               "-o",
                               answer,
                               prompt};
        // Research and project turns run ungated, so they hold no permit of the shared gate while
        // they work.
        const auto result = run(codexPath, list, folder, timeoutSeconds, apiKeyVariables(), false, stop);
        checkOutcome(result);
        // An answer written without any search is discarded, as it would rest on the model's
        // memory alone.
        if (!searchedTheWeb(result.output))
            throw CLIError::failed(QStringLiteral("No web search was performed; no research result was saved."));
        return readAnswer(answer);
    });
}

QString missionTurn(const QString& prompt, const QString& codexPath, const QString& path, int timeoutSeconds,
                    std::stop_token stop)
{
    requireChatGPTLogin(codexPath);
    return inFreshFolder<QString>([&](const QString& folder) {
        const QString answer = folder + QStringLiteral("/answer.txt");
        // The tool works in the project and may write there, while its answer goes to the fresh
        // folder and so leaves no extra file among the project's own. The shell stays enabled,
        // unlike in read-only runs.
        const QStringList list{
            "exec", "--ignore-user-config", "--ephemeral", "-s", "workspace-write", "-C", path, "-o", answer, prompt};
        const auto result = run(codexPath, list, path, timeoutSeconds, apiKeyVariables(), false, stop);
        checkOutcome(result);
        return readAnswer(answer);
    });
}

QByteArray picture(const QString& scene, const QString& codexPath, int timeoutSeconds)
{
    return inFreshFolder<QByteArray>([&](const QString& folder) {
        // No login is required and no variable is withheld, so an API key in the environment stays
        // visible to the tool. The sandbox allows writing because the picture has to be saved in
        // the folder.
        const auto result = run(
            codexPath, arguments(picturePrompt(scene), folder, QStringLiteral("workspace-write"), std::nullopt), folder,
            timeoutSeconds, {}, true);
        checkOutcome(result);
        const auto file = pictureFile(folder);
        if (!file)
            throw CLIError::noPicture();
        // A picture that cannot be read within the size cap becomes empty bytes and is reported
        // like a missing one.
        const QByteArray bytes = files::readAll(*file, files::cap::projectFile).value_or(QByteArray());
        if (bytes.isEmpty())
            throw CLIError::noPicture();
        return bytes;
    });
}

bool isLoggedIn(const QString& codexPath)
{
    try {
        // Any kind of sign-in counts here, with the environment left as it is; usesChatGPTLogin()
        // is the stricter test.
        return loginStatus(codexPath, {}).succeeded();
    } catch (const std::exception&) {
        return false;
    }
}

bool usesChatGPTLogin(const QString& codexPath)
{
    try {
        const auto result = loginStatus(codexPath, apiKeyVariables());
        // Success alone is not enough, since a login with an API key may succeed too; the text
        // must name ChatGPT. Both streams are searched, so it does not matter which one carries
        // the message.
        return result.succeeded()
            && QString(result.output + result.errorOutput)
                   .contains(QStringLiteral("logged in using chatgpt"), Qt::CaseInsensitive);
    } catch (const std::exception&) {
        // A probe that cannot run counts as not signed in, so requireChatGPTLogin() then asks for
        // a login.
        return false;
    }
}

} // namespace tavrin::CodexCLI
