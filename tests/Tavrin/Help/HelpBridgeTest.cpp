/*
 * Checks how the help answers from outside its window: a search returned as an action result, the
 * keys written into a snapshot, and the main route's parameters applied to the start tab and
 * query. The tests get their hosts from host(), which takes the embedded register unless a test
 * passes a text that yields no features. Rows built in a _data slot reach the slot of the same
 * name through QFETCH.
 */
#include "Tavrin/Help/HelpBridge.h"
#include "Tavrin/Help/HelpContent.h"
#include "Tavrin/Help/PelorHost.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;

Q_DECLARE_METATYPE(tavrin::PelorHelpTab)

namespace {

// Counted up for each host, giving test.help.actions.1, then .2 and so on, so no two hosts here
// share a Defaults domain and marks made in one test don't show in another.
int actionDomains = 0;

std::unique_ptr<PelorHost> host(const QByteArray& registerText = HelpContent::registerText())
{
    return std::make_unique<PelorHost>(Defaults(u"test.help.actions."_qs + QString::number(++actionDomains)),
                                       registerText, HelpContent::releaseTexts());
}

} // namespace

class HelpBridgeTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void search_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::newRow("found") << u"still running"_qs << true << u"laeuft-noch"_qs;
        // Finding nothing still counts as success. Only a missing register makes the action fail,
        // as searchWithoutRegisterFails shows.
        QTest::newRow("empty question") << QString() << true << u"no match"_qs;
        QTest::newRow("nothing") << u"zzzz"_qs << true << u"no match"_qs;
    }
    void search()
    {
        QFETCH(QString, question);
        QFETCH(bool, success);
        QFETCH(QString, message);
        const ActionResult result = HelpBridge::search(*host(), question);
        QCOMPARE(result.success, success);
        // The message is a comma-separated list of ids. Only the part before the first comma is
        // compared, so later hits may change without breaking the row.
        QCOMPARE(result.message.section(u',', 0, 0), message);
    }

    void searchWithoutRegisterFails()
    {
        const ActionResult result = HelpBridge::search(*host(QByteArray("[]")), u"disk"_qs);
        QVERIFY(!result.success);
        QCOMPARE(result.message, u"register not readable"_qs);
    }

    void searchAnswersAtMostEight()
    {
        const ActionResult result = HelpBridge::search(*host(), u"security"_qs);
        QVERIFY(result.success);
        QVERIFY(result.message.split(u',').size() <= 8);
        QVERIFY(result.message.split(u',').contains(u"freigaben"_qs));
    }

    void keys()
    {
        test::StoreFixture fixture;
        auto help = host();
        QMap<QString, QString> snapshot;
        HelpBridge::writeKeys(snapshot, *help, fixture.store());
        QCOMPARE(snapshot.value(u"pelor.features"_qs), u"47"_qs);
        QCOMPARE(snapshot.value(u"pelor.discovered"_qs), u"0"_qs);
        QCOMPARE(snapshot.value(u"pelor.hint"_qs), u"-"_qs);
        help->progress().markDiscovered(u"hilfe"_qs);
        // An id the register doesn't hold is counted too, which is why the next reading expects 2
        // and not 1.
        help->progress().markDiscovered(u"not-a-feature"_qs);
        HelpBridge::writeKeys(snapshot, *help, fixture.store());
        QCOMPARE(snapshot.value(u"pelor.discovered"_qs), u"2"_qs);
        // The same map is written again, so the earlier 47 has to be overwritten with 0 and not
        // just left out.
        HelpBridge::writeKeys(snapshot, *host(QByteArray("{}")), fixture.store());
        QCOMPARE(snapshot.value(u"pelor.features"_qs), u"0"_qs);
    }

    void mainRoute_data()
    {
        QTest::addColumn<QMap<QString, QString>>("parameters");
        QTest::addColumn<PelorHelpTab>("tab");
        QTest::addColumn<QString>("query");
        using P = QMap<QString, QString>;
        QTest::newRow("chart in any case")
            << P{{u"pelor"_qs, u"SEEKARTE"_qs}, {u"q"_qs, u"disk"_qs}} << PelorHelpTab::seekarte << u"disk"_qs;
        QTest::newRow("logbook") << P{{u"pelor"_qs, u"logbuch"_qs}} << PelorHelpTab::logbuch << QString();
        // The parameter is matched against the raw value in any case, so SEEKARTE is found while
        // the label Chart falls back to kompass.
        QTest::newRow("label is no raw value") << P{{u"pelor"_qs, u"Chart"_qs}} << PelorHelpTab::kompass << QString();
        QTest::newRow("neither") << P{} << PelorHelpTab::kompass << QString();
    }
    void mainRoute()
    {
        using P = QMap<QString, QString>;
        // QFETCH is a macro and would split at the comma in QMap<QString, QString>, hence the
        // alias P.
        QFETCH(P, parameters);
        QFETCH(PelorHelpTab, tab);
        QFETCH(QString, query);
        auto help = host();
        // Both start values are set to something else first, so the rows expecting kompass and an
        // empty query prove that the route resets them.
        help->setStartTab(PelorHelpTab::logbuch);
        help->setStartQuery(u"before"_qs);
        HelpBridge::applyMainRoute(*help, parameters);
        QCOMPARE(help->startTab(), tab);
        QCOMPARE(help->startQuery(), query);
    }
};

TAVRIN_TEST(HelpBridgeTest)
#include "HelpBridgeTest.moc"
