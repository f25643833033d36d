/*
 * Checks the wording and the small decisions behind the resonance groups, the trash sheet and the
 * delete warning, mostly with tables that pair an input with the expected text. The inputs are
 * built by hand, and paths such as /p/r are mere labels. The delete cases turn a
 * DeleteWarning::Input into a DeleteWarning; one of them passes the warning on to a DeleteRun, so
 * that what the text announces and what the plan removes are held against each other.
 */
#include "Tavrin/Lifecycle/CloudTraceScanner.h"
#include "Tavrin/Lifecycle/DeleteRun.h"
#include "Tavrin/Lifecycle/ResonanceTexts.h"
#include "Tavrin/Lifecycle/TrashSheetModel.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

// Needed so that these types can stand in test data columns and be fetched again for each row.
Q_DECLARE_METATYPE(tavrin::DeleteWarning::Input)
Q_DECLARE_METATYPE(tavrin::FolderCache)

using namespace tavrin;

namespace {

// Each call draws a new id, and ticks are stored by id, so a test has to take the id from the
// check it built. Verdict, origin and the other fields keep their defaults, as the sheet's
// grouping is tested through blocker, tick and address alone.
TrashCheck check(const QString& name, std::optional<QString> blocker, bool canTick,
                 std::optional<QString> url = std::nullopt)
{
    TrashItem item{QUuid::createUuid(), name, "/p/" + name};
    item.githubUrl = std::move(url);
    return {item, std::move(blocker), canTick};
}

// An empty count means that it could not be read, which the warning must word differently from a
// zero. me/tool is the fork itself, up/tool the original it came from.
DeleteWarning::Input ownFork(std::optional<qint64> ahead, std::optional<qint64> prs)
{
    return {"Tool", ForkLookup::own({"me/tool", "up/tool", ahead, prs}), true, true, QString("me/tool"), std::nullopt};
}

} // namespace

