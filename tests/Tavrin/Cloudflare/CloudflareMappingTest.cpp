// Which projects the account serves: Worker names from Wrangler files, zones from served hosts
// and Pages domains.

#include "Tavrin/Cloudflare/CloudflareMapping.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

using Files = QList<QPair<QString, QByteArray>>;

// Checks how CloudflareMapping finds Worker names in project folders and links projects to the
// zones and Workers of an account. Each test lays out real files in a temporary folder with
// layOut(), builds the account's side in memory with account() and compares the result as a whole.
// Hosts come from a project's CNAME file or from the domains of a Pages project that fits its
// folder, and are matched to zones by their apex. The temporary folder has to live until the
// mapping has run, since the files are read from disk.
QString layOut(const QTemporaryDir& dir, const QString& folder, const Files& files)
{
    const QString path = dir.path() + QLatin1Char('/') + folder;
    QDir().mkpath(path);
    for (const auto& [name, content] : files)
        test::writeFile(path + QLatin1Char('/') + name, content);
    return path;
}

// A zone's id differs from its name, so a map keyed by id instead of name would fail the
// comparisons. For "example.com" the id is "id-example.com".
Cloudflare::Snapshot account(const QStringList& zones, const QStringList& workers,
                             std::vector<Cloudflare::PagesProject> pages = {})
{
    Cloudflare::Snapshot snapshot;
    snapshot.at = QDateTime::currentDateTimeUtc();
    for (const QString& name : zones)
        snapshot.zones.push_back({.id = QStringLiteral("id-") + name, .name = name});
    for (const QString& name : workers)
        snapshot.workers.push_back({.name = name});
    snapshot.pages = std::move(pages);
    return snapshot;
}

} // namespace

// The alias is needed here: the comma in the written-out type would split the macro's argument in
// two.
Q_DECLARE_METATYPE(Files)

class CloudflareMappingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wranglerName_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QString>("name"); // empty: none
        QTest::newRow("toml with spaces and double quotes")
            << Files{{"wrangler.toml", "main = \"src/index.ts\"\nname = \"shop-api\"\n"}} << "shop-api";
        // A blank line, a tab and spaces come before the key, and the value has single quotes;
        // none of this may hide the name.
        QTest::newRow("indented toml without spaces") << Files{{"wrangler.toml", "\n\t  name='edge'\n"}} << "edge";
        // Sections are not tracked. "inner" belongs to [env.x] and is still taken, because it
        // stands before "outer".
        QTest::newRow("first name line wins, whatever its section")
            << Files{{"wrangler.toml", "[env.x]\nname = \"inner\"\n[top]\nname = \"outer\"\n"}} << "inner";
        // A file that is there but has no name does not end the search. Spaces around the JSON
        // colon do no harm.
        QTest::newRow("toml without a name falls back to json")
            << Files{{"wrangler.toml", "main = \"x\"\n"}, {"wrangler.json", "{ \"name\" : \"from-json\" }"}}
            << "from-json";
        // wrangler.json is asked before wrangler.jsonc, and the comment line ahead of the object
        // does not stop the reading.
        QTest::newRow("jsonc when json has no name")
            << Files{{"wrangler.json", "{}"}, {"wrangler.jsonc", "// c\n{\"name\":\"from-jsonc\"}"}} << "from-jsonc";
        // package.json has a name too, but it is not a Wrangler file and must not count.
        QTest::newRow("nothing") << Files{{"package.json", "{\"name\":\"npm\"}"}} << "";
    }
    void wranglerName()
    {
        QFETCH(Files, files);
        QFETCH(QString, name);
        const QTemporaryDir dir;
        QCOMPARE(CloudflareMapping::wranglerName(layOut(dir, QStringLiteral("p"), files)).value_or(QString()), name);
    }

    // The project folder and its direct subfolders are read. Of the five names laid out two
    // remain: "deeper" lies two levels down, "module" and "hidden" in folders that are skipped.
    void wranglerNamesLookOneLevelDownButNotIntoHiddenOrModules()
    {
        const QTemporaryDir dir;
        const QString project = layOut(dir, QStringLiteral("p"), {{"wrangler.toml", "name = \"top\"\n"}});
        layOut(dir, QStringLiteral("p/worker"), {{"wrangler.toml", "name = \"below\"\n"}});
        layOut(dir, QStringLiteral("p/worker/deeper"), {{"wrangler.toml", "name = \"deeper\"\n"}});
        layOut(dir, QStringLiteral("p/node_modules"), {{"wrangler.toml", "name = \"module\"\n"}});
        layOut(dir, QStringLiteral("p/.hidden"), {{"wrangler.toml", "name = \"hidden\"\n"}});
        QCOMPARE(CloudflareMapping::wranglerNames(project), (std::set<QString>{"below", "top"}));
    }

    void zonesByApexOfServedHosts_data()
    {
        QTest::addColumn<QString>("cname");
        QTest::addColumn<QStringList>("zones");
        QTest::addColumn<QString>("mapped"); // the zone the project lands on; empty: none
        QTest::newRow("two labels below the apex") << "a.b.example.com" << QStringList{"example.com"} << "example.com";
        // The host is first reduced to its apex, example.com, and only that is looked up. The
        // account's b.example.com is therefore not found, although the host lies beneath it.
        QTest::newRow("zone below the apex does not count") << "a.b.example.com" << QStringList{"b.example.com"} << "";
        // co.uk counts as one suffix, so the apex here has three labels. Taking the last two would
        // look for a zone named co.uk.
        QTest::newRow("country code second level")
            << "www.shop.example.co.uk" << QStringList{"example.co.uk"} << "example.co.uk";
        QTest::newRow("no zone of the account") << "www.elsewhere.org" << QStringList{"example.com"} << "";
    }
    void zonesByApexOfServedHosts()
    {
        QFETCH(QString, cname);
        QFETCH(QStringList, zones);
        QFETCH(QString, mapped);
        const QTemporaryDir dir;
        const QUuid id = QUuid::createUuid();
        // The CNAME file ends in a line feed, which must not become part of the host.
        const QString path = layOut(dir, QStringLiteral("site"), {{"CNAME", cname.toUtf8() + "\n"}});
        const CloudflareMap map = CloudflareMapping::map({{id, path}}, account(zones, {}));
        // Stays empty when no zone fits. Comparing whole maps also shows that no Worker entry
        // slipped in.
        CloudflareMap expected;
        if (!mapped.isEmpty())
            expected.zoneProjects[mapped] = {id};
        QCOMPARE(map, expected);
    }

    void laterProjectTakesTheWorkerAndPagesMatchByFolderKey()
    {
        const QTemporaryDir dir;
        const QUuid first = QUuid::createUuid();
        const QUuid second = QUuid::createUuid();
        // Both projects claim the Worker "api", one in TOML and one in JSON, so only their order
        // in the call can decide.
        const QString a = layOut(dir, QStringLiteral("a"), {{"wrangler.toml", "name = \"api\"\n"}});
        const QString b = layOut(dir, QStringLiteral("mysite"), {{"wrangler.json", "{\"name\": \"api\"}"}});
        // The Pages project "My-Site" has to find the folder "mysite", so the comparison ignores
        // case and the hyphen. Two of its domains share the apex example.com; the third belongs to
        // other.org.
        const Cloudflare::Snapshot snapshot = account(
            {"example.com", "other.org"}, {"api", "unused"},
            {{.name = QStringLiteral("My-Site"), .domains = {"www.example.com", "example.com", "x.other.org"}}});
        // The second project is passed twice and must still be listed only once for each zone.
        const CloudflareMap map = CloudflareMapping::map({{first, a}, {second, b}, {second, b}}, snapshot);
        // The later project replaces the earlier one. "unused" gets no entry, because no project
        // names it.
        QCOMPARE(map.workerProjects, (std::map<QString, QUuid>{{"api", second}}));
        QCOMPARE(map.zoneProjects,
                 (std::map<QString, std::vector<QUuid>>{{"example.com", {second}}, {"other.org", {second}}}));
    }

    // A folder that is not there yields no names and no hosts. That is no error, and the zone and
    // the Worker simply stay without a project.
    void missingFoldersMapNothing()
    {
        const CloudflareMap map = CloudflareMapping::map({{QUuid::createUuid(), QStringLiteral("/no/such/folder")}},
                                                         account({"example.com"}, {"api"}));
        QCOMPARE(map, CloudflareMap());
    }
};

TAVRIN_TEST(CloudflareMappingTest)
#include "CloudflareMappingTest.moc"
