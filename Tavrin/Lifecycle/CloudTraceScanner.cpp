/*
 * Reads the configuration files and .env files of a project folder and turns the providers it
 * recognises into CloudTrace records, using local files alone. scanFiles drives the work: one
 * helper per provider appends to a shared list, and the .env pass comes last because its advice
 * depends on which providers were already found. A missing or unreadable file, or one without the
 * expected value, adds nothing and raises no error. The small parsers for TOML, JSON with comments
 * and .env text look for single values and do not validate the whole file. dialogLines turns the
 * finished list into text for the user.
 */
#include "Tavrin/Lifecycle/CloudTraceScanner.h"

#include "Tavrin/Lifecycle/TraceText.h"
#include "common/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

namespace tavrin::CloudTraceScanner {

namespace {

// None of these ends in a slash, so each path appended to them has to begin with one.
const QString supabaseConsole = QStringLiteral("https://supabase.com");
const QString firebaseConsole = QStringLiteral("https://console.firebase.google.com");
const QString cloudflareConsole = QStringLiteral("https://dash.cloudflare.com");
const QString vercelConsole = QStringLiteral("https://vercel.com");
const QString netlifyConsole = QStringLiteral("https://app.netlify.com");
const QString flyConsole = QStringLiteral("https://fly.io");
const QString expoConsole = QStringLiteral("https://expo.dev");

// The file's top-level JSON object; absent when it is anything else.
std::optional<QJsonObject> traceFileObject(const QString& root, const QString& relative)
{
    const auto bytes = TraceText::fileBytes(root, relative);
    if (!bytes)
        return std::nullopt;
    // Malformed JSON gives a null document, so a parse error and an array at the top both end in
    // the check below.
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QString> stringAt(const QJsonObject& object, const QString& key)
{
    // A missing key gives an undefined value, which is not a string, so missing and wrongly typed
    // entries are both absent.
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// The string under `key` in the top-level dictionary of an XML property list.
std::optional<QString> plistString(const QString& root, const QString& relative, const QString& key)
{
    const auto bytes = TraceText::fileBytes(root, relative);
    if (!bytes)
        return std::nullopt;
    // In a property list a key and its value are siblings, so the reader has to remember between
    // elements whether the last key was the wanted one. For
    // <key>PROJECT_ID</key><string>shop-1</string> the key sets the flag and the string returns
    // "shop-1".
    QXmlStreamReader xml(*bytes);
    int depth = 0; // dict nesting: only the top-level dictionary's keys count
    bool wanted = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("dict")) {
                ++depth;
                // The value of the pending key turned out to be a dictionary. Without this reset,
                // the next string after that dictionary would be taken for it.
                wanted = false;
            } else if (name == QLatin1String("key") && depth == 1) {
                // readElementText() also consumes the closing tag, so the loop goes on with the
                // value element.
                wanted = xml.readElementText() == key;
            } else if (name == QLatin1String("string") && depth == 1 && wanted) {
                return xml.readElementText();
            } else if (depth == 1) {
                // Any other value type, such as an array or a boolean, uses up the key. This also
                // keeps strings inside a top-level array from matching, since they too are read at
                // depth 1.
                wanted = false;
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("dict")) {
            --depth;
        }
    }
    // atEnd() is also true after an XML error, so a broken file ends here instead of looping.
    return std::nullopt;
}

// The key-provider table: the first row whose prefix starts a key decides.
struct KeyRow {
    QString provider;
    // Must be upper case, because providerFor compares them with an upper-cased key.
    QStringList prefixes;
    QString link;
};

const std::vector<KeyRow>& keyRows()
{
    // Built once, on the first call. Each provider has a single row, which envTraces relies on
    // when it stores one link per provider name.
    static const std::vector<KeyRow> rows{
        {QStringLiteral("Supabase"),
         {QStringLiteral("SUPABASE")},
         supabaseConsole + QStringLiteral("/dashboard/projects")},
        {QStringLiteral("Firebase"), {QStringLiteral("FIREBASE")}, firebaseConsole + QStringLiteral("/")},
        {QStringLiteral("Mapbox"),
         {QStringLiteral("MAPBOX")},
         QStringLiteral("https://account.mapbox.com/access-tokens/")},
        {QStringLiteral("Stripe"), {QStringLiteral("STRIPE")}, QStringLiteral("https://dashboard.stripe.com/apikeys")},
        {QStringLiteral("OpenAI"), {QStringLiteral("OPENAI")}, QStringLiteral("https://platform.openai.com/api-keys")},
        {QStringLiteral("Anthropic"),
         {QStringLiteral("ANTHROPIC"), QStringLiteral("CLAUDE")},
         QStringLiteral("https://console.anthropic.com/settings/keys")},
        {QStringLiteral("Google"),
         {QStringLiteral("GEMINI"), QStringLiteral("GOOGLE")},
         QStringLiteral("https://console.cloud.google.com/apis/credentials")},
        {QStringLiteral("Resend"), {QStringLiteral("RESEND")}, QStringLiteral("https://resend.com/api-keys")},
        {QStringLiteral("Cloudflare"),
         {QStringLiteral("CLOUDFLARE"), QStringLiteral("CF_")},
         cloudflareConsole + QStringLiteral("/profile/api-tokens")},
        {QStringLiteral("AWS"),
         {QStringLiteral("AWS")},
         QStringLiteral("https://console.aws.amazon.com/iam/home#/security_credentials")},
        {QStringLiteral("Sentry"),
         {QStringLiteral("SENTRY")},
         QStringLiteral("https://sentry.io/settings/account/api/auth-tokens/")},
        {QStringLiteral("GitHub"),
         {QStringLiteral("GITHUB"), QStringLiteral("GH_")},
         QStringLiteral("https://github.com/settings/tokens")},
        {QStringLiteral("Twilio"), {QStringLiteral("TWILIO")}, QStringLiteral("https://console.twilio.com/")},
        {QStringLiteral("RevenueCat"),
         {QStringLiteral("REVENUECAT"), QStringLiteral("RC_")},
         QStringLiteral("https://app.revenuecat.com/")},
        {QStringLiteral("DeepSeek"),
         {QStringLiteral("DEEPSEEK")},
         QStringLiteral("https://platform.deepseek.com/api_keys")},
        {QStringLiteral("Mistral"), {QStringLiteral("MISTRAL")}, QStringLiteral("https://console.mistral.ai/api-keys")},
        {QStringLiteral("ElevenLabs"),
         {QStringLiteral("ELEVENLABS")},
         QStringLiteral("https://elevenlabs.io/app/settings/api-keys")},
    };
    return rows;
}

// ".env" or ".env.*" directly in the folder, except examples and templates.
bool isEnvFile(const QString& name)
{
    // The dot in ".env." matters: ".env.local" passes, while ".envrc" does not.
    if (name != QLatin1String(".env") && !name.startsWith(QLatin1String(".env.")))
        return false;
    const QString lower = name.toLower();
    // Only the end of the name counts, so ".env.production.sample" is skipped and
    // ".env.example.local" is read.
    for (const char* skipped : {"example", "sample", "template", "dist", "defaults"}) {
        if (lower.endsWith(QLatin1String(skipped)))
            return false;
    }
    return true;
}

std::vector<CloudTrace> envTraces(const QString& root, const QSet<QString>& skip)
{
    // QDir leaves out dot files unless Hidden is given, and every name wanted here starts with a
    // dot.
    QStringList files = QDir(root).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.erase(std::remove_if(files.begin(), files.end(), [](const QString& name) { return !isEnvFile(name); }),
                files.end());
    std::sort(files.begin(), files.end());
    // The set merges repeats: STRIPE_KEY in both .env and .env.local is listed once. The map puts
    // the traces in order of provider name.
    std::map<QString, std::pair<QSet<QString>, QString>> byProvider; // keys and link, by provider name
    for (const QString& file : files) {
        const auto text = TraceText::fileText(root, file);
        if (!text)
            continue;
        for (const QString& key : envKeys(*text)) {
            if (const auto provider = providerFor(key)) {
                // The first key of a provider creates its entry; later ones extend it and write
                // the same link again.
                auto& [keys, link] = byProvider[provider->provider];
                keys.insert(key);
                link = provider->link;
            }
        }
    }
    std::vector<CloudTrace> traces;
    for (const auto& [provider, found] : byProvider) {
        // A QSet has no defined order, so the keys are sorted to give the same text on every scan.
        QStringList keys(found.first.begin(), found.first.end());
        std::sort(keys.begin(), keys.end());
        // The detail holds key names only, never their values. There is no ref, so
        // CloudTrace::id() falls back to this list. A provider in `skip` already has a project
        // trace, and its keys need no separate step.
        traces.push_back({provider, keys.join(QStringLiteral(", ")), std::nullopt,
                          skip.contains(provider)
                              ? QStringLiteral("The keys go away with the project")
                              : QStringLiteral("Revoke the keys — first check whether another project uses them"),
                          found.second, std::nullopt});
    }
    return traces;
}

void addSupabase(const QString& root, std::vector<CloudTrace>& traces)
{
    const auto text = TraceText::fileText(root, QStringLiteral("supabase/.temp/project-ref"));
    // The file holds the bare reference, so the trim removes a final line break that would
    // otherwise end up in the link. A blank file counts as no project.
    const QString ref = text ? text->trimmed() : QString();
    if (ref.isEmpty())
        return;
    traces.push_back(
        {QStringLiteral("Supabase"), QStringLiteral("Project ") + ref, ref,
         QStringLiteral("Pause or delete the project (Settings → General)"),
         supabaseConsole + QStringLiteral("/dashboard/project/") + ref + QStringLiteral("/settings/general"),
         std::nullopt});
}

void addFirebase(const QString& root, std::vector<CloudTrace>& traces)
{
    // The same project usually appears in several of these files; the set reduces it to one trace.
    QSet<QString> ids;
    if (const auto rc = traceFileObject(root, QStringLiteral(".firebaserc"))) {
        // The keys here are aliases and the values are project ids: {"default": "shop-1",
        // "staging": "shop-2"} gives two traces. A missing "projects" turns into an empty object
        // and the loop does nothing.
        const QJsonObject projects = rc->value(QStringLiteral("projects")).toObject();
        for (const QJsonValue value : projects) {
            if (value.isString())
                ids.insert(value.toString());
        }
    }
    for (const QString& file :
         {QStringLiteral("google-services.json"), QStringLiteral("android/app/google-services.json")}) {
        if (const auto services = traceFileObject(root, file)) {
            if (const auto id = stringAt(services->value(QStringLiteral("project_info")).toObject(),
                                         QStringLiteral("project_id")))
                ids.insert(*id);
        }
    }
    for (const QString& file :
         {QStringLiteral("GoogleService-Info.plist"), QStringLiteral("ios/Runner/GoogleService-Info.plist"),
          QStringLiteral("ios/GoogleService-Info.plist")}) {
        if (const auto id = plistString(root, file, QStringLiteral("PROJECT_ID")))
            ids.insert(*id);
    }
    // Sorted because the set's order can differ from run to run.
    QStringList sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    for (const QString& id : sorted)
        traces.push_back({QStringLiteral("Firebase"), QStringLiteral("Project ") + id, id,
                          QStringLiteral("Delete the project (Project settings → at the very bottom)"),
                          firebaseConsole + QStringLiteral("/project/") + id + QStringLiteral("/settings/general"),
                          std::nullopt});
}

std::optional<QString> cloudflareName(const QString& root)
{
    // The first file that supplies a name wins. A wrangler.toml without a top-level name does not
    // end the search.
    if (auto name = tomlString(TraceText::fileText(root, QStringLiteral("wrangler.toml")), QStringLiteral("name")))
        return name;
    if (const auto json = traceFileObject(root, QStringLiteral("wrangler.json"))) {
        if (auto name = stringAt(*json, QStringLiteral("name")))
            return name;
    }
    // QJsonDocument rejects comments, so this variant is searched as text.
    return jsoncName(TraceText::fileText(root, QStringLiteral("wrangler.jsonc")));
}

void addCloudflare(const QString& root, std::vector<CloudTrace>& traces)
{
    const auto name = cloudflareName(root);
    if (!name)
        return;
    // The link opens the general list of Workers and Pages; the name is what the user looks for
    // there.
    traces.push_back({QStringLiteral("Cloudflare"), QStringLiteral("Worker/Pages ") + TraceText::quoted(*name), *name,
                      QStringLiteral("Delete the Worker or Pages project, check bound KV/D1/R2"),
                      cloudflareConsole + QStringLiteral("/?to=/:account/workers-and-pages"), std::nullopt});
}

void addVercel(const QString& root, std::vector<CloudTrace>& traces)
{
    const auto project = traceFileObject(root, QStringLiteral(".vercel/project.json"));
    // The id serves only as proof that the folder is linked to a project; it does not appear in
    // the trace.
    if (!project || !stringAt(*project, QStringLiteral("projectId")))
        return;
    // Without a stored name the folder's own name stands in, so the ref may differ from the name
    // in the console.
    const QString name = stringAt(*project, QStringLiteral("projectName")).value_or(QFileInfo(root).fileName());
    traces.push_back({QStringLiteral("Vercel"), QStringLiteral("Project ") + TraceText::quoted(name), name,
                      QStringLiteral("Delete the project (Settings → Advanced)"),
                      vercelConsole + QStringLiteral("/dashboard"), std::nullopt});
}

void addNetlify(const QString& root, std::vector<CloudTrace>& traces)
{
    const auto state = traceFileObject(root, QStringLiteral(".netlify/state.json"));
    // The site id is all that is taken from this file, so it serves as both detail and ref.
    const auto site = state ? stringAt(*state, QStringLiteral("siteId")) : std::nullopt;
    if (!site)
        return;
    traces.push_back({QStringLiteral("Netlify"), QStringLiteral("Site ") + *site, *site,
                      QStringLiteral("Delete the site (Site configuration → Danger zone)"),
                      netlifyConsole + QStringLiteral("/"), std::nullopt});
}

void addFly(const QString& root, std::vector<CloudTrace>& traces)
{
    const auto app = tomlString(TraceText::fileText(root, QStringLiteral("fly.toml")), QStringLiteral("app"));
    if (!app)
        return;
    // The only trace from a file that can carry a command. The name is placed in it unquoted, so
    // one that isShellSafe refuses leaves the user with the link alone.
    traces.push_back(
        {QStringLiteral("Fly.io"), QStringLiteral("App ") + TraceText::quoted(*app), *app,
         QStringLiteral("Delete the app and its volumes"), flyConsole + QStringLiteral("/apps/") + *app,
         isShellSafe(*app) ? std::optional<QString>(QStringLiteral("fly apps destroy ") + *app) : std::nullopt});
}

void addExpo(const QString& root, std::vector<CloudTrace>& traces)
{
    const auto app = traceFileObject(root, QStringLiteral("app.json"));
    if (!app)
        return;
    // toObject() on a missing or wrongly typed level gives an empty object, so the whole chain can
    // run without checks and fails only at the projectId test.
    const QJsonObject expo = app->value(QStringLiteral("expo")).toObject();
    const QJsonObject eas = expo.value(QStringLiteral("extra")).toObject().value(QStringLiteral("eas")).toObject();
    if (!stringAt(eas, QStringLiteral("projectId")))
        return;
    const QString slug = stringAt(expo, QStringLiteral("slug")).value_or(QFileInfo(root).fileName());
    const auto owner = stringAt(expo, QStringLiteral("owner"));
    // A project page can be addressed only with the owner; without one the link leads to the start
    // page. The QString conversions give both branches the same type, even where + yields a
    // string-builder expression.
    traces.push_back(
        {QStringLiteral("Expo"), QStringLiteral("EAS project ") + TraceText::quoted(slug), slug,
         QStringLiteral("Delete the project (Project settings)"),
         owner ? QString(expoConsole + QStringLiteral("/accounts/") + *owner + QStringLiteral("/projects/") + slug)
               : QString(expoConsole + QStringLiteral("/")),
         std::nullopt});
}

} // namespace

std::vector<CloudTrace> scanFiles(const QString& projectPath, bool includeEnv)
{
    std::vector<CloudTrace> traces;
    // A path that is missing or is a plain file gives an empty list, not an error.
    if (!QFileInfo(projectPath).isDir())
        return traces;
    addSupabase(projectPath, traces);
    addFirebase(projectPath, traces);
    addCloudflare(projectPath, traces);
    addVercel(projectPath, traces);
    addNetlify(projectPath, traces);
    addFly(projectPath, traces);
    addExpo(projectPath, traces);
    if (includeEnv) {
        // Collected after all provider helpers have run, so that envTraces can tell which keys
        // belong to a project already listed.
        QSet<QString> found;
        for (const CloudTrace& trace : traces)
            found.insert(trace.provider);
        for (CloudTrace& trace : envTraces(projectPath, found))
            traces.push_back(std::move(trace));
    }
    return traces;
}

std::optional<KeyProvider> providerFor(const QString& key)
{
    QString normalised = key.toUpper();
    // Frameworks put these markers in front of variables they expose to the client.
    // "NEXT_PUBLIC_SUPABASE_URL" becomes "SUPABASE_URL" and matches Supabase. remove() takes out
    // the marker wherever it occurs in the key.
    for (const char* framework : {"EXPO_PUBLIC_", "NEXT_PUBLIC_", "VITE_"})
        normalised.remove(QLatin1String(framework));
    for (const KeyRow& row : keyRows()) {
        for (const QString& prefix : row.prefixes) {
            // Only the start counts: "STRIPE_SECRET" matches, while "MY_STRIPE_SECRET" has no
            // provider.
            if (normalised.startsWith(prefix))
                return KeyProvider{row.provider, row.link};
        }
    }
    return std::nullopt;
}

QStringList envKeys(const QString& text)
{
    // All pairs are collected before any is judged, because the line that shows a provider to be
    // local may come after its other keys.
    QList<std::pair<QString, QString>> pairs;
    for (const QString& rawLine : TraceText::nonEmptyLines(text)) {
        QString line = tavrin::text::trimmedOf(rawLine, u" \t");
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // Shell-style lines are accepted: "export A=1" is read as "A=1". The 7 is the length of
        // "export " with its space.
        if (line.startsWith(QLatin1String("export ")))
            line = line.mid(7);
        // The first equals sign separates, so a value may contain more of them, as Base64 text
        // often does.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = tavrin::text::trimmedOf(line.left(equals), u" \t");
        // Quotes are stripped along with spaces, so KEY="" counts as empty and is dropped like
        // KEY=.
        const QString value = tavrin::text::trimmedOf(line.mid(equals + 1), u" \"'");
        if (!key.isEmpty() && !value.isEmpty())
            pairs.append({key, value});
    }
    // A provider with a key that points at this machine runs locally: none of its keys count.
    QSet<QString> localProviders;
    for (const auto& [key, value] : pairs) {
        const auto provider = providerFor(key);
        if (provider && isLocal(value))
            localProviders.insert(provider->provider);
    }
    QStringList keys;
    for (const auto& [key, value] : pairs) {
        const auto provider = providerFor(key);
        if (!isLocal(value) && !(provider && localProviders.contains(provider->provider)))
            keys << key;
    }
    return keys;
}

bool isLocal(const QString& value)
{
    const QString lower = value.toLower();
    // Only values that look like a web or Postgres address are examined. A bare "localhost:3000"
    // or an ordinary key is not local.
    if (!lower.startsWith(QLatin1String("http://")) && !lower.startsWith(QLatin1String("https://"))
        && !lower.startsWith(QLatin1String("postgres")))
        return false;
    const QUrl url(lower);
    const QString host = url.host();
    if (!url.isValid() || host.isEmpty())
        return false;
    if (host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("0.0.0.0")
        || host.endsWith(QLatin1String(".local")) || host == QLatin1String("host.docker.internal"))
        return true;
    // Collects the numeric parts of the host. "10.example.com" yields just one number and fails
    // the count of four, so a domain name that starts with a number is not mistaken for an
    // address.
    QList<int> numbers;
    for (const QString& part : host.split(QLatin1Char('.'))) {
        bool ok = false;
        const int number = part.toInt(&ok, 10);
        if (ok)
            numbers << number;
    }
    if (numbers.size() != 4)
        return false;
    return numbers[0] == 10 || (numbers[0] == 172 && numbers[1] >= 16 && numbers[1] <= 31)
        || (numbers[0] == 192 && numbers[1] == 168);
}

QStringList dialogLines(const std::vector<CloudTrace>& traces, int limit)
{
    // The result is never empty, so the dialog has something to show even after a scan without
    // findings.
    if (traces.empty())
        return {
            QStringLiteral("No cloud traces recognised (checked: Supabase, Firebase, Cloudflare, Vercel, Netlify, Fly, "
                           "Expo, .env, Docker).")};
    QStringList lines{QStringLiteral("Outside the folder — Tavrin deletes nothing in the cloud itself:")};
    // The limit counts traces, not lines: five traces with a limit of 3 give the heading, three
    // bullets and "… and 2 more".
    const int shown = std::min(limit, int(traces.size()));
    for (int i = 0; i < shown; ++i)
        lines << QStringLiteral("• ") + traces[size_t(i)].provider + QStringLiteral(": ") + traces[size_t(i)].detail;
    if (int(traces.size()) > shown)
        lines << QStringLiteral("• … and ") + QString::number(int(traces.size()) - shown) + QStringLiteral(" more");
    return lines;
}

std::optional<QString> tomlString(const std::optional<QString>& text, const QString& key)
{
    if (!text)
        return std::nullopt;
    for (const QString& rawLine : TraceText::nonEmptyLines(*text)) {
        const QString line = tavrin::text::trimmedOf(rawLine, u" \t");
        // A table header ends the search, since keys below it belong to that table. A "name" under
        // [vars] is therefore never taken for the top-level one.
        if (line.startsWith(QLatin1Char('[')))
            return std::nullopt;
        // Finds where the key begins, passing over any leading equals signs; a line made of
        // nothing else is skipped.
        const qsizetype start = line.indexOf(QRegularExpression(QStringLiteral("[^=]")));
        if (start < 0)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='), start);
        if (equals < 0)
            continue;
        const QString name = tavrin::text::trimmedOf(line.mid(start, equals - start), u" \t");
        const QString rest = tavrin::text::trimmedOf(line.mid(equals + 1), u" \t");
        // A matching key with nothing after the equals sign does not end the search; a later line
        // can still supply the value.
        if (name != key || rest.isEmpty())
            continue;
        // Cuts off a trailing comment: from "shop" # main the part before the hash is kept, then
        // its spaces and quotes are trimmed to give shop. The cut ignores quoting, so a value is
        // also cut at a hash inside it.
        const QStringList pieces = rest.split(QLatin1Char('#'), Qt::SkipEmptyParts);
        const QString value = pieces.isEmpty() ? QString() : tavrin::text::trimmedOf(pieces.first(), u" \"'");
        // Unlike a missing value, an empty pair of quotes settles the matter and the key counts as
        // absent.
        if (value.isEmpty())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

std::optional<QString> jsoncName(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // Finds the first "name" entry with a non-empty string, anywhere in the text and without
    // regard to nesting. The pattern is compiled once and reused.
    static const QRegularExpression entry(QStringLiteral("\"name\"\\s*:\\s*\"([^\"]+)\""));
    const QRegularExpressionMatch match = entry.match(*text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

bool isShellSafe(const QString& text)
{
    // all_of is true for an empty range, so without this check an empty name would pass and leave
    // the command without its argument.
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        // isLetterOrNumber() accepts letters of every script, hence the separate ASCII limit.
        // "shop-1" passes; "a b", "a;b" and "é" do not.
        return c.unicode() < 128
            && (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-'));
    });
}

} // namespace tavrin::CloudTraceScanner
