/*
 * Works out under which hostnames a project is served, from its CNAME file and its wrangler
 * configuration. `hostnames` gathers raw candidates from both, `patterns` picks the route entries
 * out of a configuration text, `normalizeHost` reduces each to a bare host and `isHostname`
 * decides whether it counts. Normalizing has to come before the check and the duplicate test,
 * because raw entries still carry schemes, paths and wildcards. Nothing is kept between calls
 * except the compiled expressions.
 */
#include "portfolio-library/ServedHosts.h"

#include "common/AtomicFile.h"
#include "common/Utf8.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace tavrin::ServedHosts {

namespace {

// Takes the first capture group, so each expression passed in needs one around the wanted value.
void collect(const QRegularExpression& expression, const QString& text, QStringList& into)
{
    for (auto it = expression.globalMatch(text); it.hasNext();)
        into << it.next().captured(1);
}

} // namespace

QStringList patterns(const QString& configText)
{
    // Optional quotes around the key and either a colon or an equals sign let the same expression
    // read both JSON and TOML.
    static const QRegularExpression pattern(QStringLiteral("\"?pattern\"?\\s*[:=]\\s*\"([^\"]+)\""));
    static const QRegularExpression route(QStringLiteral("\"?route\"?\\s*[:=]\\s*\"([^\"]+)\""));
    static const QRegularExpression routes(QStringLiteral("\"?routes\"?\\s*[:=]\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    QStringList found;
    collect(pattern, configText, found);
    collect(route, configText, found);
    for (auto it = routes.globalMatch(configText); it.hasNext();) {
        const QString body = it.next().captured(1);
        if (!body.contains(QLatin1Char('{'))) // object entries: their `pattern` keys were found above
            collect(quoted, body, found);
    }
    return found;
}

QString normalizeHost(const QString& pattern)
{
    QString host = pattern.toLower();
    if (const qsizetype scheme = host.indexOf(QStringLiteral("://")); scheme >= 0)
        host = host.mid(scheme + 3);
    const QStringList pieces = host.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    host = pieces.isEmpty() ? QString() : pieces.first();
    while (host.startsWith(QLatin1Char('*')) || host.startsWith(QLatin1Char('.')))
        host.remove(0, 1);
    return host;
}

bool isHostname(const QString& host)
{
    if (!host.contains(QLatin1Char('.')) || host.contains(QLatin1Char('*')))
        return false;
    for (const char* hosted : {".workers.dev", ".pages.dev", ".github.io"}) {
        if (host.endsWith(QLatin1String(hosted)))
            return false;
    }
    // Checked by code point, so a letter outside the basic plane is not seen as two surrogate
    // halves and refused.
    const auto codePoints = host.toUcs4();
    return std::all_of(codePoints.begin(), codePoints.end(),
                       [](char32_t c) { return QChar::isLetterOrNumber(c) || c == U'.' || c == U'-'; });
}

QStringList hostnames(const QString& projectPath)
{
    QStringList candidates;
    if (const auto cname = utf8::readFile(projectPath + QStringLiteral("/CNAME"))) {
        for (QString line :
             cname->split(QRegularExpression(QStringLiteral("[\\n\\r\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]")),
                          Qt::SkipEmptyParts)) {
            static const QRegularExpression edges(QStringLiteral("^[ \\t]+|[ \\t]+$"));
            candidates << line.remove(edges);
        }
    }
    for (const char* name : {"wrangler.toml", "wrangler.json", "wrangler.jsonc"}) {
        if (const auto config = utf8::readFile(projectPath + QLatin1Char('/') + QLatin1String(name)))
            candidates << patterns(*config);
    }
    QSet<QString> seen;
    QStringList hosts;
    for (const QString& candidate : candidates) {
        const QString host = normalizeHost(candidate);
        if (isHostname(host) && !seen.contains(host)) {
            seen.insert(host);
            hosts << host;
        }
    }
    std::sort(hosts.begin(), hosts.end());
    return hosts;
}

} // namespace tavrin::ServedHosts
