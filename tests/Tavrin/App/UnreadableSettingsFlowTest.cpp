#include "common/Defaults.h"
#include "common/Locations.h"
#include "tests/support/AppLog.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// Settings that cannot be read on the real program: the window says so and where the copy is,
// the program does not take it for a first run, and nothing is written over the file, not even
// the window's frame when it quits.
class UnreadableSettingsFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void cleanup() { m_flow->reset(); }

    void unreadableSettingsAreNeitherAFirstRunNorWrittenOver()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs};
        RunningApp& app = m_flow->prepare(options);
        const QString settings = Defaults(locations::developmentBundleIdentifier()).filePath();
        QVERIFY2(QFileInfo::exists(settings), qPrintable(settings));
        const QByteArray broken = test::readFile(settings).replace("{", "{{");
        test::writeFile(settings, broken);
        QVERIFY2(app.start(), qPrintable(app.error()));

        const auto said = app.waitForNode(
            [](const UITopologyNode& node) {
                return node.role == u"text"_qs && node.label && node.label->contains(u"could not be read"_qs);
            },
            20000);
        QVERIFY2(said, "the window does not say that the settings could not be read");
        const QStringList copies =
            QDir(QFileInfo(settings).absolutePath()).entryList({QFileInfo(settings).fileName() + u".unreadable-*"_qs});
        QCOMPARE(copies.size(), 1);
        // The text names the copy; the bridge shows a label's first 200 characters, the log all.
        QVERIFY2(test::appLogText().contains(u"A copy of the file is kept at "_qs + QFileInfo(settings).absolutePath()
                                             + u'/' + copies.front()),
                 qPrintable(test::appLogText()));
        QCOMPARE(test::readFile(QFileInfo(settings).absolutePath() + u'/' + copies.front()), broken);
        QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"Start with Fresh Settings"_qs)));
        QVERIFY2(!test::appLogText().contains(u"First run"_qs), qPrintable(test::appLogText()));

        QVERIFY(app.stop());
        QCOMPARE(test::readFile(settings), broken);
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(UnreadableSettingsFlowTest)

#include "UnreadableSettingsFlowTest.moc"
