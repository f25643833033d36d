/*
 * Installs the build tree once with cmake into a temporary prefix, then checks the result the way
 * a Linux desktop would look at it. The install runs in initTestCase, before the other tests, and
 * the prefix set there is the base of each path they check. The two free helpers read key files
 * and Exec lines, so the last test can follow the chain from search provider to desktop entry to
 * program.
 */
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// The keys of one group of a desktop entry or search provider file.
QHash<QString, QString> groupOf(const QString& path, const QString& group)
{
    QFile file(path);
    // A file that cannot be opened gives an empty hash, so it shows as a failed comparison in the
    // caller.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, QString> keys;
    bool inGroup = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Each header line switches inGroup on or off, so keys of other groups are skipped. Only
        // the first equals sign splits: "Exec=a=b" is stored as Exec with "a=b". A repeated key
        // keeps its last value.
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
        else if (const qsizetype equals = line.indexOf(QLatin1Char('=')); inGroup && equals > 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

// The program an Exec line starts, as the desktop reads it: the string's escapes first, then
// the first argument, quoted or not.
QString programOf(const QString& exec)
{
    QString text;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        // Two backslashes become one and a single one stays, since the quoted argument below has
        // escapes of its own.
        if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size() && exec[i + 1] == QLatin1Char('\\'))
            ++i;
        text += exec[i];
    }
    if (!text.startsWith(QLatin1Char('"')))
        return text.section(QLatin1Char(' '), 0, 0);
    QString program;
    // Starts behind the opening quote and ends at the next unescaped one, so spaces inside
    // survive: "/x/my prefix/bin/Tavrin" followed by arguments gives /x/my prefix/bin/Tavrin.
    for (qsizetype i = 1; i < text.size() && text[i] != QLatin1Char('"'); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size())
            ++i;
        program += text[i];
    }
    return program;
}

} // namespace

class InstallTest final : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // A prefix with a space in it, as a user's own may have: the entry must still name the program.
    QString m_prefix;

    QString installed(const QString& relative) const { return m_prefix + QLatin1Char('/') + relative; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_prefix = m_root.path() + QStringLiteral("/my prefix");
        const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
        QVERIFY(!cmake.isEmpty());
        QProcess install;
        // Merged so that readAll() below also puts cmake's error output into the failure message.
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(cmake, {QStringLiteral("--install"), test::buildDir(), QStringLiteral("--prefix"), m_prefix});
        QVERIFY(install.waitForFinished(120000));
        // The exit code only means something after a normal exit, so that is tested first.
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                 install.readAll().constData());
    }

    void theFilesStandWhereTheDesktopLooks_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("executable");
        QTest::newRow("the application") << "bin/Tavrin" << true;
        QTest::newRow("the MCP server") << "bin/brummholt-mcp" << true;
        QTest::newRow("GNOME Shell's search provider")
            << "share/gnome-shell/search-providers/org.tavrin.Tavrin.search-provider.ini" << false;
        QTest::newRow("KRunner's runner") << "share/krunner/dbusplugins/org.tavrin.Tavrin.krunner.desktop" << false;
    }
    void theFilesStandWhereTheDesktopLooks()
    {
        QFETCH(QString, relative);
        QFETCH(bool, executable);
        const QFileInfo file(installed(relative));
        QVERIFY2(file.isFile(), qPrintable(file.filePath()));
        // Compared in both directions: the two data files must not carry the executable bit.
        QCOMPARE(file.isExecutable(), executable);
        QVERIFY(file.size() > 0);
    }

    void theSearchProviderNamesTheInstalledEntry()
    {
        const QHash<QString, QString> provider = groupOf(
            installed(QStringLiteral("share/gnome-shell/search-providers/org.tavrin.Tavrin.search-provider.ini")),
            QStringLiteral("Shell Search Provider"));
        const QString desktopId = provider.value(QStringLiteral("DesktopId"));
        QCOMPARE(desktopId, QStringLiteral("org.tavrin.Tavrin.desktop"));
        const QHash<QString, QString> entry = groupOf(installed(QStringLiteral("share/applications/") + desktopId),
                                                      QStringLiteral("Desktop Entry"));
        QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Tavrin"));
        const QString program = programOf(entry.value(QStringLiteral("Exec")));
        // A plain string comparison, so Exec has to hold the full path with the space in the
        // prefix intact.
        QCOMPARE(program, installed(QStringLiteral("bin/Tavrin")));
        QVERIFY(QFileInfo(program).isExecutable());
    }
};

TAVRIN_TEST(InstallTest)
#include "InstallTest.moc"
