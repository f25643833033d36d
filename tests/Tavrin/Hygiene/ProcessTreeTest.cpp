/*
 * Pins down how a text process listing is parsed and how a walk up the parent links decides that a
 * process runs under an agent or editor. Parsing yields a map from pid to parent and command,
 * compared whole against an expected map. The ancestry rows are lists of pid and name, which
 * `chain` splits into the two maps that underSession takes, starting from pid 100. Further cases
 * cover where the walk ends and the optional fourth argument that supplies executable paths.
 */
#include "Tavrin/Hygiene/ProcessTree.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

using Ancestry = QList<QPair<qint64, QString>>;

// A chain from the tested process (pid 100, first entry) upwards: each entry's parent is the next.
struct Chain {
    // Keyed by the child's pid. Pid 1 gets no entry of its own, so a walk over these maps ends
    // there.
    QHash<qint64, qint64> parent;
    QHash<qint64, QString> comm;
};

// Takes the entries in order from the process upwards. For {100, node}, {101, claude} it makes the
// parents 100 -> 101 and 101 -> 1.
Chain chain(const Ancestry& ancestry)
{
    Chain made;
    for (qsizetype i = 0; i < ancestry.size(); ++i) {
        const qint64 pid = ancestry.at(i).first;
        made.parent.insert(pid, i + 1 < ancestry.size() ? ancestry.at(i + 1).first : 1);
        // An empty name leaves the pid out of `comm` but not out of `parent`, which gives an
        // ancestor that can be walked through but has no name.
        if (!ancestry.at(i).second.isEmpty())
            made.comm.insert(pid, ancestry.at(i).second);
    }
    return made;
}

// The tested process, `plain` plain shells above it, then `top` as the last ancestor.
Ancestry withAncestorAt(int depth, const QString& top)
{
    Ancestry ancestry{{100, QStringLiteral("/usr/bin/node")}};
    // Depth 1 adds no shell and makes pid 101 the top. Depth 12 puts shells at 101 to 111 and the
    // top at 112.
    for (int i = 1; i < depth; ++i)
        ancestry.append({100 + i, QStringLiteral("/bin/bash")});
    ancestry.append({100 + depth, top});
    return ancestry;
}

} // namespace

// Lets an ancestry list be a column of test data, stored by addColumn and fetched back by QFETCH.
Q_DECLARE_METATYPE(Ancestry)

class ProcessTreeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsePsTree()
    {
        // Blank lines, numbers with stray letters and a row without a command are dropped, and
        // tabs separate as well as blanks. Pid 812 comes twice and the later row wins, so three
        // entries remain.
        const Abraeumer::ProcessTree tree = Abraeumer::parsePsTree(
            QStringLiteral("    1     0 /sbin/init\n"
                           "\n"
                           "  812     1 /Applications/Visual Studio Code.app/Contents/MacOS/Electron  \n"
                           "  x13     1 /bin/bad-pid\n"
                           "  900    1x /bin/bad-ppid\n"
                           "  901   812\n"
                           "\t902\t812\tnode\n"
                           "  812     1 /usr/bin/replaced\n"));
        const Abraeumer::ProcessTree expected{{1, {0, QStringLiteral("/sbin/init")}},
                                              {812, {1, QStringLiteral("/usr/bin/replaced")}},
                                              {902, {812, QStringLiteral("node")}}};
        QCOMPARE(tree, expected);
        // A path with blanks keeps them; only the ends are trimmed.
        QCOMPARE(Abraeumer::parsePsTree(QStringLiteral(" 5 1 /Apps/My Editor.app/x \n")).value(5).comm,
                 QStringLiteral("/Apps/My Editor.app/x"));
    }

    void underSession_data()
    {
        QTest::addColumn<Ancestry>("ancestry");
        QTest::addColumn<bool>("under");
        QTest::newRow("parent named claude") << withAncestorAt(1, QStringLiteral("claude")) << true;
        QTest::newRow("grandparent in the editor bundle")
            << withAncestorAt(2, QStringLiteral("/Applications/Cursor.app/Contents/MacOS/Cursor")) << true;
        QTest::newRow("name compared lower-cased") << withAncestorAt(1, QStringLiteral("/usr/share/code/Code")) << true;
        QTest::newRow("path fragment is case-sensitive")
            << withAncestorAt(1, QStringLiteral("/opt/cursor.app/bin/helper")) << false;
        // This row and the next fix the reach of the walk: pid 112 still counts, pid 113 lies one
        // step too far.
        QTest::newRow("twelfth ancestor") << withAncestorAt(12, QStringLiteral("claude")) << true;
        QTest::newRow("thirteenth ancestor") << withAncestorAt(13, QStringLiteral("claude")) << false;
        QTest::newRow("plain terminal") << withAncestorAt(3, QStringLiteral("/usr/bin/gnome-terminal")) << false;
        QTest::newRow("own executable is not tested")
            << Ancestry{{100, QStringLiteral("/Applications/Zed.app/Contents/MacOS/zed")},
                        {101, QStringLiteral("/bin/zsh")}}
            << false;
        // Pid 101 has no entry in `comm`; the walk must go on to 102 instead of ending at the gap.
        QTest::newRow("ancestor without a name is passed over")
            << Ancestry{{100, QStringLiteral("node")}, {101, QString()}, {102, QStringLiteral("codex")}} << true;
    }
    void underSession()
    {
        QFETCH(Ancestry, ancestry);
        QFETCH(bool, under);
        const Chain made = chain(ancestry);
        QCOMPARE(Abraeumer::underSession(100, made.parent, made.comm), under);
    }

    void stopsAtTheFirstProcessAndMissingParents()
    {
        // Under pid 1 or without a parent entry nothing is an agent's.
        const QHash<qint64, QString> comm{{1, QStringLiteral("claude")}, {7, QStringLiteral("claude")}};
        // Pid 1 carries a matching name on purpose, so a walk that tested it would fail here.
        QVERIFY(!Abraeumer::underSession(100, {{100, 1}}, comm));
        QVERIFY(!Abraeumer::underSession(100, {}, comm));
        // Pid 7 has no parent entry, yet its own name is still tested before the walk ends.
        QVERIFY(Abraeumer::underSession(100, {{100, 7}}, comm));
    }

    void executablePathOfAnAncestor()
    {
        // The listing's short name says nothing; the program's path names the agent's install.
        const QHash<qint64, qint64> parent{{100, 101}, {101, 1}};
        const QHash<qint64, QString> comm{{100, QStringLiteral("node")}, {101, QStringLiteral("2.1.3")}};
        QVERIFY(!Abraeumer::underSession(100, parent, comm));
        // Same maps as above; the path given for pid 101 is what turns the answer.
        QVERIFY(Abraeumer::underSession(100, parent, comm,
                                        {{101, QStringLiteral("/home/u/.local/share/claude/versions/2.1.3")}}));
    }
};

TAVRIN_TEST(ProcessTreeTest)
#include "ProcessTreeTest.moc"
