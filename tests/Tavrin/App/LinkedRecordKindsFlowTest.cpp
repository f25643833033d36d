#include "common/Defaults.h"
#include "common/Locations.h"
#include "tests/support/AppLog.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QtTest>

#include <set>
#include <tuple>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Every regular file in the home and the program's folders that holds `bytes`.
QStringList filesHolding(const QByteArray& bytes)
{
    std::set<QString> found;
    for (const QString& folder : {homeDir(), locations::supportDir(), locations::configDir()}) {
        QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString name = entries.next();
            if (QFileInfo(name).size() == bytes.size() && readFile(name) == bytes)
                found.insert(QFileInfo(name).canonicalFilePath());
        }
    }
    return QStringList(found.begin(), found.end());
}

QString settingsPath()
{
    return Defaults(locations::releaseBundleIdentifier() + u".rovivotest"_qs).filePath();
}

// Links `path` to a file of the dotfiles folder holding `held`; the file's path.
QString linkTo(const QString& path, const QString& name, const QByteArray& held)
{
    const QString target = homeDir() + u"/dotfiles/"_qs + name;
    writeFile(target, held);
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return QFile::link(target, path) ? target : QString();
}

QString refusal(const QString& path, const QString& target, const QString& noun)
{
    return path + u" is not written: it is a link to "_qs + target + u", which does not hold "_qs + noun;
}

} // namespace

