#include "DavServer.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// The record server of the tests is the one they started, never another that holds its port.
class DavServerTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The port is taken by a server of a test beside this one: the second server does not start,
    // and so is not taken for the first one, which would answer in its place.
    void aServerThatCannotTakeItsPortSaysSo()
    {
        const test::DavServer first(QStringLiteral("someone"), QStringLiteral("secret"));
        QVERIFY2(first.error().isEmpty(), qPrintable(first.error()));
        const test::DavServer second({}, {}, quint16(first.root().port()));
        QVERIFY(!second.error().isEmpty());
    }
};

TAVRIN_TEST(DavServerTest)
#include "DavServerTest.moc"
