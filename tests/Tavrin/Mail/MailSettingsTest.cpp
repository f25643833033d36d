#include "Tavrin/Mail/MailSettings.h"
#include "common/Defaults.h"
#include "common/Json.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace tavrin;

namespace {

const QByteArray twoAccounts = R"({"enabled":true,"accounts":[{"konto":"ab12"},{"konto":"cd34","address":"a@b.c"}]})";

WibbeltConfig::Decoded decodedWithMail(const QByteArray& block)
{
    return WibbeltConfig::decode(json::parseValue(R"({"watchedFolders":[],"mail":)" + block + "}"));
}

QStringList asideCopies()
{
    const QFileInfo file(Defaults::standard().filePath());
    return QDir(file.absolutePath()).entryList({file.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files);
}

} // namespace

// The configuration's mail block as mail reads and writes it.
class MailSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A bad account costs only itself, and the configuration reports it under the block's path.
    void aBadAccountIsDroppedAloneAndReportedWithItsPath()
    {
        const WibbeltConfig::Decoded decoded = decodedWithMail(twoAccounts);
        const MailSettings settings = MailSettings::of(decoded.config);
        QVERIFY(settings.enabled);
        QCOMPARE(settings.accounts.size(), size_t(1));
        QCOMPARE(settings.accounts[0].address, QString("a@b.c"));
        QVERIFY(settings.accounts[0].actionsAllowed);
        QCOMPARE(decoded.dropped.size(), 1);
        QVERIFY2(decoded.dropped[0].startsWith("mail.accounts[0]: "), qPrintable(decoded.dropped[0]));
        // Written back by mail, the block holds what it could read, and nothing to report.
        WibbeltConfig rewritten = decoded.config;
        settings.writeTo(rewritten);
        QVERIFY(WibbeltConfig::decode(rewritten.toJson()).dropped.isEmpty());
    }

    void absentOrDamagedMembersKeepTheirDefaults_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("accounts");
        QTest::addColumn<QStringList>("aiOffDomains");
        QTest::newRow("empty") << QByteArray("{}") << false << 0 << QStringList();
        QTest::newRow("switch as text") << QByteArray(R"({"enabled":"yes"})") << false << 0 << QStringList();
        QTest::newRow("accounts not a list")
            << QByteArray(R"({"enabled":true,"accounts":{"konto":"ab12"}})") << true << 0 << QStringList();
        QTest::newRow("domains with a number")
            << QByteArray(R"({"accounts":[{"konto":"ab12","address":"a@b.c"}],"aiOffDomains":["x.example",3]})")
            << false << 1 << QStringList();
        QTest::newRow("domains") << QByteArray(R"({"aiOffDomains":["x.example"]})") << false << 0
                                 << QStringList{"x.example"};
    }
    void absentOrDamagedMembersKeepTheirDefaults()
    {
        QFETCH(QByteArray, block);
        QFETCH(bool, enabled);
        QFETCH(int, accounts);
        QFETCH(QStringList, aiOffDomains);
        const MailSettings settings = MailSettings::fromJson(json::parseValue(block));
        QCOMPARE(settings.enabled, enabled);
        QCOMPARE(int(settings.accounts.size()), accounts);
        QCOMPARE(settings.aiOffDomains, aiOffDomains);
    }

    // A key of a later build, in the block or in an account, survives mail's own change.
    void keysItDoesNotNameSurviveAChange()
    {
        WibbeltConfig config;
        config.mail = json::parseObject(
            R"({"enabled":false,"laterSwitch":{"since":3},"accounts":[{"konto":"ab12","address":"a@b.c","colour":"teal"}]})");
        MailSettings settings = MailSettings::of(config);
        settings.enabled = true;
        settings.accounts[0].aiAllowed = true;
        settings.writeTo(config);
        QCOMPARE(config.mail->value("laterSwitch"), json::parseValue(R"({"since":3})"));
        const QJsonObject account = config.mail->value("accounts").toArray().at(0).toObject();
        QCOMPARE(account.value("colour"), QJsonValue("teal"));
        QCOMPARE(account.value("aiAllowed"), QJsonValue(true));
        QCOMPARE(config.mail->value("enabled"), QJsonValue(true));
    }

    // Replacing a stored block whose bad account mail could not read keeps the old file aside.
    void writingABlockThatHeldABadAccountKeepsTheFileAside()
    {
        QVERIFY(Defaults::standard().setValue(QString::fromLatin1(WibbeltConfig::defaultsKey),
                                              json::parseValue(R"({"watchedFolders":[],"mail":)" + twoAccounts + "}")));
        WibbeltConfig config = WibbeltConfig::load();
        MailSettings settings = MailSettings::of(config);
        settings.enabled = false;
        settings.writeTo(config);
        QVERIFY(asideCopies().isEmpty());
        QVERIFY(config.save());
        QCOMPARE(asideCopies().size(), 1);
        QCOMPARE(MailSettings::of(WibbeltConfig::load()).accounts.size(), size_t(1));
    }

    // The block is written back as it was read, bad account and all: saving other settings loses
    // nothing of it, so no save of them copies the file aside, however often it comes.
    void savingOtherSettingsKeepsTheBlockWholeWithoutACopyAside()
    {
        const QByteArray stored = R"({"watchedFolders":[],"mail":)" + twoAccounts + "}";
        QVERIFY(
            Defaults::standard().setValue(QString::fromLatin1(WibbeltConfig::defaultsKey), json::parseValue(stored)));
        const qsizetype copiesBefore = asideCopies().size();
        for (const qint64 hours : {12, 6}) {
            WibbeltConfig config = WibbeltConfig::load();
            config.scanIntervalHours = hours;
            QVERIFY(config.save());
        }
        QCOMPARE(asideCopies().size(), copiesBefore);
        const WibbeltConfig::Decoded reread = WibbeltConfig::decode(
            Defaults::standard().value(QString::fromLatin1(WibbeltConfig::defaultsKey)));
        QCOMPARE(reread.config.scanIntervalHours, 6);
        QCOMPARE(reread.config.mail, std::optional(json::parseObject(twoAccounts)));
    }
};

TAVRIN_TEST(MailSettingsTest)
#include "MailSettingsTest.moc"
