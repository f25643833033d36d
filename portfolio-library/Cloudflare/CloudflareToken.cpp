/*
 * Finds the API token in two steps: the environment variable wins, and only without a usable one
 * is Wrangler started to print the token of its login. For that, wranglerBinary picks a node and
 * wrangler pair, ProcessRunner runs it with a time limit and bounded output, and
 * tokenFromWranglerOutput judges the last line. No binary, a run without success and a LaunchError
 * all end as an absent token, which the caller cannot tell apart. The id checks stand apart from
 * this.
 */
#include "portfolio-library/Cloudflare/CloudflareToken.h"

#include "common/LaunchError.h"
#include "common/ProcessRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>

namespace tavrin::Cloudflare {

namespace {

// Holds for both sources: a text of 20 characters is refused, one of 21 passes.
constexpr qsizetype shortestToken = 21;
constexpr std::chrono::seconds wranglerLimit{30};
// Only the last line counts; a flooding child must not fill the memory.
constexpr std::size_t wranglerOutputTail = 64 * 1024;

QString trimmedHorizontally(const QString& line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(line[begin]))
        ++begin;
    while (end > begin && blank(line[end - 1]))
        --end;
    return line.mid(begin, end - begin);
}

bool executableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

std::optional<QString> tokenFromWranglerOutput(const QString& output)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\n\r\v\f\u0085\u2028\u2029]"));
    QStringList lines = output.split(breaks, Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return std::nullopt;
    const QString last = trimmedHorizontally(lines.last());
    // Length alone would let a message through: "You are not logged in." has 22 characters and is
    // refused for its spaces.
    if (last.size() < shortestToken || last.contains(QLatin1Char(' ')))
        return std::nullopt;
    return last;
}

std::optional<WranglerBinary> wranglerBinary(const QString& home)
{
    const QString nodeFolder = home + QStringLiteral("/.nvm/versions/node");
    QStringList names = QDir(nodeFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(), std::greater<>());
    QStringList candidates;
    for (const QString& name : names)
        candidates << nodeFolder + QLatin1Char('/') + name + QStringLiteral("/bin");
    candidates << QStringLiteral("/opt/homebrew/bin") << QStringLiteral("/usr/local/bin");
    for (const QString& folder : candidates) {
        const QString node = folder + QStringLiteral("/node");
        const QString wrangler = folder + QStringLiteral("/wrangler");
        // The node binary is the program that gets started, so it must be executable; wrangler is
        // only handed to it as the first argument, so being there is enough.
        if (executableFile(node) && QFileInfo::exists(wrangler))
            return WranglerBinary{node, wrangler};
    }
    return std::nullopt;
}

std::optional<Token> token(const QProcessEnvironment& environment)
{
    const QString fromEnvironment = environment.value(QStringLiteral("CLOUDFLARE_API_TOKEN"));
    // An unset variable reads as an empty string, so it and a value that is too short both go on
    // to Wrangler.
    if (fromEnvironment.size() >= shortestToken)
        return Token{fromEnvironment, QStringLiteral("verwahrix")};
    const auto binary = wranglerBinary(QDir::homePath());
    if (!binary)
        return std::nullopt;
    ProcessRequest request;
    request.program = binary->node;
    request.arguments = {binary->wrangler, QStringLiteral("auth"), QStringLiteral("token")};
    request.folder = QDir::tempPath();
    request.timeout = wranglerLimit;
    request.decoding = ProcessRequest::Decoding::lenient;
    request.outputTailBytes = wranglerOutputTail;
    request.errorOutputTailBytes = wranglerOutputTail;
    try {
        // Both streams are drained while the child runs, so a chatty child never stalls.
        const ProcessResult result = ProcessRunner::run(request);
        // The output of a run without success is not searched, so an error text cannot pass for a
        // token.
        if (!result.succeeded())
            return std::nullopt;
        if (const auto found = tokenFromWranglerOutput(result.output))
            return Token{*found, QStringLiteral("wrangler")};
    } catch (const LaunchError&) {
    }
    return std::nullopt;
}

bool validZone(const QString& id)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return hex.match(id).hasMatch();
}

bool validAccount(const QString& id)
{
    return validZone(id);
}

} // namespace tavrin::Cloudflare
