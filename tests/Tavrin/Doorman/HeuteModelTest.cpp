/*
 * Builds the model of the day from hand-made projects and inputs and checks what it shows, in
 * which order and how much of it. The helpers make goals, look-alikes and open questions, and
 * told() turns a finished model into seven labelled lines that a data row can state in names. The
 * second test asks a model built the same way for its panel summary, a count and a flag. Goal
 * dates and HeuteModel::build() share the clock test::rowsNow(), so both agree on what is overdue.
 */
#include "Tavrin/Doorman/HeuteModel.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::Row;
using Verdict = PortfolioDecision::Verdict;
using Confidence = SteeringEngine::Confidence;

// Test columns carry their values through Qt's meta-type system, so the inputs have to be known
// there for addColumn() and QFETCH.
Q_DECLARE_METATYPE(tavrin::HeuteModel::Inputs)

namespace {

TodayGoal goal(int n)
{
    // The number is padded to twelve digits, so goal 4 gets an id ending in 000000000004. The same
    // n gives the same id each time, which lets a finish goal made by goal(2) be recognised as the
    // second entry of goals(3). The date lies n days back, so a higher number is longer overdue.
    return {QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))),
            QStringLiteral("goal %1").arg(n), test::rowsNow().addDays(-n)};
}

std::vector<TodayGoal> goals(int count)
{
    // Runs from goal 1 to goal count, the most recent date first. A count of 5 yields goals one to
    // five days overdue.
    std::vector<TodayGoal> list;
    for (int n = 1; n <= count; ++n)
        list.push_back(goal(n));
    return list;
}

Doorman::Match twinOf(const SteeringItem& item)
{
    // The item takes the side of the new project, whose name told() prints. The older side gets a
    // fresh random id and belongs to no project in the table.
    return {
        item.id, item.name, item.path, QUuid::createUuid(), QStringLiteral("older"), 0.8, QStringLiteral("same name")};
}

SteeringItem question(const char* name)
{
    // An undecided project with open confidence is what the model counts as a question of the day.
    // A plain Row() is not one, as the blog5 rows below show.
    return Row(QString::fromUtf8(name), Verdict::Park, Confidence::Offen, QStringLiteral("idle"));
}

// The model told in names, so that a table row states it in one line each.
QStringList told(const HeuteModel& model, const std::vector<SteeringItem>& items, const HeuteModel::Inputs& inputs)
{
    // Looks through the projects first and then through the two picks, since a row may stand for a
    // pick that is not in the list. An id found nowhere becomes "?", which matches no expected
    // line and so makes the row fail visibly.
    const auto nameOf = [&](const QUuid& id) {
        for (const SteeringItem& item : items)
            if (item.id == id)
                return item.name;
        if (inputs.goPick && inputs.goPick->id == id)
            return inputs.goPick->name;
        if (inputs.finishPick && inputs.finishPick->first.id == id)
            return inputs.finishPick->first.name;
        return QStringLiteral("?");
    };
    QStringList today, overdue, twins, rows;
    for (const SteeringItem& item : model.today)
        today << item.name;
    for (const TodayGoal& g : model.overdue)
        overdue << g.text;
    for (const Doorman::Match& twin : model.twins)
        twins << twin.newName;
    for (const QUuid& id : model.rowIds())
        rows << nameOf(id);
    // The goal is read whenever a project to finish is set, so the model has to set or clear the
    // two together.
    const QString finish = model.finish ? model.finish->name + u" for " + model.finishGoal->text : QString();
    QStringList lines{u"today: " + today.join(u','),
                      u"overdue: " + overdue.join(u','),
                      u"finish: " + finish,
                      u"go: " + (model.go ? model.go->name : QString()),
                      u"twins: " + twins.join(u','),
                      u"rows: " + rows.join(u','),
                      u"first: " + (model.firstId() ? nameOf(*model.firstId()) : QString())};
    return lines;
}

} // namespace

class HeuteModelTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void build_data()
    {
        QTest::addColumn<std::vector<SteeringItem>>("items");
        QTest::addColumn<HeuteModel::Inputs>("inputs");
        QTest::addColumn<QStringList>("expected");
        using test::decision;

        // Labels stay even when nothing follows them, so an empty model still gives seven lines,
        // and the first id must be absent rather than invented.
        QTest::newRow("nothing at all") << std::vector<SteeringItem>{} << HeuteModel::Inputs{}
                                        << QStringList{u"today: "_qs, u"overdue: "_qs, u"finish: "_qs, u"go: "_qs,
                                                       u"twins: "_qs, u"rows: "_qs,    u"first: "_qs};

        const SteeringItem continued = Row(QStringLiteral("shop")).decided(decision(Verdict::Weiter));
        // Of five goals the first three are kept in the order given, not the three that are
        // longest overdue. Goals have no project row, so rows and first stay empty.
        HeuteModel::Inputs fiveOverdue{goals(5), std::nullopt, std::nullopt, {}};
        QTest::newRow("five overdue goals: the first three")
            << std::vector<SteeringItem>{continued} << fiveOverdue
            << QStringList{u"today: "_qs,  u"overdue: goal 1,goal 2,goal 3"_qs,
                           u"finish: "_qs, u"go: "_qs,
                           u"twins: "_qs,  u"rows: "_qs,
                           u"first: "_qs};

        // Goal 2 is already among the three overdue goals shown, so offering to finish a project
        // for it would list the same goal twice. The finish pick is dropped, and its project row
        // goes with it.
        HeuteModel::Inputs finishOverdue{goals(3), std::pair{continued, goal(2)}, std::nullopt, {}};
        QTest::newRow("finish goal shown overdue: no finish")
            << std::vector<SteeringItem>{continued} << finishOverdue
            << QStringList{u"today: "_qs,  u"overdue: goal 1,goal 2,goal 3"_qs,
                           u"finish: "_qs, u"go: "_qs,
                           u"twins: "_qs,  u"rows: "_qs,
                           u"first: "_qs};

        // Goal 4 is overdue too but falls behind the cut after three. What counts is whether the
        // goal is shown, not whether it is overdue, so shop stays as the project to finish and
        // becomes the first row.
        HeuteModel::Inputs finishFourth{goals(5), std::pair{continued, goal(4)}, std::nullopt, {}};
        QTest::newRow("finish goal overdue but not kept: finish stays")
            << std::vector<SteeringItem>{continued} << finishFourth
            << QStringList{u"today: "_qs,
                           u"overdue: goal 1,goal 2,goal 3"_qs,
                           u"finish: shop for goal 4"_qs,
                           u"go: "_qs,
                           u"twins: "_qs,
                           u"rows: shop"_qs,
                           u"first: shop"_qs};

        // Four look-alikes differ only in the state of the new project. A stop decision settles
        // the matter, so blog2 is left out.
        const SteeringItem newStopped = Row(QStringLiteral("blog2")).decided(decision(Verdict::Stopp));
        // The parking time has run out, so the earlier decision no longer holds and the look-alike
        // is shown again.
        const SteeringItem newDueParked =
            Row(QStringLiteral("blog3"), Verdict::Park, Confidence::Klar, QStringLiteral("park-expired")).dueParked();
        // Also parked and due, but frozen, and that keeps it out although blog3 with its expired
        // park comes back.
        const SteeringItem newFrozenParked = Row(QStringLiteral("blog4")).dueParked().frozen();
        const SteeringItem newUndecided = Row(QStringLiteral("blog5"));
        HeuteModel::Inputs twins{
            {},
            std::nullopt,
            std::nullopt,
            {twinOf(newStopped), twinOf(newDueParked), twinOf(newFrozenParked), twinOf(newUndecided)}};
        QTest::newRow("decided twins left out, an expired park listed again")
            << std::vector<SteeringItem>{newStopped, newDueParked, newFrozenParked, newUndecided} << twins
            << QStringList{u"today: "_qs,     u"overdue: "_qs,          u"finish: "_qs,
                           u"go: "_qs,        u"twins: blog3,blog5"_qs, u"rows: blog3,blog5"_qs,
                           u"first: blog3"_qs};

        const SteeringItem stale = Row(QStringLiteral("old"), Verdict::Stopp).stale(400);
        // The project to let go comes in as a pick from outside. With no questions it leads the
        // rows, ahead of the look-alike, and so becomes the first id.
        HeuteModel::Inputs goOnly{{}, std::nullopt, stale, {twinOf(newUndecided)}};
        QTest::newRow("no questions, a project to let go")
            << std::vector<SteeringItem>{stale, newUndecided} << goOnly
            << QStringList{u"today: "_qs,      u"overdue: "_qs,       u"finish: "_qs,  u"go: old"_qs,
                           u"twins: blog5"_qs, u"rows: old,blog5"_qs, u"first: old"_qs};

        // Fills every section at once to fix the order of the rows: questions, the project to
        // finish, the one to let go, then look-alikes. Goal 7 is not in the overdue list, so the
        // finish pick stays. The fourth question, q4, exceeds the day's three and is missing from
        // the rows as well.
        HeuteModel::Inputs everything{goals(1), std::pair{continued, goal(7)}, stale, {twinOf(newUndecided)}};
        QTest::newRow("four questions: three today, rows in display order")
            << std::vector<SteeringItem>{question("q1"), continued, question("q2"), question("q3"),
                                         question("q4"), stale,     newUndecided}
            << everything
            << QStringList{u"today: q1,q2,q3"_qs, u"overdue: goal 1"_qs, u"finish: shop for goal 7"_qs,
                           u"go: old"_qs,         u"twins: blog5"_qs,    u"rows: q1,q2,q3,shop,old,blog5"_qs,
                           u"first: q1"_qs};

        // Before any scan: the unscanned projects stand in for the questions of the day, behind
        // the real ones and no more than the day holds.
        const auto unscanned = [](const char* name) {
            return SteeringItem(Row(QString::fromUtf8(name), Verdict::Park, Confidence::Offen, u"unscanned"_qs));
        };
        QTest::newRow("nothing scanned yet: the unscanned ones")
            << std::vector<SteeringItem>{unscanned("u1"), continued, unscanned("u2")} << HeuteModel::Inputs{}
            << QStringList{u"today: u1,u2"_qs, u"overdue: "_qs,   u"finish: "_qs, u"go: "_qs,
                           u"twins: "_qs,      u"rows: u1,u2"_qs, u"first: u1"_qs};
        // The list alternates u1, q1, u2, q2, u3. Both questions move to the front in their own
        // order, which leaves one of three places, and u1 takes it as the first unscanned project.
        QTest::newRow("questions first, unscanned ones fill the rest")
            << std::vector<SteeringItem>{unscanned("u1"), question("q1"), unscanned("u2"), question("q2"),
                                         unscanned("u3")}
            << HeuteModel::Inputs{}
            << QStringList{u"today: q1,q2,u1"_qs, u"overdue: "_qs,      u"finish: "_qs, u"go: "_qs,
                           u"twins: "_qs,         u"rows: q1,q2,u1"_qs, u"first: q1"_qs};
    }

    void build()
    {
        QFETCH(std::vector<SteeringItem>, items);
        QFETCH(HeuteModel::Inputs, inputs);
        // QTEST reads the expected column itself, so it is not fetched above. told() gets the same
        // items and inputs as build(), because the model hands out row ids that have to be turned
        // back into names.
        QTEST(told(HeuteModel::build(items, inputs, test::rowsNow()), items, inputs), "expected");
    }

    // The panel's card counts the questions of the day and the overdue goals it shows, and says
    // "more" for a project to finish or let go and for a look-alike.
    void panelToday_data()
    {
        QTest::addColumn<std::vector<SteeringItem>>("items");
        QTest::addColumn<HeuteModel::Inputs>("inputs");
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<bool>("more");
        using test::decision;
        const SteeringItem continued = Row(QStringLiteral("shop")).decided(decision(Verdict::Weiter));
        const SteeringItem twin = Row(QStringLiteral("blog5"));
        const SteeringItem stale = Row(QStringLiteral("old"), Verdict::Stopp).stale(400);
        QTest::newRow("nothing") << std::vector<SteeringItem>{} << HeuteModel::Inputs{} << qsizetype(0) << false;
        // The count follows what is shown, so five overdue goals count as 3. Goals beyond the cut
        // do not set the flag either.
        QTest::newRow("five overdue goals, three shown")
            << std::vector<SteeringItem>{continued} << HeuteModel::Inputs{goals(5), std::nullopt, std::nullopt, {}}
            << qsizetype(3) << false;
        // Two questions and one goal add up to 3. The decided project shop between them adds
        // nothing.
        QTest::newRow("two questions and an overdue goal")
            << std::vector<SteeringItem>{question("q1"), continued, question("q2")}
            << HeuteModel::Inputs{goals(1), std::nullopt, std::nullopt, {}} << qsizetype(3) << false;
        QTest::newRow("a look-alike alone")
            << std::vector<SteeringItem>{twin} << HeuteModel::Inputs{{}, std::nullopt, std::nullopt, {twinOf(twin)}}
            << qsizetype(0) << true;
        QTest::newRow("a project to let go") << std::vector<SteeringItem>{stale}
                                             << HeuteModel::Inputs{{}, std::nullopt, stale, {}} << qsizetype(0) << true;
        // The goal is given only with the finish pick and not as overdue, so it adds nothing to
        // the count and shows up in the flag alone.
        QTest::newRow("a project to finish")
            << std::vector<SteeringItem>{continued}
            << HeuteModel::Inputs{{}, std::pair{continued, goal(7)}, std::nullopt, {}} << qsizetype(0) << true;
    }
    void panelToday()
    {
        QFETCH(std::vector<SteeringItem>, items);
        QFETCH(HeuteModel::Inputs, inputs);
        QFETCH(qsizetype, count);
        QFETCH(bool, more);
        const PanelToday today = HeuteModel::build(items, inputs, test::rowsNow()).panelToday();
        QCOMPARE(today.count, count);
        QCOMPARE(today.more, more);
    }
};

TAVRIN_TEST(HeuteModelTest)
#include "HeuteModelTest.moc"
