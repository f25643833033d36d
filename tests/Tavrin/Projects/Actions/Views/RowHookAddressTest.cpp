#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QtTest>

using namespace tavrin;

// The running program's way to open a project's address (its GitHub page, its landing page),
// the store's desktop opener: only web and mail addresses reach the browser, through the one
// gate the program has; a file or script address starts nothing, whichever opener the desktop
// offers.
class RowHookAddressTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_previousPath = qgetenv("PATH");
        m_previousToolPath = qgetenv("TAVRIN_TOOL_PATH");
        const QString bin = test::homeDir() + u"/row-hook-bin"_qs;
        test::writeFile(bin + u"/xdg-open"_qs, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$HOME/row-hook-opened\"\n");
        QFile::setPermissions(bin + u"/xdg-open"_qs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Both the program's tool search and the desktop's own opener find only the fake.
        qputenv("PATH", (bin + u":/usr/bin:/bin"_qs).toUtf8());
        qputenv("TAVRIN_TOOL_PATH", (bin + u":/usr/bin:/bin"_qs).toUtf8());
    }

    void cleanupTestCase()
    {
        qputenv("PATH", m_previousPath);
        qputenv("TAVRIN_TOOL_PATH", m_previousToolPath);
    }

    void init() { QFile::remove(opened()); }

    void onlyWebAndMailAddressesOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << u"https://github.com/me/atlas"_qs << true;
        QTest::newRow("mail") << u"mailto:me@example.org"_qs << true;
        QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
        QTest::newRow("script") << u"javascript:alert(1)"_qs << false;
        QTest::newRow("ssh remote") << u"ssh://git@github.com/me/atlas.git"_qs << false;
    }
    void onlyWebAndMailAddressesOpen()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        test::StoreFixture stores;
        QCOMPARE(stores.store().desktop().openAddress(QUrl(address)), opens);
        if (opens) {
            QTRY_COMPARE(test::readFile(opened()), QUrl(address).toString(QUrl::FullyEncoded).toUtf8() + '\n');
        } else {
            // A web address opened after it reaches the same fake opener; once it is recorded,
            // a refused one that had started an opener would stand before it.
            const QUrl after(u"https://example.org/after"_qs);
            QVERIFY(stores.store().desktop().openAddress(after));
            QTRY_COMPARE(test::readFile(opened()), after.toString().toUtf8() + '\n');
        }
    }

private:
    static QString opened() { return test::homeDir() + u"/row-hook-opened"_qs; }

    QByteArray m_previousPath;
    QByteArray m_previousToolPath;
};

TAVRIN_TEST(RowHookAddressTest)

#include "RowHookAddressTest.moc"
