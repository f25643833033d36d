/*
 * Lays out small project folders and compares what CloudTraceScanner finds in them as plain text,
 * one line for each trace. scanFiles reads the settings files that cloud tools leave in a project
 * and, when its second argument is true, the .env files too. Other tests call the rules behind it
 * directly: which provider a key belongs to, which addresses are local, how a TOML value is read
 * and which names may go into a shell command. In the table tests a function ending in _data
 * supplies the rows for the function it is named after.
 */
#include "Tavrin/Lifecycle/CloudTraceScanner.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

using TraceFiles = QList<QPair<QString, QByteArray>>;

QString traceFolder(const QTemporaryDir& dir, const TraceFiles& files)
{
    // The name matters: the Vercel row without a project name expects "shop", the name of this
    // folder.
    const QString root = dir.path() + QStringLiteral("/shop");
    // Made even when there are no files, so the "nothing" row scans a folder that exists but is
    // empty; missingFolder covers one that does not.
    QDir().mkpath(root);
    for (const auto& [name, content] : files)
        test::writeFile(root + QLatin1Char('/') + name, content);
    return root;
}

// The columns are provider, detail, ref, link and command. An absent value prints as nothing, so a
// line ending in "| " has no command, and absent and empty look the same. The action is not
// printed; envActions looks at it.
QStringList traceLines(const std::vector<CloudTrace>& traces)
{
    QStringList lines;
    for (const CloudTrace& trace : traces)
        lines << trace.provider + QStringLiteral(" | ") + trace.detail + QStringLiteral(" | ")
                + trace.ref.value_or(QString()) + QStringLiteral(" | ") + trace.link.value_or(QString())
                + QStringLiteral(" | ") + trace.command.value_or(QString());
    return lines;
}

// Another key with a string comes first, so taking the first string of the file would give "k" and
// not the project's id.
const QByteArray googlePlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>API_KEY</key><string>k</string>
<key>PROJECT_ID</key><string>shop-ios</string>
</dict></plist>)";

} // namespace

class CloudTraceScannerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scanFiles_data()
    {
        QTest::addColumn<TraceFiles>("files");
        QTest::addColumn<QStringList>("traces");
        QTest::newRow("nothing") << TraceFiles{} << QStringList{};
        // The ref also becomes part of the link, where a line break left at its end would break
        // the address.
        QTest::newRow("supabase ref is trimmed")
            << TraceFiles{{"supabase/.temp/project-ref", "abcd\n"}}
            << QStringList{
                   "Supabase | Project abcd | abcd | https://supabase.com/dashboard/project/abcd/settings/general | "};
        // Nothing is left after trimming, and that gives no trace at all, not one with an empty
        // ref.
        QTest::newRow("supabase ref of a line break only")
            << TraceFiles{{"supabase/.temp/project-ref", "\n"}} << QStringList{};
        // "shop-b" stands twice in .firebaserc and comes out once. The ids of all three files go
        // into one sorted list, so "shop-a" from the second file leads.
        QTest::newRow("firebase ids from every file, once each, ascending")
            << TraceFiles{{".firebaserc", R"({"projects":{"default":"shop-b","staging":"shop-b"}})"},
                          {"android/app/google-services.json", R"({"project_info":{"project_id":"shop-a"}})"},
                          {"ios/Runner/GoogleService-Info.plist", googlePlist}}
            << QStringList{"Firebase | Project shop-a | shop-a | "
                           "https://console.firebase.google.com/project/shop-a/settings/general | ",
                           "Firebase | Project shop-b | shop-b | "
                           "https://console.firebase.google.com/project/shop-b/settings/general | ",
                           "Firebase | Project shop-ios | shop-ios | "
                           "https://console.firebase.google.com/project/shop-ios/settings/general | "};
        // In TOML a name below [env.production] belongs to that table, so "late" is not the site's
        // own name and the search moves on to the next file.
        QTest::newRow("wrangler name after a table falls through to the json file")
            << TraceFiles{{"wrangler.toml", "[env.production]\nname = \"late\"\n"},
                          {"wrangler.json", R"({"name":"site"})"}}
            << QStringList{"Cloudflare | Worker/Pages “site” | site | "
                           "https://dash.cloudflare.com/?to=/:account/workers-and-pages | "};
        // The file opens with a comment, which plain JSON does not allow, and the name sits inside
        // "env". It still counts here, unlike a name inside a TOML table.
        QTest::newRow("wrangler jsonc takes the first name anywhere")
            << TraceFiles{{"wrangler.jsonc", "// site\n{\"env\": {\"name\": \"edge\"}}"}}
            << QStringList{"Cloudflare | Worker/Pages “edge” | edge | "
                           "https://dash.cloudflare.com/?to=/:account/workers-and-pages | "};
        // The id decides whether there is a trace; a project name alone is not enough.
        QTest::newRow("vercel without project id")
            << TraceFiles{{".vercel/project.json", R"({"projectName":"x"})"}} << QStringList{};
        QTest::newRow("vercel named after the folder")
            << TraceFiles{{".vercel/project.json", R"({"projectId":"prj_1"})"}}
            << QStringList{"Vercel | Project “shop” | shop | https://vercel.com/dashboard | "};
        QTest::newRow("netlify site") << TraceFiles{{".netlify/state.json", R"({"siteId":"1234"})"}}
                                      << QStringList{"Netlify | Site 1234 | 1234 | https://app.netlify.com/ | "};
        // The comment after the closing quote is not part of the name. The name passes as shell
        // safe, so a command is offered with it.
        QTest::newRow("fly app with a safe name and a comment")
            << TraceFiles{{"fly.toml", "app = \"shop-api\" # prod\n[build]\n"}}
            << QStringList{
                   "Fly.io | App “shop-api” | shop-api | https://fly.io/apps/shop-api | fly apps destroy shop-api"};
        // A shell would split this name into two arguments, so the command is left out while the
        // trace itself stays. Single quotes work like double ones.
        QTest::newRow("fly app with a space has no command")
            << TraceFiles{{"fly.toml", "app = 'my app'\n"}}
            << QStringList{"Fly.io | App “my app” | my app | https://fly.io/apps/my app | "};
        // The address of the project's page contains the owner, so without one only the front page
        // can be linked.
        QTest::newRow("expo without owner links the bare address")
            << TraceFiles{{"app.json", R"({"expo":{"slug":"app","extra":{"eas":{"projectId":"e1"}}}})"}}
            << QStringList{"Expo | EAS project “app” | app | https://expo.dev/ | "};
        QTest::newRow("expo with owner")
            << TraceFiles{{"app.json", R"({"expo":{"slug":"app","owner":"me","extra":{"eas":{"projectId":"e1"}}}})"}}
            << QStringList{"Expo | EAS project “app” | app | https://expo.dev/accounts/me/projects/app | "};
        // Three kinds of damage: JSON that breaks off, a number where text is expected, and a list
        // where an object is expected. Each file just yields nothing.
        QTest::newRow("malformed files count as absent")
            << TraceFiles{{".firebaserc", "{"}, {".netlify/state.json", R"({"siteId":5})"}, {"app.json", "[]"}}
            << QStringList{};
        // fly.toml is given first and still comes out second: the order is that of the providers,
        // not of the files.
        QTest::newRow("provider order")
            << TraceFiles{{"fly.toml", "app = \"a\"\n"}, {"supabase/.temp/project-ref", "r"}}
            << QStringList{"Supabase | Project r | r | https://supabase.com/dashboard/project/r/settings/general | ",
                           "Fly.io | App “a” | a | https://fly.io/apps/a | fly apps destroy a"};
    }
    void scanFiles()
    {
        QFETCH(TraceFiles, files);
        QFETCH(QStringList, traces);
        QTemporaryDir dir;
        // The second argument is left out, so this table covers the settings files alone.
        QCOMPARE(traceLines(CloudTraceScanner::scanFiles(traceFolder(dir, files))), traces);
    }

    // The .env files: key names only, examples skipped, local services left out.
    void envTraces_data()
    {
        QTest::addColumn<TraceFiles>("files");
        QTest::addColumn<QStringList>("traces");
        // Four lines give two traces: the commented one is skipped, "export" is dropped from the
        // name, and GITHUB_TOKEN has no value and so does not count. OpenAI comes before Stripe
        // although its key stands later in the file.
        QTest::newRow("keys by provider, values never shown")
            << TraceFiles{{".env",
                           "STRIPE_SECRET_KEY=sk_live_1\n# OPENAI_OLD=x\nexport "
                           "OPENAI_API_KEY=\"sk-2\"\nGITHUB_TOKEN=\n"}}
            << QStringList{"OpenAI | OPENAI_API_KEY |  | https://platform.openai.com/api-keys | ",
                           "Stripe | STRIPE_SECRET_KEY |  | https://dashboard.stripe.com/apikeys | "};
        // The keys of both files are sorted together, so Mistral from .env.local precedes Resend
        // from .env.
        QTest::newRow("examples skipped, .envrc not read, a key twice counts once")
            << TraceFiles{{".env", "RESEND_API_KEY=a\n"},
                          {".env.local", "RESEND_API_KEY=b\nMISTRAL_API_KEY=c\n"},
                          {".env.example", "STRIPE_SECRET_KEY=x\n"},
                          {".envrc", "AWS_KEY=x\n"}}
            << QStringList{"Mistral | MISTRAL_API_KEY |  | https://console.mistral.ai/api-keys | ",
                           "Resend | RESEND_API_KEY |  | https://resend.com/api-keys | "};
        // The local address in SUPABASE_URL rules out the whole provider, so SUPABASE_ANON_KEY
        // goes too, though its own value names no place. DATABASE_URL matches no provider by its
        // name.
        QTest::newRow("a provider on this machine is left out")
            << TraceFiles{{".env",
                           "SUPABASE_URL=http://127.0.0.1:54321\nSUPABASE_ANON_KEY=k\nDATABASE_URL=postgres://10.1.2.3/"
                           "db\n"}}
            << QStringList{};
        // The prefix NEXT_PUBLIC_ is passed over when the provider is looked up, but the key is
        // shown in full. Project and key stay two separate traces.
        QTest::newRow("keys of a provider with a file trace go with the project")
            << TraceFiles{{"supabase/.temp/project-ref", "abc"}, {".env", "NEXT_PUBLIC_SUPABASE_ANON_KEY=k\n"}}
            << QStringList{
                   "Supabase | Project abc | abc | https://supabase.com/dashboard/project/abc/settings/general | ",
                   "Supabase | NEXT_PUBLIC_SUPABASE_ANON_KEY |  | https://supabase.com/dashboard/projects | "};
    }
    void envTraces()
    {
        QFETCH(TraceFiles, files);
        QFETCH(QStringList, traces);
        QTemporaryDir dir;
        const QString root = traceFolder(dir, files);
        QCOMPARE(traceLines(CloudTraceScanner::scanFiles(root, true)), traces);
        // Values are never part of a trace.
        for (const CloudTrace& trace : CloudTraceScanner::scanFiles(root, true))
            QVERIFY(!trace.detail.contains(QStringLiteral("sk_live_1"))
                    && !trace.detail.contains(QStringLiteral("sk-2")));
    }

    void envActions()
    {
        QTemporaryDir dir;
        const QString root = traceFolder(
            dir, {{"supabase/.temp/project-ref", "abc"}, {".env", "SUPABASE_KEY=k\nCF_API_TOKEN=t\n"}});
        const std::vector<CloudTrace> traces = CloudTraceScanner::scanFiles(root, true);
        // One trace from a file and two from keys. Those from files come first, then the keys by
        // provider, which puts Cloudflare at 1 and Supabase at 2.
        QCOMPARE(traces.size(), size_t(3));
        QCOMPARE(traces[1].provider, QStringLiteral("Cloudflare"));
        // No file here points to a Cloudflare project, so this key has to be revoked by itself.
        // The Supabase key has its project at index 0 and goes away with it.
        QCOMPARE(traces[1].action, QStringLiteral("Revoke the keys — first check whether another project uses them"));
        QCOMPARE(traces[2].action, QStringLiteral("The keys go away with the project"));
        // A key has no ref, so its id is built from the detail, which keeps several keys of one
        // provider apart.
        QCOMPARE(traces[2].id(), QStringLiteral("Supabase·SUPABASE_KEY"));
        // The cost radar's scan reads no .env file.
        QCOMPARE(CloudTraceScanner::scanFiles(root).size(), size_t(1));
    }

    void providerFor_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("provider"); // empty: none
        // Written in small letters on purpose of the row: case does not matter in the lookup, and
        // the framework's prefix is skipped.
        QTest::newRow("framework prefix") << "next_public_supabase_anon_key"
                                          << "Supabase";
        QTest::newRow("second prefix") << "CF_API_TOKEN"
                                       << "Cloudflare";
        QTest::newRow("google") << "GOOGLE_MAPS_KEY"
                                << "Google";
        QTest::newRow("claude is anthropic") << "CLAUDE_KEY"
                                             << "Anthropic";
        QTest::newRow("none") << "DATABASE_URL"
                              << "";
    }
    void providerFor()
    {
        QFETCH(QString, key);
        QFETCH(QString, provider);
        // No provider is turned into an empty string to match the table.
        const auto found = CloudTraceScanner::providerFor(key);
        QCOMPARE(found ? found->provider : QString(), provider);
    }

    void isLocal_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("local");
        QTest::newRow("172.15") << "http://172.15.0.1" << false;
        QTest::newRow("172.16") << "http://172.16.0.1" << true;
        QTest::newRow("172.31") << "https://172.31.255.255/x" << true;
        QTest::newRow("172.32") << "http://172.32.0.1" << false;
        // This is a loopback address as well, but it does not count as local. The effect is that
        // its provider stays in the list, where a local one would be left out.
        QTest::newRow("127.0.0.2 is not named") << "http://127.0.0.2" << false;
        // The host is recognised only after a scheme, so even "localhost" does not count when it
        // stands bare.
        QTest::newRow("no scheme") << "localhost:5432" << false;
        // The user before the "@" must not be taken for the host.
        QTest::newRow("postgres on 192.168") << "postgresql://u@192.168.1.5/db" << true;
        QTest::newRow("mdns") << "http://db.local:8000" << true;
        QTest::newRow("docker host") << "http://host.docker.internal" << true;
        QTest::newRow("outside") << "https://abc.supabase.co" << false;
    }
    void isLocal()
    {
        QFETCH(QString, value);
        QFETCH(bool, local);
        QCOMPARE(CloudTraceScanner::isLocal(value), local);
    }

    void dialogLines()
    {
        // With no traces there is still one line, and it names what was looked for.
        QCOMPARE(CloudTraceScanner::dialogLines({}, 3),
                 QStringList{
                     "No cloud traces recognised (checked: Supabase, Firebase, Cloudflare, Vercel, Netlify, Fly, Expo, "
                     ".env, Docker)."});
        const CloudTrace fly{QStringLiteral("Fly.io"), QStringLiteral("App “a”"), QStringLiteral("a"), {}, {}, {}};
        // Three traces with a limit of two give four lines: the heading, two traces and the rest,
        // 3 − 2 = 1. The limit counts traces, not lines, and equal traces are not merged.
        QCOMPARE(CloudTraceScanner::dialogLines({fly, fly, fly}, 2),
                 (QStringList{"Outside the folder — Tavrin deletes nothing in the cloud itself:", "• Fly.io: App “a”",
                              "• Fly.io: App “a”", "• … and 1 more"}));
        // Within the limit there is the heading and the trace, with no line about more.
        QCOMPARE(CloudTraceScanner::dialogLines({fly}, 2).size(), 2);
    }

    // A folder that is not there is no error; it simply has no traces.
    void missingFolder() { QVERIFY(CloudTraceScanner::scanFiles(QStringLiteral("/nonexistent/shop")).empty()); }

    void tomlString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value"); // empty: none
        QTest::newRow("quoted with comment") << "name = \"shop-api\" # prod"
                                             << "shop-api";
        // The first "name" ends the search even though it is empty, so "later" is not taken.
        QTest::newRow("empty string stops") << "name = \"\"\nname = \"later\""
                                            << "";
        QTest::newRow("other key first") << "main = \"x\"\nname = 'n'"
                                         << "n";
        // Keys count only up to the first table header; the wrangler row with "late" rests on
        // this.
        QTest::newRow("after a table") << "[vars]\nname = \"n\""
                                       << "";
        QTest::newRow("key is exact") << "Name = \"n\""
                                      << "";
        // The line is split at its first equals sign only, and a value without quotes is taken as
        // it stands.
        QTest::newRow("equals inside the value") << "name = a=b"
                                                 << "a=b";
    }
    void tomlString()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        // No value and an empty value look alike here, so an expected "" does not say which of the
        // two came back.
        QCOMPARE(CloudTraceScanner::tomlString(text, QStringLiteral("name")).value_or(QString()), value);
    }

    // Decides whether a name may be put into a command such as "fly apps destroy shop-api", which
    // carries it without quotes.
    void shellSafe_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "my-app_1.2" << true;
        // An empty name would leave the command without its argument.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("space") << "my app" << false;
        QTest::newRow("semicolon") << "a;rm" << false;
        // Only ASCII letters pass, so a test for letters in general, which would accept "é", is
        // too wide here.
        QTest::newRow("non-ascii letter") << "café" << false;
    }
    void shellSafe()
    {
        QFETCH(QString, text);
        QFETCH(bool, safe);
        QCOMPARE(CloudTraceScanner::isShellSafe(text), safe);
    }
};

TAVRIN_TEST(CloudTraceScannerTest)
#include "CloudTraceScannerTest.moc"
