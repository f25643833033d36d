#include "Tavrin/Hygiene/SecurityStatus.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using Freigaben::Status;

Q_DECLARE_METATYPE(Freigaben::Status)

namespace {

// What one stand-in tool prints and how it exits.
struct Reply {
    QByteArray output;
    int exitCode = 0;
};

using Replies = QMap<QString, Reply>;

// A tool folder where every security tool is a script that gives its reply; a tool without one fails.
class FakeTools final {
public:
    explicit FakeTools(const Replies& replies)
    {
        for (const char* name : {"lsblk", "mokutil", "aa-enabled", "ufw", "nft"}) {
            const QString tool = QString::fromUtf8(name);
            const Reply reply = replies.value(tool, Reply{"", 1});
            const QString path = m_folder.filePath(tool);
            test::writeFile(path,
                            "#!/bin/sh\nprintf '%s' '" + reply.output + "'\nexit " + QByteArray::number(reply.exitCode)
                                + "\n");
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("TAVRIN_TOOL_PATH", m_folder.path().toUtf8());
    }
    ~FakeTools() { qunsetenv("TAVRIN_TOOL_PATH"); }
    Q_DISABLE_COPY_MOVE(FakeTools)

private:
    QTemporaryDir m_folder;
};

} // namespace

class SecurityStatusTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void status_data()
    {
        QTest::addColumn<Replies>("replies");
        QTest::addColumn<Status>("status");
        QTest::newRow("all on") << Replies{{QStringLiteral("lsblk"), {"disk\npart\ncrypt\nlvm\n"}},
                                           {QStringLiteral("mokutil"), {"SecureBoot enabled\n"}},
                                           {QStringLiteral("aa-enabled"), {"Yes\n"}},
                                           {QStringLiteral("ufw"), {"Status: active\n\nTo Action From\n"}}}
                                << Status{true, true, true, true};
        QTest::newRow("all off") << Replies{{QStringLiteral("lsblk"), {"disk\npart\npart\n"}},
                                            {QStringLiteral("mokutil"),
                                             {"SecureBoot disabled\nPlatform is in Setup Mode\n"}},
                                            {QStringLiteral("aa-enabled"), {"No - disabled at boot.\n"}},
                                            {QStringLiteral("ufw"), {"Status: inactive\n"}}}
                                 << Status{false, false, false, false};
        QTest::newRow("a failing tool says nothing, even with output")
            << Replies{{QStringLiteral("lsblk"), {"crypt\n", 32}}, {QStringLiteral("mokutil"), {"", 0}}} << Status{};
        QTest::newRow("nftables without ufw")
            << Replies{{QStringLiteral("nft"),
                        {"table inet filter {\n chain input {\n  type filter hook input priority 0;\n"}}}
            << Status{std::nullopt, std::nullopt, std::nullopt, true};
        QTest::newRow("nftables without an input chain")
            << Replies{{QStringLiteral("nft"), {"table ip nat {\n chain postrouting {\n"}}}
            << Status{std::nullopt, std::nullopt, std::nullopt, false};
    }
    void status()
    {
        QFETCH(Replies, replies);
        QFETCH(Status, status);
        const FakeTools tools(replies);
        QCOMPARE(Freigaben::status(), status);
    }
};

TAVRIN_TEST(SecurityStatusTest)
#include "SecurityStatusTest.moc"
