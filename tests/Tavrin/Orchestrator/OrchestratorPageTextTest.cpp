/*
 * Checks the texts of the orchestrator page: the session count line, whether a question may be
 * asked, and the trimmed question that is then sent.
 */
#include "Tavrin/Orchestrator/OrchestratorPageText.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class OrchestratorPageTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whenHasNoSingular()
    {
        // The number is put before a fixed plural, so one session also reads "1 sessions".
        QCOMPARE(OrchestratorPageText::when(1), u"1 sessions on this computer"_qs);
        QCOMPARE(OrchestratorPageText::when(0), u"0 sessions on this computer"_qs);
    }

    void asking_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("asked");
        QTest::newRow("plain") << u"What needs me?"_qs << false << true << u"What needs me?"_qs;
        QTest::newRow("busy") << u"What needs me?"_qs << true << false << u"What needs me?"_qs;
        QTest::newRow("spaces and tabs only") << u" \t "_qs << false << false << QString();
        // The two functions differ here: canAsk() accepts line breaks, while asked() trims them to
        // nothing. A caller that relies on canAsk() alone can still end up with an empty question.
        QTest::newRow("line breaks enable but ask nothing") << u"\n\n"_qs << false << true << QString();
        QTest::newRow("trimmed on both ends") << u"\t which?\n"_qs << false << true << u"which?"_qs;
    }
    void asking()
    {
        QFETCH(QString, question);
        QFETCH(bool, busy);
        QFETCH(bool, enabled);
        QFETCH(QString, asked);
        QCOMPARE(OrchestratorPageText::canAsk(question, busy), enabled);
        QCOMPARE(OrchestratorPageText::asked(question), asked);
    }
};

TAVRIN_TEST(OrchestratorPageTextTest)
#include "OrchestratorPageTextTest.moc"
