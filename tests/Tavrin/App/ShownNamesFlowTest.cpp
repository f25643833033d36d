#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/InvisibleCharacters.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// On the real program, a project whose folder's name holds characters that show nothing is
// listed with each as its escape: "alpha" with a soft hyphen, a filler or tag characters is no
// second "alpha" in the list.
class ShownNamesFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::offscreen); }
    void cleanup() { m_flow->reset(); }

    // In halves, so that every row fits in the window's list.
    void invisibleCharactersShowInTheList_data()
    {
        QTest::addColumn<int>("half");
        QTest::newRow("first half") << 0;
        QTest::newRow("second half") << 1;
    }
    void invisibleCharactersShowInTheList()
    {
        QFETCH(int, half);
        const auto cases = test::invisible::namedCases();
        const qsizetype middle = (cases.size() + 1) / 2;
        RunningApp::Options options;
        QStringList shown;
        QString hidden;
        for (const auto& [what, characters] : half == 0 ? cases.mid(0, middle) : cases.mid(middle)) {
            options.repositories << u"alpha"_qs + characters;
            hidden += characters;
            shown << test::invisible::shownAs(u"alpha"_qs + characters);
        }
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QVERIFY2(app.waitForState(u"projects"_qs, test::valueIs(QString::number(options.repositories.size())), 30000),
                 qPrintable(app.lastState(u"projects"_qs)));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}}).success);
        for (const QString& name : shown)
            QVERIFY2(app.waitForNode([&](const UITopologyNode& node) {
                return node.role == u"item"_qs && node.label && node.label->startsWith(name);
            }),
                     qPrintable(name));
        for (const UITopologyNode& node : app.topology()) {
            const QString text = node.label.value_or(QString()) + node.metadata.value(u"text"_qs);
            QVERIFY2(test::invisible::rawIn(text, hidden).isEmpty(), qPrintable(node.label.value_or(QString())));
        }
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(ShownNamesFlowTest)
#include "ShownNamesFlowTest.moc"