// The PARA book, the settings and the decision ledger kept as links to other programs' files,
// on the real program: each write through the bridge leaves those files as they were, copies
// them nowhere and says why; a link to an empty file or to the program's own earlier file is
// written through.
class LinkedRecordKindsFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void cleanup()
    {
        m_flow->reset();
        QDir(homeDir() + u"/dotfiles"_qs).removeRecursively();
    }

    void linksAreWrittenOnlyOntoTheRecordTheyName_data()
    {
        QTest::addColumn<QString>("noun");
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<bool>("object");
        const std::vector<std::tuple<const char*, QByteArray, bool>> others{
            {"registry login",
             "{\n\t\"auths\": {\n\t\t\"registry.example.com\": {\n\t\t\t\"auth\": \"YWRhOnNlY3JldA==\"\n\t\t}\n\t}\n}",
             true},
            {"package.json", "{\n  \"name\": \"shop\",\n  \"version\": \"1.0.0\"\n}\n", true},
            {"editor settings", "{\n    \"editor.fontSize\": 14\n}", true},
            {"a list", R"([{"name": "left-pad", "version": "1.3.0"}])", false},
            {"private key",
             "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEA\n-----END OPENSSH PRIVATE KEY-----\n", false},
            {"text", "alias ll='ls -l'\n", false},
        };
        for (const char* noun : {"PARA areas", "decisions", "settings"})
            for (const auto& [tag, bytes, object] : others)
                QTest::addRow("%s: %s", noun, tag) << QString::fromLatin1(noun) << bytes << object;
    }
    void linksAreWrittenOnlyOntoTheRecordTheyName()
    {
        QFETCH(QString, noun);
        QFETCH(QByteArray, held);
        QFETCH(bool, object);
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.repositories = {u"atlas"_qs};
        RunningApp& app = m_flow->prepare(options);
        const QString path = noun == u"settings"_qs ? settingsPath()
            : noun == u"decisions"_qs               ? app.supportFile(u"decisions"_qs, u".json"_qs)
                                                    : app.supportFile(u"para"_qs, u".json"_qs);
        const QString target = linkTo(path, QFileInfo(path).fileName(), held);
        QVERIFY(!target.isEmpty());
        QVERIFY2(app.start(), qPrintable(app.error()));
        if (noun == u"PARA areas"_qs) {
            const ActionResult added = app.action(u"areaAdd"_qs, {{u"name"_qs, u"Clients"_qs}});
            QVERIFY2(!added.success, qPrintable(added.message));
            QVERIFY2(added.message.contains(refusal(path, target, noun)), qPrintable(added.message));
        } else if (noun == u"decisions"_qs) {
            const ActionResult parked = app.action(u"steeringDecide"_qs,
                                                   {{u"project"_qs, u"atlas"_qs}, {u"verdict"_qs, u"park"_qs}});
            QVERIFY2(parked.success, qPrintable(parked.message)); // the project's own record holds it
            QTRY_VERIFY2_WITH_TIMEOUT(appLogText().contains(refusal(path, target, noun)),
                                      qPrintable(appLogText().right(3000)), 20000);
        } else {
            if (!object) {
                // No object: the settings could not be read. Starting afresh writes nothing over it either.
                const auto fresh = app.waitForNode(
                    [](const UITopologyNode& node) { return node.label == u"Start with Fresh Settings"_qs; }, 20000);
                QVERIFY2(fresh, "the window does not ask about the settings that could not be read");
                QVERIFY(app.click(*fresh));
            }
            QCOMPARE(typeUserName(app, u"Ada"_qs), u"the name typed is not saved"_qs);
            QTRY_VERIFY2_WITH_TIMEOUT(appLogText().contains(refusal(path, target, noun)),
                                      qPrintable(appLogText().right(3000)), 20000);
        }
        QVERIFY(app.stop());
        QCOMPARE(QFileInfo(path).symLinkTarget(), target);
        QCOMPARE(readFile(target), held);
        QCOMPARE(filesHolding(held), QStringList{QFileInfo(target).canonicalFilePath()});
    }

    // An empty file and the program's own earlier one (its settings before they carried their
    // mark) are written through their links.
    void linksToAnEmptyOrAnEarlierFileAreWrittenThrough_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("empty") << true;
        QTest::newRow("its own") << false;
    }
    void linksToAnEmptyOrAnEarlierFileAreWrittenThrough()
    {
        QFETCH(bool, empty);
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.repositories = {u"atlas"_qs};
        {
            RunningApp& app = m_flow->prepare(options);
            const QString para = app.supportFile(u"para"_qs, u".json"_qs);
            const QString ledger = app.supportFile(u"decisions"_qs, u".json"_qs);
            const QString paraTarget = linkTo(para, u"para.json"_qs, empty ? "" : R"({"aliases":{},"areas":[]})");
            const QString ledgerTarget = linkTo(ledger, u"decisions.json"_qs, empty ? "" : R"({"entries":{}})");
            QVERIFY2(app.start(), qPrintable(app.error()));
            const ActionResult added = app.action(u"areaAdd"_qs, {{u"name"_qs, u"Clients"_qs}});
            QVERIFY2(added.success, qPrintable(added.message));
            const ActionResult parked = app.action(u"steeringDecide"_qs,
                                                   {{u"project"_qs, u"atlas"_qs}, {u"verdict"_qs, u"park"_qs}});
            QVERIFY2(parked.success, qPrintable(parked.message));
            const QByteArray atlas = QFile::encodeName(app.projectPath(u"atlas"_qs));
            QTRY_VERIFY2_WITH_TIMEOUT(readFile(ledgerTarget).contains(atlas), qPrintable(appLogText().right(3000)),
                                      20000);
            QVERIFY(app.stop());
            QVERIFY(readFile(paraTarget).contains("Clients"));
            for (const QString& path : {para, ledger})
                QVERIFY2(QFileInfo(path).isSymLink(), qPrintable(path));
        }
        m_flow->reset();
        RunningApp& app = m_flow->prepare(options);
        // The settings as the program wrote them before they carried their mark.
        const QJsonObject prepared = QJsonDocument::fromJson(readFile(settingsPath())).object();
        const QJsonObject settings{{u"wibbelt_config"_qs, prepared.value(u"wibbelt_config"_qs)}};
        QVERIFY(settings.value(u"wibbelt_config"_qs).isObject());
        const QString target = linkTo(settingsPath(), u"settings.json"_qs,
                                      empty ? QByteArray() : QJsonDocument(settings).toJson());
        QVERIFY2(app.start(), qPrintable(app.error()));
        QCOMPARE(typeUserName(app, u"Ada"_qs), QString());
        QVERIFY(app.stop());
        QVERIFY(readFile(target).contains("Ada"));
        QVERIFY(QFileInfo(settingsPath()).isSymLink());
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(LinkedRecordKindsFlowTest)

#include "LinkedRecordKindsFlowTest.moc"
