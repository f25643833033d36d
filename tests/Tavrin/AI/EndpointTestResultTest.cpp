/*
 * Checks the one-line status that EndpointTestResult::line builds from the models an endpoint
 * offers and the model in use. Each row of the data table feeds both inputs to the slot, which
 * compares the complete sentence, so a change in wording, dash or quote marks must be made here as
 * well.
 */
#include "Tavrin/AI/EndpointTestResult.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class EndpointTestResultTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void line_data()
    {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("line");
        QTest::newRow("no models") << QStringList() << "qwen3:8b"
                                   << "Reached — the endpoint lists no models.";
        QTest::newRow("model there") << QStringList{"a", "qwen3:8b"} << "qwen3:8b"
                                     << "Reached — “qwen3:8b” is there.";
        QTest::newRow("model not offered") << QStringList{"a"} << "qwen3:8b"
                                           << "Reached, but “qwen3:8b” isn’t offered. Pick one.";
        // Names are compared exactly: the blank at the end makes "qwen3:8b " another name than the
        // offered one, and the message quotes it untrimmed.
        QTest::newRow("trailing blank is not found") << QStringList{"qwen3:8b"} << "qwen3:8b "
                                                     << "Reached, but “qwen3:8b ” isn’t offered. Pick one.";
        // An empty model means none is picked yet, so the line gives the count of offered models
        // instead of a name.
        QTest::newRow("no model, one offered") << QStringList{"a"} << ""
                                               << "Reached — 1 models. Pick one.";
        QTest::newRow("no model, three offered") << QStringList{"a", "b", "c"} << ""
                                                 << "Reached — 3 models. Pick one.";
    }
    void line()
    {
        QFETCH(QStringList, offered);
        QFETCH(QString, model);
        QFETCH(QString, line);
        QCOMPARE(EndpointTestResult::line(offered, model), line);
    }
};

TAVRIN_TEST(EndpointTestResultTest)

#include "EndpointTestResultTest.moc"