// The slots share no members and need no setup, so each can be run by itself and in any order.
class ViewTextsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resonanceTexts()
    {
        // The keys arrive in upper case, capitalised and in lower case, and all three are
        // recognised. An unknown key falls back to "Independent" and not to an empty label.
        QCOMPARE(ResonanceTexts::typLabel("MERGE"), QString("Merge Candidate"));
        QCOMPARE(ResonanceTexts::typLabel("Duplikat"), QString("Duplicate"));
        QCOMPARE(ResonanceTexts::typLabel("synergie"), QString("Synergy"));
        QCOMPARE(ResonanceTexts::typLabel("whatever"), QString("Independent"));
        // The percentage is cut off, not rounded: 0.876 becomes 87, where rounding would give 88.
        // A similarity of zero yields no text at all, so callers must expect an empty optional.
        QCOMPARE(ResonanceTexts::similarity(0.876f), std::optional<QString>("87% similar"));
        QCOMPARE(ResonanceTexts::similarity(0), std::nullopt);
        // Only 1 takes the singular; zero is worded like the larger numbers.
        QCOMPARE(ResonanceTexts::clusterCount(1), QString("1 cluster"));
        QCOMPARE(ResonanceTexts::clusterCount(0), QString("0 clusters"));
        QCOMPARE(ResonanceTexts::clusterCount(3), QString("3 clusters"));
        QCOMPARE(ResonanceTexts::noResonances(12), QString("Your 12 rated projects don’t overlap in any notable way."));
        // Without a name for the project that stays, a dash fills its place in the quotation
        // marks, so the sentence remains whole.
        QCOMPARE(ResonanceTexts::bulkRetireMessage(std::nullopt),
                 QString("Only “–” stays active. You can reactivate retired projects in the project list."));
    }

    // A member's facts in the group detail; a member without a record reads as never rated.
    void memberFacts_data()
    {
        QTest::addColumn<FolderCache>("row");
        QTest::addColumn<qint64>("gem");
        QTest::addColumn<QString>("tier");
        QTest::addColumn<std::optional<QString>>("second");
        QTest::addColumn<std::optional<QString>>("gap");
        QTest::addColumn<qint64>("stale");

        // The folder is known but has no record. It still gets a tier, while its score and idle
        // days read as zero and both text lines are absent.
        const FolderCache bare{QUuid::createUuid(), "bare", "/p/bare", std::nullopt, true};
        QTest::newRow("no record") << bare << qint64(0) << QString("Discovered") << std::optional<QString>()
                                   << std::optional<QString>() << qint64(0);

        // A score and a note but no report: the note serves as the second line, and without
        // dimensions there is no gap to name.
        WibbeltData rated;
        rated.scoring.overallGemScore = 72;
        rated.scoring.aiNote = "note";
        rated.git.staleDays = 45;
        QTest::newRow("rated, note only")
            << FolderCache{QUuid::createUuid(), "r", "/p/r", rated, true} << qint64(72) << QString("Rated")
            << std::optional<QString>("note") << std::optional<QString>() << qint64(45);

        // Each record from here on is a copy of an earlier one with a single part changed, so the
        // difference between two rows points to its cause. A change to rated therefore reaches all
        // of them.
        WibbeltData measured = rated;
        ReEntryReport report;
        report.vision = "vision";
        // With 70 for Code and 20 for Tests the lower one is reported, under its label and not its
        // key: "Gap: Tests 20/100". The copied note is still there as well, so this row also shows
        // that the report's vision goes before it.
        report.dimensions = std::vector<DimensionScore>{{"code", "Code", 70, {}}, {"tests", "Tests", 20, {}}};
        measured.report = report;
        QTest::newRow("weakest dimension")
            << FolderCache{QUuid::createUuid(), "m", "/p/m", measured, true} << qint64(72) << QString("Rated")
            << std::optional<QString>("vision") << std::optional<QString>("Gap: Tests 20/100") << qint64(45);

        WibbeltData deep = measured;
        // A single roadmap item, even one left at its defaults, is enough to lift the tier from
        // Rated to Deep.
        deep.report->roadmap = std::vector<RoadmapItem>{RoadmapItem{}};
        QTest::newRow("deep") << FolderCache{QUuid::createUuid(), "d", "/p/d", deep, true} << qint64(72)
                              << QString("Deep") << std::optional<QString>("vision")
                              << std::optional<QString>("Gap: Tests 20/100") << qint64(45);

        WibbeltData empty = measured;
        // The list exists but has no elements, so there is no weakest one to pick. The gap line
        // must then be absent, just as without a report.
        empty.report->dimensions = std::vector<DimensionScore>{};
        QTest::newRow("empty dimensions")
            << FolderCache{QUuid::createUuid(), "e", "/p/e", empty, true} << qint64(72) << QString("Rated")
            << std::optional<QString>("vision") << std::optional<QString>() << qint64(45);
    }

    // An absent score is folded into 0 before the comparison, so the "no record" row cannot tell a
    // missing score from a real zero.
    void memberFacts()
    {
        QFETCH(FolderCache, row);
        QFETCH(qint64, gem);
        QFETCH(QString, tier);
        QFETCH(std::optional<QString>, second);
        QFETCH(std::optional<QString>, gap);
        QFETCH(qint64, stale);
        QCOMPARE(row.gemScore().value_or(0), gem);
        QCOMPARE(ResonanceTexts::tierLabel(row.tier()), tier);
        QCOMPARE(ResonanceTexts::memberLine(row), second);
        QCOMPARE(ResonanceTexts::gapLine(row), gap);
        QCOMPARE(ResonanceTexts::staleDays(row), stale);
    }

    // The entry is matched as text and not as a number, which is why "03" is refused although it
    // would parse to 3. Only spaces and tabs around it are forgiven; a line break or a further
    // word makes it fail.
    void confirmation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("the digit") << "3" << 3 << true;
        QTest::newRow("spaces and tabs around") << " \t3 \t" << 3 << true;
        QTest::newRow("leading zero") << "03" << 3 << false;
        QTest::newRow("word") << "three" << 3 << false;
        QTest::newRow("further word") << "3 ok" << 3 << false;
        QTest::newRow("line break is not trimmed") << "3\n" << 3 << false;
        // The text matches the count and is still refused: with nothing chosen there is nothing to
        // confirm.
        QTest::newRow("nothing chosen") << "0" << 0 << false;
    }
    void confirmation()
    {
        QFETCH(QString, typed);
        QFETCH(int, count);
        QFETCH(bool, confirmed);
        QCOMPARE(TrashSheetModel::confirmed(typed, count), confirmed);
    }

    void sheetGroups()
    {
        // Three groups: "ready" has no blocker, "stash" and "pr" have one that a tick can
        // override, and "watch" has one that cannot be overridden.
        const std::vector<TrashCheck> checks{
            check("ready", std::nullopt, false, QString("https://github.com/me/ready")),
            check("stash", QString("1 stash"), true, QString("https://example.com/me/stash")),
            check("pr", QString("1 open pull request"), true, QString("git@github.com:me/pr.git")),
            check("watch", QString("it’s a watch folder"), false)};
        QSet<QUuid> ticked;
        // With no tick set, the unblocked project is already chosen, as it needs none.
        QCOMPARE(TrashSheetModel::chosen(checks, ticked).size(), std::size_t(1));
        const auto tickable = TrashSheetModel::tickable(checks);
        // The number counts all tickable projects, not those still open, so it stays at 2 after
        // the first tick. The label turns to "Untick" only once both are ticked.
        QCOMPARE(TrashSheetModel::tickAllLabel(tickable, ticked), QString("Tick All 2"));
        // The later one, "pr", is ticked first on purpose: the chosen list must follow the order
        // of the checks and not that of the ticks.
        ticked.insert(checks[2].item.id);
        QCOMPARE(TrashSheetModel::tickAllLabel(tickable, ticked), QString("Tick All 2"));
        ticked.insert(checks[1].item.id);
        QCOMPARE(TrashSheetModel::tickAllLabel(tickable, ticked), QString("Untick All 2"));
        const auto chosen = TrashSheetModel::chosen(checks, ticked);
        QCOMPARE(chosen.size(), std::size_t(3));
        QCOMPARE(chosen[1].name, QString("stash")); // tickable ones keep the order of the checks
        // Of the three chosen, "ready" and "pr" count, one with an https and one with an SSH
        // address. The repository on example.com does not.
        QCOMPARE(TrashSheetModel::onGitHub(chosen), 2);
        // An address on another host is shown like none at all, since only GitHub repositories
        // matter to this sheet.
        QCOMPARE(TrashSheetModel::detail(checks[1].item), QString("no remote"));
        // Only "watch" remains. Projects that could be ticked are not listed as staying, whether
        // ticked or not.
        QCOMPARE(TrashSheetModel::staying(checks).size(), std::size_t(1));
    }

    void deleteWarning_data()
    {
        QTest::addColumn<DeleteWarning::Input>("input");
        // Only the beginning of the warning is compared. The lines on traces outside the folder
        // follow it and have a test of their own.
        QTest::addColumn<QStringList>("firstLines");
        QTest::addColumn<QString>("button");
        // The repository the plan deletes on GitHub with the fork box ticked and unticked.
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("unticked");
        // Only a delete that loses something for good, whatever is ticked, asks "permanently".
        QTest::addColumn<QString>("question");
        const QString trash = "The folder goes to the Trash (recoverable).";
        const QString asked = "Delete “Tool”?";
        const QString fork = "Fork in your account: me/tool — with the box below ticked it gets deleted on GitHub for "
                             "good, not recoverable. The original up/tool stays untouched.";
        // Commits and pull requests are both at risk and both named in the text, but the button
        // has room for one and takes the commits.
        QTest::newRow("own fork, 3 ahead, 2 pull requests")
            << ownFork(3, 2)
            << QStringList{trash, fork,
                           "Careful: 3 commits on your fork’s main branch that up/tool does not have · 2 open pull "
                           "requests from this fork — this is lost with the fork."}
            << "Delete — Fork with 3 Own Commits" << QString("me/tool") << QString("") << QString(asked);
        // Two zeros that were really read: the "Careful" line disappears and the button falls back
        // to its general wording.
        QTest::newRow("own fork, nothing at risk") << ownFork(0, 0) << QStringList{trash, fork} << "Delete Permanently"
                                                   << QString("me/tool") << QString("") << QString(asked);
        // The number of commits is unknown, so the button names the one pull request instead. The
        // text still says that the commits could not be checked.
        QTest::newRow("own fork, unreadable commits, one pull request")
            << ownFork(std::nullopt, 1)
            << QStringList{trash, fork,
                           "Careful: could not check whether your fork has commits that up/tool lacks · 1 open pull "
                           "request from this fork — this is lost with the fork."}
            << "Delete — Fork with 1 Open PR" << QString("me/tool") << QString("") << QString(asked);
        // With neither count readable the button says "Unchecked". Unknown must not look like the
        // row with two zeros, where nothing is at risk.
        QTest::newRow("own fork, nothing readable")
            << ownFork(std::nullopt, std::nullopt)
            << QStringList{trash, fork,
                           "Careful: could not check whether your fork has "
                           "commits that up/tool lacks · could not check for "
                           "open pull requests — this is lost with the fork."}
            << "Delete — Fork Unchecked" << QString("me/tool") << QString("") << QString(asked);
        // The repository is named for information only: the plan deletes nothing on GitHub,
        // whatever the fork box says.
        QTest::newRow("someone else's fork")
            << DeleteWarning::Input{"Tool", ForkLookup::notOwn(), true, true, QString("other/tool"), std::nullopt}
            << QStringList{"The folder goes to the Trash. The GitHub repo stays — it is not yours (Fork).",
                           "GitHub: other/tool"}
            << "Delete Permanently" << QString("") << QString("") << QString(asked);
        // The box concerns forks alone, so the plan is the same with and without it. As the
        // repository is lost in either case, this is the one row whose question says
        // "permanently".
        QTest::newRow("own repository")
            << DeleteWarning::Input{"Tool", std::nullopt, false, false, QString("me/tool"), std::nullopt}
            << QStringList{"The folder goes to the Trash, then the GitHub repo gets deleted — this cannot be undone.",
                           "GitHub: me/tool"}
            << "Delete Permanently" << QString("me/tool") << QString("me/tool")
            << QString("Delete “Tool” permanently?");
        // Without the user's GitHub name the repository is nobody's to delete, and not said to be
        // someone else's either.
        DeleteWarning::Input unknown{"Tool", std::nullopt, false, false, QString("other/tool"), std::nullopt};
        unknown.ownerUnknown = true;
        QTest::newRow("whose repository is not known yet")
            << unknown
            << QStringList{"The folder goes to the Trash. The GitHub repo stays — whose it is is not known until "
                           "Tavrin knows your GitHub name (Settings › GitHub).",
                           "GitHub: other/tool"}
            << "Delete Permanently" << QString("") << QString("") << QString(asked);
        // No address at all: a line says so, and the plan has no repository to delete.
        QTest::newRow("own project without a GitHub repository")
            << DeleteWarning::Input{"Tool", std::nullopt, false, false, std::nullopt, std::nullopt}
            << QStringList{trash, "No GitHub remote — only the folder."} << "Delete Permanently" << QString("")
            << QString("") << QString(asked);
        // The slug looks like the user's own, yet a lookup without a result is not enough to
        // delete on. The outcome matches that of someone else's fork, but the text gives the open
        // question as the reason.
        QTest::newRow("offline check")
            << DeleteWarning::Input{"Tool", ForkLookup::unknown(), true, true, QString("me/tool"), std::nullopt}
            << QStringList{"The folder goes to the Trash. Whether the GitHub repo is your fork could not be checked "
                           "just now (offline?) — it stays.",
                           "GitHub: me/tool"}
            << "Delete Permanently" << QString("") << QString("") << QString(asked);
    }
    void deleteWarning()
    {
        QFETCH(DeleteWarning::Input, input);
        QFETCH(QStringList, firstLines);
        QFETCH(QString, button);
        QFETCH(QString, ticked);
        QFETCH(QString, unticked);
        QFETCH(QString, question);
        const DeleteWarning warning = DeleteWarning::of(input);
        QCOMPARE(warning.message, question);
        // Taking as many lines as the row expects leaves out the rest. If the warning had fewer
        // lines, the lists would differ in length and the comparison would fail.
        QCOMPARE(warning.lines.mid(0, firstLines.size()), firstLines);
        QCOMPARE(warning.lines.last(), QString("The name is on the clipboard — type it or paste it (⌘V)."));
        QCOMPARE(warning.deleteButton, button);
        // What the text says goes on GitHub is what the plan deletes, and nothing else.
        const std::optional<OwnFork> fork = input.lookup ? input.lookup->fork : std::nullopt;
        const DeleteRun run{QUuid::createUuid(), input.projectName, warning, fork, {}};
        // The first argument is the fork box. An absent slug is folded into an empty string, which
        // the columns use for "deletes nothing on GitHub".
        QCOMPARE(run.plan(true, false).remoteSlug.value_or(QString()), ticked);
        QCOMPARE(run.plan(false, false).remoteSlug.value_or(QString()), unticked);
        // The plan keeps knowing that this is the user's fork even with the box unticked, when it
        // deletes nothing on GitHub.
        QCOMPARE(run.plan(false, false).ownFork, fork.has_value());
    }

    // What the project holds outside its folder follows the project's own lines; Docker
    // containers and volumes are offered only where the delete may act on them.
    void deleteWarningTraces_data()
    {
        QTest::addColumn<DeleteWarning::Input>("input");
        // Compared from the end backwards, so each row lists everything from the first trace line
        // down to the clipboard line.
        QTest::addColumn<QStringList>("lines"); // from the traces' lines to the end
        QTest::addColumn<QStringList>("volumes");
        QTest::addColumn<bool>("clearUpFirst");
        const QString outside = "Outside the folder — Tavrin deletes nothing in the cloud itself:";
        const QString removed = "The Docker containers are removed too.";
        const QString clipboard = "The name is on the clipboard — type it or paste it (⌘V).";
        // A pure cloud trace without a Docker part, so it can add a line but never a volume to
        // remove.
        const CloudTrace fly{"Fly.io", "App “shop”", QString("shop"), "Delete the app and its volumes", {}, {}, {}};
        // The result is an optional and is dereferenced directly; with a container and two volumes
        // given, there is a trace to return.
        CloudTrace compose = *CloudTraceScanner::dockerTrace("com.docker.compose.project", "shop", {"shop-web-1"},
                                                             {"shop_db", "shop_media"});
        // Differs from compose in one flag only, so the row using it shows what that flag alone
        // changes.
        CloudTrace shared = compose;
        shared.docker->volumesRemovable = false;
        CloudTrace volumesOnly = *CloudTraceScanner::dockerTrace("com.docker.compose.project", "shop", {}, {"shop_db"});
        volumesOnly.docker.reset(); // no container of this folder: ownership not shown
        const QString composeLine = "• Docker: shop: 1 container, 2 volumes (shop_db, shop_media)";
        // Input for the user's own plain repository, with no fork lookup. It gives exactly two
        // lines before the traces, which the check on the total number of lines relies on.
        auto own = [](std::vector<CloudTrace> traces) {
            return DeleteWarning::Input{"Tool", std::nullopt, false, false, QString("me/tool"), std::nullopt, traces};
        };
        // Works on its own copy of the input, so a ready-made one such as ownFork(0, 0) can be
        // given traces in one expression.
        auto withTraces = [](DeleteWarning::Input input, std::vector<CloudTrace> traces) {
            input.traces = std::move(traces);
            return input;
        };

        // Instead of staying silent, the warning names what was checked, so that "nothing found"
        // is not read as "nothing exists". This is the only row where clearing up first is not
        // called for.
        QTest::newRow("nothing outside")
            << own({})
            << QStringList{"No cloud traces recognised (checked: Supabase, Firebase, Cloudflare, Vercel, Netlify, Fly, "
                           "Expo, .env, Docker).",
                           clipboard}
            << QStringList{} << false;
        QTest::newRow("a cloud app") << own({fly}) << QStringList{outside, "• Fly.io: App “shop”", clipboard}
                                     << QStringList{} << true;
        // The sentence about containers comes once, after all trace lines, and both volumes are
        // offered for removal.
        QTest::newRow("own Compose project")
            << own({fly, compose}) << QStringList{outside, "• Fly.io: App “shop”", composeLine, removed, clipboard}
            << QStringList{"shop_db", "shop_media"} << true;
        // The containers still go, but the volumes are only listed: offering them would put
        // another folder's data at risk.
        QTest::newRow("volumes another folder shares")
            << own({shared}) << QStringList{outside, composeLine, removed, clipboard} << QStringList{} << true;
        // Without its Docker part the trace keeps its line, yet neither containers nor volumes are
        // offered.
        QTest::newRow("volumes without a container of this folder")
            << own({volumesOnly}) << QStringList{outside, "• Docker: shop: 1 volume (shop_db)", clipboard}
            << QStringList{} << true;
        // The same trace as for the user's own project, but here it is shown for information only.
        // The hint to clear up first still stands.
        QTest::newRow("someone else's fork: nothing of Docker offered") << withTraces(
            DeleteWarning::Input{"Tool", ForkLookup::notOwn(), true, true, QString("other/tool"), std::nullopt},
            {compose}) << QStringList{outside, composeLine, clipboard} << QStringList{}
                                                                        << true;
        QTest::newRow("the user's own fork")
            << withTraces(ownFork(0, 0), {compose}) << QStringList{outside, composeLine, removed, clipboard}
            << QStringList{"shop_db", "shop_media"} << true;
        // At most four traces are written out, and the rest are counted: 6 - 4 gives "2 more".
        QTest::newRow("six traces: four shown") << own({fly, fly, fly, fly, fly, fly})
                                                << QStringList{outside,
                                                               "• Fly.io: App “shop”",
                                                               "• Fly.io: App “shop”",
                                                               "• Fly.io: App “shop”",
                                                               "• Fly.io: App “shop”",
                                                               "• … and 2 more",
                                                               clipboard}
                                                << QStringList{} << true;
        // The Docker trace falls behind the cut and has no line, but its containers and volumes
        // will be affected all the same. Both must therefore be worked out from the full list and
        // not from the four lines shown.
        QTest::newRow("a hidden sixth Docker trace still counts") << own({fly, fly, fly, fly, fly, compose})
                                                                  << QStringList{outside,
                                                                                 "• Fly.io: App “shop”",
                                                                                 "• Fly.io: App “shop”",
                                                                                 "• Fly.io: App “shop”",
                                                                                 "• Fly.io: App “shop”",
                                                                                 "• … and 2 more",
                                                                                 removed,
                                                                                 clipboard}
                                                                  << QStringList{"shop_db", "shop_media"} << true;
    }
    void deleteWarningTraces()
    {
        QFETCH(DeleteWarning::Input, input);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, volumes);
        QFETCH(bool, clearUpFirst);
        const DeleteWarning warning = DeleteWarning::of(input);
        // Takes the tail of the same length as expected. For six traces that is 7 of 9 lines,
        // starting at index 2.
        QCOMPARE(warning.lines.mid(warning.lines.size() - lines.size()), lines);
        // Every case has two lines of its own before these, and nothing stands between.
        QCOMPARE(warning.lines.size(), 2 + lines.size());
        // The volumes the sheet may offer, which can be fewer than the trace lines mention: shared
        // or unproven ones are named above but absent here.
        QCOMPARE(warning.volumes, volumes);
        QCOMPARE(warning.clearUpFirst, clearUpFirst);
    }
};

// Stands after the class, as does the moc include below it, since both need the complete
// definition.
TAVRIN_TEST(ViewTextsTest)
#include "ViewTextsTest.moc"
