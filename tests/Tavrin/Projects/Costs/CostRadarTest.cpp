/*
 * Checks the calculations behind the cost radar: reducing hosts to domains, adding up items
 * against booked amounts, wording the result, and scanning folders for what they use. The sums and
 * texts are tested as plain functions from items and amounts to a result. The sharing test
 * replaces the folder reader by one that answers from a static table and counts its calls, so that
 * table must be filled before the scan and is cleared before each test. A last test lets the
 * default reader look at real files.
 */
#include "Tavrin/Projects/CostRadar.h"
#include "common/RegistrableDomain.h"
#include "tests/Tavrin/Projects/CostMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

using Kind = CostItem::Kind;

// The provider is the part of the key before the middle dot: "Supabase·abc" gives "Supabase". The
// whole key also serves as the detail text, and there is no link.
CostItem radarService(const QString& key, QStringList sharedWith = {})
{
    return {key, Kind::Service, key.section(QStringLiteral("·"), 0, 0), key, std::nullopt, std::move(sharedWith)};
}

// Builds the key in the same form as a scan does, so "shop.com" becomes "Domain·shop.com".
CostItem radarDomain(const QString& domain)
{
    return {QStringLiteral("Domain·") + domain, Kind::Domain, QStringLiteral("Domain"), domain, std::nullopt, {}};
}

// The ref is what the item's key is built from later: Supabase with the ref "shared" becomes
// "Supabase·shared". The link contains it too, so a test can tell whose link an item carries.
CloudTrace radarTrace(const QString& provider, const QString& ref)
{
    return {provider,
            QStringLiteral("Project ") + ref,
            ref,
            QStringLiteral("Delete"),
            QStringLiteral("https://console/") + ref,
            std::nullopt};
}

// Folders by path: the hosts they serve and the services they are bound to.
QHash<QString, CostRadar::FolderReading>& radarFolders()
{
    // Static inside the function, so it is created at first use and shared by the tests and the
    // reader below.
    static QHash<QString, CostRadar::FolderReading> folders;
    return folders;
}

// Number of reads per path, kept by the reader below so that a test can prove a folder was not
// read twice.
QHash<QString, int>& radarReads()
{
    static QHash<QString, int> reads;
    return reads;
}

// Takes nothing but a path, as the scan expects of its reader, which is why its answers and counts
// live in static tables.
CostRadar::FolderReading radarRead(const QString& path)
{
    // Indexing adds a missing path with 0, so the first read counts as 1.
    ++radarReads()[path];
    // A path without an entry gives an empty reading, like a folder that serves and uses nothing.
    return radarFolders().value(path);
}

// Each call creates a new id, so a test has to keep the candidate to compare ids afterwards.
CostCandidate radarCandidate(const QString& name)
{
    return {QUuid::createUuid(), name, QStringLiteral("/p/") + name, QStringLiteral("Stop")};
}

} // namespace

class CostRadarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each row of its table. Without it, folders
    // and read counts of an earlier test would leak into the next.
    void init()
    {
        radarFolders().clear();
        radarReads().clear();
    }

    void apex_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("domain");
        // "co.uk" is itself a suffix under which names are registered, so the domain keeps three
        // labels. Taking the last two would be wrong here.
        QTest::newRow("two-level suffix") << "shop.example.co.uk"
                                          << "example.co.uk";
        QTest::newRow("deep host") << "api.shop.example.com"
                                   << "example.com";
        QTest::newRow("registrable already") << "example.com"
                                             << "example.com";
        // A host without a dot has no suffix to cut off and comes back unchanged.
        QTest::newRow("single label") << "localhost"
                                      << "localhost";
        // A suffix with nothing in front of it has no registrable domain, so the input is returned
        // instead of an empty string.
        QTest::newRow("suffix alone") << "co.uk"
                                      << "co.uk";
        QTest::newRow("japanese suffix") << "a.b.co.jp"
                                         << "b.co.jp";
    }
    void apex()
    {
        QFETCH(QString, host);
        QFETCH(QString, domain);
        QCOMPARE(registrableDomain(host), domain);
    }

    // Each row gives items and booked amounts, then the expected sum in its three parts, its short
    // text and its hint.
    void sums_data()
    {
        QTest::addColumn<std::vector<CostItem>>("items");
        QTest::addColumn<CostRadar::Amounts>("book");
        QTest::addColumn<double>("known");
        QTest::addColumn<int>("unknown");
        QTest::addColumn<bool>("estimated");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("hint"); // empty: none
        const CostItem supabase = radarService(QStringLiteral("Supabase·abc"));
        // 20 booked plus 1 estimated for the unbooked domain. An estimate puts "≈" before the
        // short text and turns the hint into "at least".
        QTest::newRow("booked service and unbooked domain")
            << std::vector{supabase, radarDomain(QStringLiteral("shop.com"))}
            << CostRadar::Amounts{{QStringLiteral("Supabase·abc"), 20}} << 21.0 << 0 << true << "≈ €21"
            << "at least €21/month";
        // An unbooked service has no estimate and counts as unknown. With nothing known the text
        // is a bare "?", and the hint names the kind of cost instead of an amount.
        QTest::newRow("only unbooked services")
            << std::vector{supabase} << CostRadar::Amounts{} << 0.0 << 1 << false << "?"
            << "Cloud services";
        // A service shared with another project would go on costing money, so it is left out
        // altogether: its booked 9 is not added and it is not unknown either.
        QTest::newRow("all shared") << std::vector{radarService(QStringLiteral("Vercel·x"), {QStringLiteral("other")})}
                                    << CostRadar::Amounts{{QStringLiteral("Vercel·x"), 9}} << 0.0 << 0 << false << "€0"
                                    << "";
        // A booked 0 is an answer, so nothing is unknown and the text is "€0". There is still no
        // amount to name, so the hint falls back to the general wording.
        QTest::newRow("booked zero counts as known")
            << std::vector{supabase} << CostRadar::Amounts{{QStringLiteral("Supabase·abc"), 0}} << 0.0 << 0 << false
            << "€0"
            << "Cloud services";
        // Everything is booked and nothing estimated, so the hint gives the exact amount without
        // "at least".
        QTest::newRow("booked service only")
            << std::vector{supabase} << CostRadar::Amounts{{QStringLiteral("Supabase·abc"), 20}} << 20.0 << 0 << false
            << "€20"
            << "€20/month";
        // Known and unknown parts are shown side by side, and an amount with cents gets two
        // decimals.
        QTest::newRow("booked plus unknown")
            << std::vector{supabase, radarService(QStringLiteral("Fly.io·a"))}
            << CostRadar::Amounts{{QStringLiteral("Supabase·abc"), 12.5}} << 12.5 << 1 << false << "€12.50 + ?"
            << "at least €12.50/month";
        // The sum goes through the items and looks up their amounts, not the other way round. The
        // 30 booked for a service that is gone therefore has no effect.
        QTest::newRow("amounts of keys no item has are ignored")
            << std::vector{supabase} << CostRadar::Amounts{{QStringLiteral("Netlify·gone"), 30}} << 0.0 << 1 << false
            << "?"
            << "Cloud services";
        QTest::newRow("no items") << std::vector<CostItem>{} << CostRadar::Amounts{} << 0.0 << 0 << false << "€0"
                                  << "";
    }
    void sums()
    {
        QFETCH(std::vector<CostItem>, items);
        QFETCH(CostRadar::Amounts, book);
        QFETCH(double, known);
        QFETCH(int, unknown);
        QFETCH(bool, estimated);
        QFETCH(QString, shortText);
        QFETCH(QString, hint);
        const CostSum sum = CostRadar::sum(items, book);
        QCOMPARE(sum.known, known);
        QCOMPARE(sum.unknown, unknown);
        QCOMPARE(sum.estimated, estimated);
        QCOMPARE(CostRadar::shortText(sum), shortText);
        // No hint is turned into an empty string to fit the table's text column.
        QCOMPARE(CostRadar::hint(items, book).value_or(QString()), hint);
    }

    void euro()
    {
        // Whole amounts drop the decimals, while others show exactly two.
        QCOMPARE(CostRadar::euro(12), QStringLiteral("€12"));
        QCOMPARE(CostRadar::euro(12.5), QStringLiteral("€12.50"));
        QCOMPARE(CostRadar::euro(1234.5), QStringLiteral("€1,234.50"));
        // The values are the known amount, the number of unknowns and whether part of it is
        // estimated. Both marks can appear together.
        QCOMPARE(CostRadar::shortText({1, 1, true}), QStringLiteral("≈ €1 + ?"));
    }

    // The Costs list's badge.
    void monthlyBadge_data()
    {
        QTest::addColumn<std::optional<double>>("euros");
        QTest::addColumn<std::optional<SidebarHint>>("badge");
        QTest::newRow("whole euros") << std::optional(12.0) << std::optional(SidebarHint{u"€12"_qs, false});
        QTest::newRow("cents") << std::optional(1234.5) << std::optional(SidebarHint{u"€1,234.50"_qs, false});
        // A total of 0 and a missing total look the same in the sidebar: no badge.
        QTest::newRow("nothing") << std::optional(0.0) << std::optional<SidebarHint>();
        QTest::newRow("not read") << std::optional<double>() << std::optional<SidebarHint>();
    }

    void monthlyBadge()
    {
        QFETCH(std::optional<double>, euros);
        // Fetches the expected value from the "badge" column itself, so that column needs no fetch
        // of its own.
        QTEST(CostRadar::monthlyBadge(euros), "badge");
    }

    // Sharing: services are marked, domains served twice are dropped, each folder read once.
    void scanSharing()
    {
        const CostCandidate old = radarCandidate(QStringLiteral("old"));
        const CostCandidate gone = radarCandidate(QStringLiteral("gone"));
        const CostCandidate empty = radarCandidate(QStringLiteral("empty"));
        radarFolders()[old.path] = {
            {QStringLiteral("www.old.com"), QStringLiteral("api.old.com"), QStringLiteral("both.com")},
            {radarTrace(QStringLiteral("Supabase"), QStringLiteral("shared")),
             radarTrace(QStringLiteral("Fly.io"), QStringLiteral("own"))}};
        radarFolders()[gone.path] = {{QStringLiteral("both.com")}, {}};
        // Not a candidate, but still in use. Its binding is what makes the Supabase service of old
        // a shared one.
        radarFolders()[QStringLiteral("/p/live")] = {
            {}, {radarTrace(QStringLiteral("Supabase"), QStringLiteral("shared"))}};
        // The scan needs all folders, not just the candidates, to notice what is shared with
        // projects that go on.
        const QStringList all{old.path, gone.path, QStringLiteral("/p/live"), empty.path};
        const std::vector<CostProject> report = CostRadar::scan({old, gone, empty}, all, radarRead);

        QCOMPARE(report.size(), size_t(1)); // gone serves only a shared domain; empty holds nothing
        const CostProject& project = report.front();
        QCOMPARE(project.id, old.id);
        QCOMPARE(project.state, QStringLiteral("Stop"));
        QStringList keys;
        for (const CostItem& item : project.items)
            keys << item.id + QStringLiteral(" [") + item.sharedWith.join(QLatin1Char(',')) + QStringLiteral("]");
        // Services come first, in the order they were read, followed by domains. The sharing
        // project is named after the last part of its path, since "live" was passed in as a path
        // alone.
        QCOMPARE(keys, (QStringList{"Supabase·shared [live]", "Fly.io·own []", "Domain·old.com []"}));
        QCOMPARE(project.items.front().link, std::optional<QString>(QStringLiteral("https://console/shared")));
        // The candidates also appear in the list of all folders, yet their readings are used for
        // both purposes and not repeated.
        for (const QString& path : all)
            QCOMPARE(radarReads().value(path), 1);
        // The shared service is not counted.
        QCOMPARE(CostRadar::hint(project.items, {{QStringLiteral("Fly.io·own"), 5}}),
                 std::optional<QString>(QStringLiteral("at least €6/month")));
    }

    // The real folder reader: a CNAME and a Netlify site.
    void scanReadsFolders()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/site");
        test::writeFile(path + QStringLiteral("/CNAME"), "www.example.org\n");
        test::writeFile(path + QStringLiteral("/.netlify/state.json"), R"({"siteId":"99"})");
        // A payment key alone yields no item, as the expected list below shows.
        test::writeFile(path + QStringLiteral("/.env"), "STRIPE_SECRET_KEY=sk\n");
        const CostCandidate site{QUuid::createUuid(), QStringLiteral("site"), path, QStringLiteral("Park")};
        // No reader is passed, so the scan uses its default one and reads the files just written.
        const std::vector<CostProject> report = CostRadar::scan({site}, {path});
        QCOMPARE(report.size(), size_t(1));
        QStringList keys;
        for (const CostItem& item : report.front().items)
            keys << item.id;
        QCOMPARE(keys, (QStringList{"Netlify·99", "Domain·example.org"}));
    }
};

// Because the class is defined in a .cpp file, its meta-object code has to be included below,
// after the definition.
TAVRIN_TEST(CostRadarTest)
#include "CostRadarTest.moc"
