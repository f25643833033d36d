#include "Tavrin/Ideas/MirevoPrompt.h"
#include "Tavrin/Ideas/MirevoReading.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class MirevoPromptTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersAreReadBetweenTheBraces_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("title");
        QTest::newRow("prose and a fence")
            << u"Here it is:\n```json\n{\"title\":\"Quiet Hours\"}\n```\nEnjoy."_qs << u"Quiet Hours"_qs;
        QTest::newRow("two objects") << u"{\"title\":\"A\"} {\"title\":\"B\"}"_qs << QString();
        QTest::newRow("no title") << u"{\"summary\":\"x\"}"_qs << QString();
        QTest::newRow("blank title") << u"{\"title\":\"   \"}"_qs << QString();
        QTest::newRow("no braces") << u"I cannot help with that."_qs << QString();
        // The closing brace before the opening one: no object, and no slice of negative length.
        QTest::newRow("closing before opening") << u"} then {"_qs << QString();
        QTest::newRow("only a closing brace") << u"done }"_qs << QString();
        QTest::newRow("an array") << u"[{\"title\":\"x\"}]"_qs << u"x"_qs;
    }
    void answersAreReadBetweenTheBraces()
    {
        QFETCH(QString, answer);
        QFETCH(QString, title);
        const std::optional<MirevoDraft> draft = MirevoReading::parse(answer);
        QCOMPARE(draft ? draft->title : QString(), title);
    }

    void privateSectionsStayHome_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("kept");
        QTest::newRow("to the next level-2 heading")
            << u"# Me\nopen\n##   Not Yet PUBLIC  \nsecret\n### deeper\nstill secret\n## Plans\nshown"_qs
            << u"# Me\nopen\n## Plans\nshown"_qs;
        QTest::newRow("two private in a row")
            << u"a\n## not yet public\nx\n## Noch nicht öffentlich\ny\n## Next\nz"_qs << u"a\n## Next\nz"_qs;
        QTest::newRow("level 3 is no private heading")
            << u"a\n### not yet public\nb"_qs << u"a\n### not yet public\nb"_qs;
        QTest::newRow("empty lines kept") << u"a\n\nb\n"_qs << u"a\n\nb\n"_qs;
    }
    void privateSectionsStayHome()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, kept);
        QCOMPARE(MirevoReading::withoutLocalSection(markdown), kept);
    }

    void existingAskIsRead()
    {
        const MirevoAsk ask = MirevoReading::existingAsk(
            u"# Idea\n- ask: Test it for a week\n- ask_button: I’ll test it\n\n**Gesuch:** PilotPartner (geschlossen): –\n"_qs);
        QCOMPARE(ask, (MirevoAsk{u"Pilot Partner"_qs, QString(), u"Test it for a week"_qs, u"I’ll test it"_qs}));
        QCOMPARE(MirevoReading::existingAsk(u"**Gesuch:** Tester: try the beta\n**Gesuch:** no colon"_qs).task,
                 u"try the beta"_qs);
    }

    void linkedIdComesFromTheFrontMatter_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("id");
        QTest::newRow("set") << u"---\ntitle: x\nmirevo_id:  idea-42 \n---\n"_qs << u"idea-42"_qs;
        QTest::newRow("placeholder") << u"---\nmirevo_id: <fill in>\n---\n"_qs << QString();
        QTest::newRow("after the front matter") << u"---\ntitle: x\n---\nmirevo_id: idea-42\n"_qs << QString();
        QTest::newRow("no front matter") << u"mirevo_id: idea-42\n"_qs << QString();
    }
    void linkedIdComesFromTheFrontMatter()
    {
        QFETCH(QString, file);
        QFETCH(QString, id);
        QCOMPARE(MirevoReading::linkedId(file).value_or(QString()), id);
    }

    void promptWrapsTheContextAsData()
    {
        const QString prompt = MirevoPrompt::prompt(u"ctx"_qs, MirevoDraft::Language::english);
        QVERIFY(prompt.contains(u"- Write every text in English,"_qs));
        QVERIFY(prompt.endsWith(u"Project context:\n<project_context>\nctx\n</project_context>"_qs));
        QVERIFY(MirevoPrompt::prompt({}, MirevoDraft::Language::german)
                    .endsWith(u"<project_context>\n\n</project_context>"_qs));
    }

    void contextIsMaskedBeforeItLeaves()
    {
        QTemporaryDir project;
        writeFile(project.filePath(u"MIREVO.md"_qs),
                  "Deploy with API_KEY=abc123\n"
                  "Mirror at https://fenno:hunter2@git.example.com/x.git\n"
                  "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n-----END OPENSSH PRIVATE KEY-----\n"
                  "## not yet public\nplans\n");
        const QString context = MirevoPrompt::context(project.path());
        QVERIFY2(context.startsWith(u"## The owner's own Mirevo text (keep its wording where it fits)\n"_qs),
                 qPrintable(context));
        QVERIFY(context.contains(u"API_KEY=***"_qs));
        for (const char* secret : {"abc123", "hunter2", "b3BlbnNzaC1rZXktdjEAAAAA", "plans"})
            QVERIFY2(!context.contains(QLatin1String(secret)), secret);
    }

    void contextIsEmptyForABareFolderAndCutAtTheLimit()
    {
        QTemporaryDir bare;
        QCOMPARE(MirevoPrompt::context(bare.path()), QString());
        QTemporaryDir long_;
        writeFile(long_.filePath(u"MIREVO.md"_qs), QByteArray(20000, 'w'));
        QCOMPARE(MirevoPrompt::context(long_.path()).size(), MirevoPrompt::contextLimit);
    }
};

TAVRIN_TEST(MirevoPromptTest)
#include "MirevoPromptTest.moc"
