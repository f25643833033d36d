#include "Tavrin/Ideas/MirevoDraft.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace tavrin;

namespace {

MirevoDraft sendable()
{
    MirevoDraft draft;
    draft.title = u"Quiet Hours"_qs;
    draft.summary = u"A calendar that keeps the evening free."_qs;
    return draft;
}

} // namespace

class MirevoDraftTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodingIsLenient_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<int>("pitchFields");
        QTest::newRow("capitalised stage") << QByteArray("{\"stage\":\"Pilot\"}") << u"pilot"_qs << QStringList{} << 0;
        QTest::newRow("unknown stage") << QByteArray("{\"stage\":\"beta\"}") << u"prototype"_qs << QStringList{} << 0;
        QTest::newRow("stage a number") << QByteArray("{\"stage\":3}") << u"prototype"_qs << QStringList{} << 0;
        QTest::newRow("tags cleaned") << QByteArray("{\"tags\":[\" Focus \",\"\",\"CALM\"]}") << u"prototype"_qs
                                      << QStringList{u"focus"_qs, u"calm"_qs} << 0;
        QTest::newRow("one tag a number")
            << QByteArray("{\"tags\":[\"a\",1]}") << u"prototype"_qs << QStringList{} << 0;
        QTest::newRow("pitch with a number")
            << QByteArray("{\"pitch\":{\"hook\":\"x\",\"steps\":2}}") << u"prototype"_qs << QStringList{} << 0;
        QTest::newRow("pitch trimmed") << QByteArray("{\"pitch\":{\"hook\":\" x \",\"nope\":\"y\"}}") << u"prototype"_qs
                                       << QStringList{} << 1;
    }
    void decodingIsLenient()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, stage);
        QFETCH(QStringList, tags);
        QFETCH(int, pitchFields);
        const std::optional<MirevoDraft> draft = MirevoDraft::fromJson(QJsonDocument::fromJson(json).object());
        QVERIFY(draft);
        QCOMPARE(draft->stage, stage);
        QCOMPARE(draft->tags, tags);
        QCOMPARE(int(draft->pitch.asDictionary().size()), pitchFields);
    }

    void cleanTagsKeepsFiveShortOnes()
    {
        const QString fifty(50, u'a');
        const QStringList tags{u"A"_qs, fifty + u'b', fifty, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs, u"g"_qs};
        QCOMPARE(MirevoDraft::cleanTags(tags), (QStringList{u"a"_qs, fifty, u"c"_qs, u"d"_qs, u"e"_qs}));
    }

    void issuesCountWhatTheReaderSees_data()
    {
        QTest::addColumn<QString>("hook");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QStringList>("issues");
        QTest::newRow("fits") << QString(80, u'h') << QString() << QString() << QStringList{};
        QTest::newRow("one over") << QString(81, u'h') << QString() << QString()
                                  << QStringList{u"Pitch Hook is 1 character too long."_qs};
        QTest::newRow("two over") << QString(82, u'h') << QString() << QString()
                                  << QStringList{u"Pitch Hook is 2 characters too long."_qs};
        QTest::newRow("emoji count one each")
            << QString(80, u'h').replace(0, 1, u"👍🏽"_qs) << QString() << QString() << QStringList{};
        QTest::newRow("spaces only count nothing") << u"   "_qs << QString() << QString() << QStringList{};
        QTest::newRow("short request") << QString() << u"X"_qs << u"help"_qs
                                       << QStringList{u"Who You Are Looking For needs at least 2 characters."_qs,
                                                      u"What They Should Do needs at least 10 characters."_qs};
        QTest::newRow("blank request has no rows") << QString() << u"  "_qs << QString() << QStringList{};
    }
    void issuesCountWhatTheReaderSees()
    {
        QFETCH(QString, hook);
        QFETCH(QString, role);
        QFETCH(QString, task);
        QFETCH(QStringList, issues);
        MirevoDraft draft = sendable();
        draft.pitch.hook = hook;
        draft.request.role = role;
        draft.request.task = task;
        QCOMPARE(draft.issues(), issues);
    }

    void titleAndSummaryComeFirst()
    {
        MirevoDraft draft;
        draft.title = u"Quie"_qs;
        draft.pitch.askButton = QString(29, u'b');
        QCOMPARE(draft.issues(),
                 (QStringList{u"Title needs at least 5 characters."_qs, u"Summary needs at least 20 characters."_qs,
                              u"Pitch Ask Button is 1 character too long."_qs}));
    }

    void toolArguments_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("forUpdate");
        QTest::addColumn<bool>("removeEmpty");
        QTest::addColumn<QJsonValue>("url");
        QTest::addColumn<QJsonValue>("request");
        QTest::addColumn<QStringList>("shown");
        const QStringList base{u"problem"_qs, u"target_user"_qs, u"proposed_solution"_qs, u"value_proposition"_qs};
        const QJsonValue absent(QJsonValue::Undefined);
        QTest::newRow("create without link or request")
            << QString() << u"  "_qs << false << false << absent << absent << base;
        QTest::newRow("update removes an empty request")
            << QString() << u"  "_qs << true << true << QJsonValue(QString()) << QJsonValue(QJsonValue::Null) << base;
        QTest::newRow("update keeps an empty request")
            << QString() << QString() << true << false << QJsonValue(QString()) << absent << base;
        QTest::newRow("role in the service's spelling")
            << u"https://quiet.example"_qs << u" Pilot Partner "_qs << false << false
            << QJsonValue(u"https://quiet.example"_qs) << QJsonValue(QJsonObject{{u"role"_qs, u"PilotPartner"_qs}})
            << (base + QStringList{u"source_url"_qs, u"request"_qs});
    }
    void toolArguments()
    {
        QFETCH(QString, link);
        QFETCH(QString, role);
        QFETCH(bool, forUpdate);
        QFETCH(bool, removeEmpty);
        QFETCH(QJsonValue, url);
        QFETCH(QJsonValue, request);
        QFETCH(QStringList, shown);
        MirevoDraft draft = sendable();
        draft.stage = u"research"_qs;
        draft.request.role = role;
        const QJsonObject arguments = draft.toolArguments(link, false, forUpdate, true, removeEmpty);
        QCOMPARE(arguments.value(u"url"_qs), url);
        QCOMPARE(arguments.value(u"request"_qs), request);
        QCOMPARE(arguments.value(u"public"_qs).toVariant().toStringList(), shown);
        QCOMPARE(arguments.value(u"relationship"_qs).toString(), u"own_idea"_qs);
        QCOMPARE(arguments.value(u"title"_qs).toString(), draft.title);
    }

    void rolesReadBackInTheEditorsSpelling_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("shown");
        QTest::newRow("pilot") << u"PilotPartner"_qs << u"Pilot Partner"_qs;
        QTest::newRow("founder") << u"CoFounder"_qs << u"Co-Founder"_qs;
        QTest::newRow("unknown") << u"Gardener"_qs << u"Gardener"_qs;
    }
    void rolesReadBackInTheEditorsSpelling()
    {
        QFETCH(QString, server);
        QFETCH(QString, shown);
        QCOMPARE(MirevoRequest::shownRole(server), shown);
        QCOMPARE(MirevoRequest::serverRole(shown), server);
    }

    void pitchOfSpacesIsKeptButCountsNothing()
    {
        MirevoPitch pitch;
        pitch.hook = u"  "_qs;
        QCOMPARE(pitch.asDictionary().size(), size_t(1));
        MirevoDraft draft = sendable();
        draft.pitch = pitch;
        QVERIFY(draft.issues().isEmpty());
    }
};

TAVRIN_TEST(MirevoDraftTest)
#include "MirevoDraftTest.moc"
