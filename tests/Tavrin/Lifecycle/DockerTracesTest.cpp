/*
 * Checks how Docker containers and volumes are tied to a project folder, reported as traces and
 * removed again, with a FakeDockerEngine standing in for Docker and recording the calls it gets.
 * Qt Test runs a slot once for each row that the function with the same name plus `_data` has
 * added. The first tests feed names and listing rows straight to the scanner's static functions;
 * the later ones fill the engine and let the scan or the removal ask it. Results are flattened to
 * one string, so that a whole expectation fits in a table cell and a missing result can be written
 * as "-". A test that needs an engine makes its own, and sets up objects and failures before it
 * calls the scanner.
 */
#include "Tavrin/Lifecycle/CloudTraceScanner.h"
#include "tests/support/FakeDockerEngine.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// Label keys by which a container or volume names its project. The scanner is given one of them
// together with the project name as the label's value.
const QString dockerCompose = QStringLiteral("com.docker.compose.project");
const QString dockerSupabase = QStringLiteral("com.supabase.cli.project");

// A project folder named `name` with the given files, under its own temporary parent.
QString dockerProject(const QTemporaryDir& dir, const QString& name, const QStringList& files)
{
    // The name may hold spaces and capitals, as in "My Shop", so the folder name and the Compose
    // project name made from it can differ.
    const QString root = dir.path() + QLatin1Char('/') + name;
    // Needed for an empty file list, where no written file would bring the folder into being.
    QDir().mkpath(root);
    // A config.toml gets the project id "shop-db", which differs from the folder name, so a test
    // can tell which of the two the scan used. Any other file gets a Compose file without
    // services.
    for (const QString& file : files)
        test::writeFile(root + QLatin1Char('/') + file,
                        file.endsWith(QLatin1String("config.toml")) ? QByteArray("project_id = \"shop-db\"\n")
                                                                    : QByteArray("services: {}\n"));
    return root;
}

QString dockerTraceLine(const CloudTrace& trace)
{
    // The owned part appears only when the trace holds Docker references. A line that ends after
    // the action therefore says that nothing is claimed for removal.
    QString line = trace.id() + QStringLiteral(" | ") + trace.detail + QStringLiteral(" | ") + trace.action;
    if (trace.docker)
        line += QStringLiteral(" | owned ") + trace.docker->containers.join(u',') + QStringLiteral(" / ")
            + trace.docker->volumes.join(u',')
            + (trace.docker->volumesRemovable ? QStringLiteral(" removable") : QString());
    return line;
}

} // namespace

class DockerTracesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void composeName_data()
    {
        // String literals streamed into a row are stored as QString, so these columns must be
        // declared as QString for QFETCH to find the matching type.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        // Capitals become small letters, while the spaces and the dot vanish without a
        // replacement.
        QTest::newRow("spaces and dots") << "My Shop.App 2"
                                         << "myshopapp2";
        QTest::newRow("kept marks") << "shop_api-v2"
                                    << "shop_api-v2";
        // Letters outside ASCII are dropped, not turned into their base letter: "Café" leaves
        // "caf", "Ünter" leaves "nter", together "cafnter".
        QTest::newRow("non-ASCII letters dropped") << "Café Ünter"
                                                   << "cafnter";
        // Only "a", "rm", "-", "rf" and "b" survive. The hyphen stays because it is one of the
        // kept marks.
        QTest::newRow("shell marks dropped") << "a$(rm -rf ~)'b"
                                             << "arm-rfb";
    }
    void composeName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QCOMPARE(CloudTraceScanner::composeName(folder), name);
    }

    void ownedDocker_data()
    {
        // Each entry of `rows` is a container name, a tab and the folder the container was started
        // from, in the form that the listing of `docker ps` is asked for.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("owned"); // "-": absent; else containers and "removable"/"shared"
        const QString here = QStringLiteral("/work/shop");
        // The second row ends in a slash and must still count as the same folder. With all
        // containers from here, the volumes may go as well.
        QTest::newRow("all rows here") << dockerCompose << QStringList{"web\t" + here, "db\t" + here + "/"}
                                       << "web,db removable";
        // The container from /other/shop is not claimed, and its presence turns the volumes to
        // shared: both folders use the same project name and so the same volumes.
        QTest::newRow("another folder of the same name")
            << dockerCompose << QStringList{"web\t" + here, "web2\t/other/shop"} << "web shared";
        // "db" has no tab and thus no folder. An unknown origin counts like a foreign one: the
        // container is left out and the volumes become shared.
        QTest::newRow("row without a working folder")
            << dockerCompose << QStringList{"web\t" + here, "db"} << "web shared";
        // A row from this folder but without a name cannot be claimed, and it also costs the
        // volumes their removable state.
        QTest::newRow("empty name") << dockerCompose << QStringList{"\t" + here, "web\t" + here} << "web shared";
        // Without a container from this folder there is no ownership at all, even though the call
        // also passes a volume.
        QTest::newRow("only other folders") << dockerCompose << QStringList{"web\t/other/shop"} << "-";
        QTest::newRow("no containers") << dockerCompose << QStringList{} << "-";
        // The row would match by folder, yet the label alone rules ownership out.
        QTest::newRow("Supabase label never owned") << dockerSupabase << QStringList{"web\t" + here} << "-";
    }
    void ownedDocker()
    {
        QFETCH(QString, label);
        QFETCH(QStringList, rows);
        QFETCH(QString, owned);
        // The volume list is the same for every row, so the last check can show that it is handed
        // on unchanged, whether the volumes are removable or shared.
        const auto refs = CloudTraceScanner::ownedDocker(label, QStringLiteral("shop"), rows, {QStringLiteral("v")},
                                                         QStringLiteral("/work/shop"));
        const QString got = refs ? refs->containers.join(u',')
                + (refs->volumesRemovable ? QStringLiteral(" removable") : QStringLiteral(" shared"))
                                 : QStringLiteral("-");
        QCOMPARE(got, owned);
        if (refs)
            QCOMPARE(refs->volumes, QStringList{QStringLiteral("v")});
    }

    void ownedThroughLinks()
    {
        // The container reports the real folder while the project is opened through a link.
        // Compared as plain text the two paths differ, so ownership is found only if links are
        // resolved first.
        QTemporaryDir dir;
        const QString real = dockerProject(dir, QStringLiteral("shop"), {});
        QFile::link(real, dir.filePath(QStringLiteral("link")));
        const auto refs = CloudTraceScanner::ownedDocker(dockerCompose, QStringLiteral("shop"),
                                                         {QStringLiteral("web\t") + real}, {},
                                                         dir.filePath(QStringLiteral("link")));
        QVERIFY(refs);
        QCOMPARE(refs->containers, QStringList{QStringLiteral("web")});
    }

    void dockerTrace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("containers");
        QTest::addColumn<QStringList>("volumes");
        QTest::addColumn<QString>("detail"); // "-": no trace
        QTest::addColumn<QString>("command"); // "-": none
        // The two halves are joined by `&&`, so the volumes are tried only after the containers
        // are gone; Docker refuses to remove a volume that a container still uses. Both halves
        // look the names up by label when the command runs, so it does not depend on the names
        // found by the scan.
        const QString both = QStringLiteral(
            "docker rm -f $(docker ps -aq --filter label=com.docker.compose.project=shop) && docker volume rm "
            "$(docker volume ls -q --filter label=com.docker.compose.project=shop)");
        // The count covers all five volumes, but only the first three are named before the
        // ellipsis.
        QTest::newRow("two containers, five volumes")
            << "shop" << QStringList{"a", "b"} << QStringList{"shop_db", "shop_cache", "shop_media", "d", "e"}
            << "shop: 2 containers, 5 volumes (shop_db, shop_cache, shop_media …)" << both;
        // Without containers the command consists of the volume half alone.
        QTest::newRow("one volume") << "shop" << QStringList{} << QStringList{"shop_db"} << "shop: 1 volume (shop_db)"
                                    << "docker volume rm $(docker volume ls -q --filter "
                                       "label=com.docker.compose.project=shop)";
        // Three is the edge: all the names fit, so no ellipsis follows.
        QTest::newRow("three volumes, no ellipsis") << "shop" << QStringList{"a"} << QStringList{"x", "y", "z"}
                                                    << "shop: 1 container, 3 volumes (x, y, z)" << both;
        // With both lists empty there is no trace. The test then returns early, so the command
        // cell of this row is never compared.
        QTest::newRow("nothing") << "shop" << QStringList{} << QStringList{} << "-"
                                 << "-";
        // A name with a quote and spaces does not go into a shell line, so the trace is still
        // reported but offers no command to copy.
        QTest::newRow("quote and space: no command")
            << "my shop'; rm -rf ~" << QStringList{"a"} << QStringList{} << "my shop'; rm -rf ~: 1 container"
            << "-";
    }
    void dockerTrace()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, containers);
        QFETCH(QStringList, volumes);
        QFETCH(QString, detail);
        QFETCH(QString, command);
        const auto trace = CloudTraceScanner::dockerTrace(dockerCompose, name, containers, volumes);
        // This comes before the early return, so a trace that is missing against expectation fails
        // here. Everything after the return reads through the optional and needs a trace.
        QCOMPARE(trace ? trace->detail : QStringLiteral("-"), detail);
        if (!trace)
            return;
        QCOMPARE(trace->provider, QStringLiteral("Docker"));
        QCOMPARE(trace->ref, name);
        QCOMPARE(trace->command.value_or(QStringLiteral("-")), command);
        // The references repeat label, name and both lists just as they were passed in, since a
        // later removal works from them.
        QCOMPARE(trace->docker, (DockerRefs{dockerCompose, name, containers, volumes, true}));
    }

    // What the engine runs decides the traces: only this folder's containers are claimed.
    void dockerTraces_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("traces");
        QTest::newRow("no Compose file: docker never asked") << QStringList{} << QStringList{};
        // The folder "My Shop" gives the project name "myshop". The engine also runs myshop-web-2
        // from elsewhere, so one container is counted and owned, the volumes lack the "removable"
        // mark, and the action explains why.
        QTest::newRow("compose.yaml with another folder of the same name")
            << QStringList{"compose.yaml"}
            << QStringList{"Docker·myshop | myshop: 1 container, 2 volumes (myshop_db, myshop_media) | Another folder "
                           "named “myshop” uses the same volumes — they stay until you check yourself | owned "
                           "myshop-web-1 / myshop_db,myshop_media"};
        // The Compose trace comes first. The Supabase trace takes its name from project_id in
        // config.toml, not from the folder, and has no owned part because that label never gives
        // ownership.
        QTest::newRow("Compose and Supabase")
            << QStringList{"docker-compose.yml", "supabase/config.toml"}
            << QStringList{"Docker·myshop | myshop: 1 container, 2 volumes (myshop_db, myshop_media) | Another folder "
                           "named “myshop” uses the same volumes — they stay until you check yourself | owned "
                           "myshop-web-1 / myshop_db,myshop_media",
                           "Docker·shop-db | shop-db: 1 container, 1 volume (supabase_db_shop-db) | Local, but without "
                           "a Trash — volumes hold data"};
    }
    void dockerTraces()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, traces);
        QTemporaryDir dir;
        QTemporaryDir other;
        // The scan has to derive "myshop" from this folder name to find the containers below.
        const QString root = dockerProject(dir, QStringLiteral("My Shop"), files);
        test::FakeDockerEngine engine;
        engine.addComposeContainer(QStringLiteral("myshop-web-1"), QStringLiteral("myshop"), root);
        // Same project name and same folder name under another parent: only the full path tells
        // this container from the first.
        engine.addComposeContainer(QStringLiteral("myshop-web-2"), QStringLiteral("myshop"),
                                   other.path() + QStringLiteral("/My Shop"));
        // Belongs to an unrelated project, so it must not appear in the result of any row.
        engine.addComposeContainer(QStringLiteral("blog-web-1"), QStringLiteral("blog"), QStringLiteral("/blog"));
        engine.addVolume(QStringLiteral("myshop_db"), dockerCompose, QStringLiteral("myshop"));
        engine.addVolume(QStringLiteral("myshop_media"), dockerCompose, QStringLiteral("myshop"));
        // Set up for every row, but reported only where supabase/config.toml exists: the files in
        // the folder decide which labels are asked for.
        engine.addContainer(QStringLiteral("supabase_db_shop-db"), {{dockerSupabase, QStringLiteral("shop-db")}});
        engine.addVolume(QStringLiteral("supabase_db_shop-db"), dockerSupabase, QStringLiteral("shop-db"));
        QStringList got;
        for (const CloudTrace& trace : CloudTraceScanner::dockerTraces(root))
            got << dockerTraceLine(trace);
        QCOMPARE(got, traces);
        if (files.isEmpty())
            QVERIFY(engine.calls().isEmpty());
    }

    // A folder name with shell marks reaches docker as one argument, never through a shell.
    void shellMarksStayArguments()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/x");
        test::writeFile(root + QStringLiteral("/compose.yml"), "services: {}\n");
        // The project id carries a space, a quote and a command substitution. A shell would split
        // it or run the `touch`.
        test::writeFile(root + QStringLiteral("/supabase/config.toml"), "project_id = \"a b'$(touch pwned)\"\n");
        test::FakeDockerEngine engine;
        engine.addContainer(QStringLiteral("db; echo"), {{dockerSupabase, QStringLiteral("a b'$(touch pwned)")}});
        const auto traces = CloudTraceScanner::dockerTraces(root);
        QCOMPARE(traces.size(), size_t(1));
        QCOMPARE(traces[0].detail, QStringLiteral("a b'$(touch pwned): 1 container"));
        // The trace is found under the odd name, but no command line is built from it.
        QVERIFY(!traces[0].command);
        // The whole filter, with space and quote, is a single element of the argument list. The
        // format string yields a name, a tab and the working folder, the row form that
        // ownedDocker() takes.
        QVERIFY(engine.calls().contains(
            QStringList{"ps", "-a", "--filter", "label=com.supabase.cli.project=a b'$(touch pwned)", "--format",
                        "{{.Names}}\t{{.Label \"com.docker.compose.project.working_dir\"}}"}));
        // A shell would have created the file in its working folder. That could be the project
        // folder or the folder of the test process, so both are looked at.
        QVERIFY(!QFile::exists(root + QStringLiteral("/pwned")));
        QVERIFY(!QFile::exists(QDir::currentPath() + QStringLiteral("/pwned")));
    }

    void unusableDocker_data()
    {
        QTest::addColumn<QString>("failing"); // empty: docker missing
        QTest::newRow("docker missing") << "";
        QTest::newRow("engine not running") << "version";
        // This value is no single command but a key that the test splits into two separate
        // failures.
        QTest::newRow("listings fail") << "ps volume ls";
    }
    void unusableDocker()
    {
        QFETCH(QString, failing);
        QTemporaryDir dir;
        const QString root = dockerProject(dir, QStringLiteral("shop"), {QStringLiteral("compose.yml")});
        test::FakeDockerEngine engine;
        // The engine holds objects that a working scan would report, so an empty result can come
        // only from the failure set up below.
        engine.addComposeContainer(QStringLiteral("shop-web-1"), QStringLiteral("shop"), root);
        engine.addVolume(QStringLiteral("shop_db"), dockerCompose, QStringLiteral("shop"));
        if (failing.isEmpty())
            engine.uninstall();
        else if (failing == QStringLiteral("ps volume ls")) {
            engine.fail(QStringLiteral("ps"));
            engine.fail(QStringLiteral("volume ls"));
        } else
            engine.fail(failing);
        QVERIFY(CloudTraceScanner::dockerTraces(root).empty());
        // Built directly from names, since the scan has just returned nothing. It stands for a
        // trace found while Docker still worked.
        const CloudTrace owned = *CloudTraceScanner::dockerTrace(dockerCompose, QStringLiteral("shop"),
                                                                 {QStringLiteral("shop-web-1")}, {});
        // When only the listings fail, the engine still answers, so the note about an unreachable
        // Docker is expected for the other two rows alone.
        if (failing != QStringLiteral("ps volume ls")) {
            const auto removal = CloudTraceScanner::removeDocker(owned, true, root);
            QCOMPARE(removal.note, QStringLiteral("Docker not reachable"));
            // A removal that cannot start hands the whole trace back as what is left, so nothing
            // gets lost from view, and the container is still there.
            QCOMPARE(removal.left, owned);
            QCOMPARE(engine.containers(), QStringList{QStringLiteral("shop-web-1")});
        }
    }

    void removeDocker_data()
    {
        // `volumes` is what the caller asks for and `removable` is what the trace allows. Volumes
        // go only if both are true and no container stays behind.
        QTest::addColumn<bool>("volumes");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<QStringList>("resisting");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("left"); // "-": nothing left
        // The volumes remain and come back as a new trace, with the detail text counted again
        // without the containers.
        QTest::newRow("containers only when volumes are not wanted")
            << false << true << QStringList{} << "Docker: 2 containers removed"
            << "shop: 3 volumes (v1, v2, v3) | [] [v1,v2,v3]";
        QTest::newRow("everything") << true << true << QStringList{} << "Docker: 2 containers and 3 volumes removed"
                                    << "-";
        QTest::newRow("shared volumes stay even when asked")
            << true << false << QStringList{} << "Docker: 2 containers removed"
            << "shop: 3 volumes (v1, v2, v3) | [] [v1,v2,v3]";
        // c1 goes but c2 stays and may still use the volumes, so all three are kept although they
        // were wanted and removable.
        QTest::newRow("a resisting container keeps the volumes")
            << true << true << QStringList{"c2"} << "Docker: 1 container removed"
            << "shop: 1 container, 3 volumes (v1, v2, v3) | [c2] [v1,v2,v3]";
        // Volumes are settled one by one: v1 and v3 go, and only v2 is left and counted.
        QTest::newRow("a resisting volume")
            << true << true << QStringList{"v2"} << "Docker: 2 containers and 2 volumes removed"
            << "shop: 1 volume (v2) | [] [v2]";
        QTest::newRow("nothing goes") << false << true << QStringList{"c1", "c2"} << "Docker: nothing removed"
                                      << "shop: 2 containers, 3 volumes (v1, v2, v3) | [c1,c2] [v1,v2,v3]";
    }
    void removeDocker()
    {
        QFETCH(bool, volumes);
        QFETCH(bool, removable);
        QFETCH(QStringList, resisting);
        QFETCH(QString, note);
        QFETCH(QString, left);
        test::FakeDockerEngine engine;
        const QStringList containers{QStringLiteral("c1"), QStringLiteral("c2")};
        const QStringList volumeNames{QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("v3")};
        for (const QString& name : containers)
            engine.addComposeContainer(name, QStringLiteral("shop"), QStringLiteral("/shop"));
        for (const QString& name : volumeNames)
            engine.addVolume(name, dockerCompose, QStringLiteral("shop"));
        // The named objects refuse removal while the rest of the engine keeps working.
        engine.resist(resisting);
        CloudTrace trace = *CloudTraceScanner::dockerTrace(dockerCompose, QStringLiteral("shop"), containers,
                                                           volumeNames);
        // A text that the scanner would not produce itself, so the check further down shows that
        // the remaining trace keeps the action it was given.
        trace.action = QStringLiteral("kept action");
        // Has to be set by hand, because dockerTrace() knows only names, not which folders the
        // containers run from.
        trace.docker->volumesRemovable = removable;

        const auto removal = CloudTraceScanner::removeDocker(trace, volumes, QStringLiteral("/shop"));
        QCOMPARE(removal.note, note);
        const QString got = removal.left
            ? removal.left->detail + QStringLiteral(" | [") + removal.left->docker->containers.join(u',')
                + QStringLiteral("] [") + removal.left->docker->volumes.join(u',') + QStringLiteral("]")
            : QStringLiteral("-");
        QCOMPARE(got, left);
        if (removal.left) {
            QCOMPARE(removal.left->action, QStringLiteral("kept action"));
            QCOMPARE(removal.left->docker->volumesRemovable, removable);
            // The command still names everything that carries the label.
            QVERIFY(removal.left->command->contains(QStringLiteral("label=com.docker.compose.project=shop")));
        }
        // Compares the report with the engine itself: what still exists must be exactly what the
        // remaining trace lists, containers first and then volumes. With nothing left, both must
        // be empty.
        QStringList remaining = engine.containers() + engine.volumes();
        QStringList expected = removal.left ? removal.left->docker->containers + removal.left->docker->volumes
                                            : QStringList{};
        QCOMPARE(remaining, expected);
    }

    // Right before removing, the names are checked against what carries the label: a container
    // that by now runs from another folder stays, and so do the volumes it may use.
    void removalChecksTheLabelFirst()
    {
        test::FakeDockerEngine engine;
        engine.addComposeContainer(QStringLiteral("c1"), QStringLiteral("shop"), QStringLiteral("/shop"));
        // Carries the same label and is named in the trace, so only its working folder shows that
        // it is not this project's container.
        engine.addComposeContainer(QStringLiteral("c2"), QStringLiteral("shop"), QStringLiteral("/elsewhere/shop"));
        engine.addVolume(QStringLiteral("v1"), dockerCompose, QStringLiteral("shop"));
        CloudTrace trace = *CloudTraceScanner::dockerTrace(dockerCompose, QStringLiteral("shop"),
                                                           {QStringLiteral("c1"), QStringLiteral("c2")},
                                                           {QStringLiteral("v1")});
        trace.docker->volumesRemovable = true; // as the scan found it, before the other folder came
        const auto removal = CloudTraceScanner::removeDocker(trace, true, QStringLiteral("/shop"));
        QCOMPARE(engine.containers(), QStringList{QStringLiteral("c2")});
        // v1 stays although it was asked for and marked removable, because c2 remains and carries
        // the same project name.
        QCOMPARE(engine.volumes(), QStringList{QStringLiteral("v1")});
        QCOMPARE(removal.note, QStringLiteral("Docker: 1 container removed"));
        QVERIFY(removal.left);
        // The container that was held back stays listed in the trace instead of silently
        // disappearing from it.
        QCOMPARE(removal.left->docker->containers, QStringList{QStringLiteral("c2")});
    }

    // A trace without Docker objects has nothing to do with Docker, reachable or not.
    void aTraceWithoutDockerObjects()
    {
        test::FakeDockerEngine engine;
        // With docker gone, an attempt to reach it would give the note "Docker not reachable". The
        // other note expected below shows that the missing references are noticed first.
        engine.uninstall();
        const CloudTrace fly{.provider = QStringLiteral("Fly.io"),
                             .detail = QStringLiteral("App"),
                             .ref = QStringLiteral("a"),
                             .action = QStringLiteral("Delete")};
        const auto removal = CloudTraceScanner::removeDocker(fly, true, QStringLiteral("/shop"));
        QCOMPARE(removal.note, QStringLiteral("Docker: nothing removed"));
        QCOMPARE(removal.left, std::optional(fly));
    }

    void hasDockerWork_data()
    {
        QTest::addColumn<QStringList>("containers");
        QTest::addColumn<QStringList>("volumes");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<bool>("work");
        QTest::newRow("containers") << QStringList{"c"} << QStringList{} << false << true;
        QTest::newRow("removable volumes") << QStringList{} << QStringList{"v"} << true << true;
        // Shared volumes must stay, so on their own they leave nothing to do.
        QTest::newRow("shared volumes only") << QStringList{} << QStringList{"v"} << false << false;
    }
    void hasDockerWork()
    {
        QFETCH(QStringList, containers);
        QFETCH(QStringList, volumes);
        QFETCH(bool, removable);
        QFETCH(bool, work);
        // The dereference holds because each row has a container or a volume; with both lists
        // empty dockerTrace() returns nothing.
        CloudTrace trace = *CloudTraceScanner::dockerTrace(dockerCompose, QStringLiteral("shop"), containers, volumes);
        trace.docker->volumesRemovable = removable;
        QCOMPARE(CloudTraceScanner::hasDockerWork(trace), work);
        // Without references there is no work, whatever the detail text still says about
        // containers and volumes.
        trace.docker.reset();
        QVERIFY(!CloudTraceScanner::hasDockerWork(trace));
    }
};

// The Q_OBJECT class is defined in a source file, so its moc file has to be included after the
// class; otherwise its meta-object code would be missing at link time.
TAVRIN_TEST(DockerTracesTest)
#include "DockerTracesTest.moc"
