/*
 * Checks the book of amounts, a map from project path to item key to amount: how older keys become
 * stable ones, how amounts are set and removed, and how the book turns into bytes and back. It all
 * works on values in memory; no file is read or written.
 */
#include "Tavrin/Projects/CostBook.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class CostBookTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A key is a service, a dot and a detail. Known lead words of the detail, such as "Site" or
    // "Projekt", are dropped together with the „ “ quotes around the name; any other key comes
    // back unchanged.
    void stableKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stable");
        QTest::newRow("domain") << "Domain·example.com"
                                << "Domain·example.com";
        // The German "Projekt" is a known lead word, the English "Project" is not, so the quotes
        // stay too.
        QTest::newRow("no known prefix") << "Vercel·Project “x”"
                                         << "Vercel·Project “x”";
        QTest::newRow("no dot") << "plain"
                                << "plain";
        QTest::newRow("site") << "Netlify·Site 1234"
                              << "Netlify·1234";
        QTest::newRow("eas project quoted") << "Expo·EAS-Projekt „app“"
                                            << "Expo·app";
        QTest::newRow("worker quoted") << "Cloudflare·Worker/Pages „site“"
                                       << "Cloudflare·site";
        QTest::newRow("project") << "Supabase·Projekt abc"
                                 << "Supabase·abc";
    }
    void stableKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, stable);
        QCOMPARE(CostBook::stableKey(key), stable);
    }

    void rekey()
    {
        CostBook book;
        // Two keys meet here: "Projekt abc" becomes "abc", which already has an amount. The one
        // under the stable key wins, so 7 stays and 5 is dropped, while the 3 just moves to
        // "Fly.io·x".
        book.amounts[QStringLiteral("/p/a")] = {{QStringLiteral("Supabase·Projekt abc"), 5},
                                                {QStringLiteral("Supabase·abc"), 7},
                                                {QStringLiteral("Fly.io·App x"), 3}};
        QVERIFY(book.rekeyOlderDetails());
        QCOMPARE(book.amounts.value(QStringLiteral("/p/a")),
                 (CostRadar::Amounts{{QStringLiteral("Supabase·abc"), 7}, {QStringLiteral("Fly.io·x"), 3}}));
        const CostBook stable = book;
        // The result tells whether anything changed. A second run finds only stable keys, returns
        // false and leaves the book as it was.
        QVERIFY(!book.rekeyOlderDetails());
        QCOMPARE(book, stable);
    }

    void setAndRemove()
    {
        CostBook book;
        book.set(4.5, QStringLiteral("/p/a"), QStringLiteral("Domain·a.com"));
        book.set(9, QStringLiteral("/p/a"), QStringLiteral("Fly.io·a"));
        QCOMPARE(book.amount(QStringLiteral("/p/a"), QStringLiteral("Fly.io·a")), std::optional(9.0));
        // nullopt removes the amount, whereas 0 would be an amount. When a project's last amount
        // goes, its path goes too, so no empty entry is left behind.
        book.set(std::nullopt, QStringLiteral("/p/a"), QStringLiteral("Fly.io·a"));
        QCOMPARE(book.amounts.value(QStringLiteral("/p/a")).size(), 1);
        book.set(std::nullopt, QStringLiteral("/p/a"), QStringLiteral("Domain·a.com"));
        QVERIFY(!book.amounts.contains(QStringLiteral("/p/a")));
    }

    // The file's bytes, as earlier versions wrote them.
    void writtenCompact()
    {
        // Compared byte for byte: no spaces, 20 without a decimal point, and paths and keys in the
        // order in which fileBytes writes them.
        const QByteArray stored = R"({"amounts":{"/p/a":{"Domain·a.com":1.5,"Fly.io·a":20},"/p/b":{"x":0.1}}})";
        QCOMPARE(CostBook::fromBytes(stored)->fileBytes(), stored);
    }

    void json_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("amounts") << QByteArray(R"({"amounts":{"/p/a":{"Domain·a.com":1.5,"Fly.io·a":20}}})") << true;
        QTest::newRow("empty amounts") << QByteArray(R"({"amounts":{}})") << true;
        QTest::newRow("no amounts key") << QByteArray(R"({"costs":{}})") << false;
        // One amount of the wrong type rejects the whole book; it is not skipped to keep the rest.
        QTest::newRow("amount is text") << QByteArray(R"({"amounts":{"/p/a":{"x":"1"}}})") << false;
        QTest::newRow("not json") << QByteArray("{amounts") << false;
    }
    void json()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decodes);
        const std::optional<CostBook> book = CostBook::fromBytes(bytes);
        QCOMPARE(book.has_value(), decodes);
        // Bytes that decode must survive another round of writing and reading; for the others
        // there is no book to write.
        if (book)
            QCOMPARE(CostBook::fromBytes(book->fileBytes()), book);
    }
};

TAVRIN_TEST(CostBookTest)
#include "CostBookTest.moc"
