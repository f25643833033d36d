/*
 * Reads units, desktop entries and crontab lines into Job values and checks what is concluded
 * about them. The larger tests build a folder tree, run Autostart::scan over it and compare the
 * order, names and flags of the jobs in the report; the others call the steps by themselves. A
 * command line is first split into words, then resolveProgram finds the program behind a shell or
 * interpreter and sets its script, project and warning flags. when puts the start flags into
 * words, and the report's lists filter the jobs by the warning flags or by age. Where system
 * folders matter, TAVRIN_SYSTEM_ROOT is set before the folders are asked for.
 */
#include "Tavrin/Hygiene/Autostart.h"

#include "tests/support/ScopedVariable.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace tavrin;
using Autostart::Job;

namespace {

// The order of the jobs is kept, so a comparison with this list checks the sorting as well as the
// names.
QStringList labels(const std::vector<Job>& jobs)
{
    QStringList found;
    for (const Job& job : jobs)
        found.append(job.label);
    return found;
}

// The job has no file, no start flag and no date, so a test that needs an age has to set added
// itself.
Job flagged(const char* label, bool missing, bool dormant, bool odd)
{
    Job job;
    job.label = QString::fromUtf8(label);
    job.programMissing = missing;
    job.projectDormant = dormant;
    job.oddPlace = odd;
    return job;
}

} // namespace

class AutostartTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scanOfTheFolders()
    {
        QTemporaryDir home;
        const QString h = home.path();
        const QString units = h + QStringLiteral("/.config/systemd/user");
        const QString autostart = h + QStringLiteral("/.config/autostart");
        // The dash before the path tells systemd to ignore a failure and is no part of the
        // program: "-/opt/gone/sync --daemon" gives "/opt/gone/sync". Restart=always is what sets
        // keepAlive.
        test::writeFile(units + QStringLiteral("/sync.service"),
                        "[Unit]\nDescription=Sync\n[Service]\nExecStart=-/opt/gone/sync --daemon\nRestart=always\n"
                        "[Install]\nWantedBy=default.target\n");
        QDir().mkpath(units + QStringLiteral("/default.target.wants"));
        // The link, not the WantedBy line, switches the unit on; backup below has no link and is
        // reported as turned off.
        QVERIFY(QFile::link(units + QStringLiteral("/sync.service"),
                            units + QStringLiteral("/default.target.wants/sync.service")));
        // The quotes make the whole command one word, which becomes the script, with its "~" left
        // as written.
        test::writeFile(units + QStringLiteral("/backup.service"),
                        "[Service]\nExecStart=/bin/sh -c \"~/bin/backup.sh --all\"\n");
        // The timer gets no row of its own: it puts the service of the same name on a schedule.
        test::writeFile(units + QStringLiteral("/backup.timer"), "[Timer]\nOnCalendar=daily\n");
        // A unit file without any group gives no job, and does not stop the scan.
        test::writeFile(units + QStringLiteral("/broken.service"), "no sections at all\n");
        // The program is quoted, lies in this home's Downloads and does not exist, so one entry is
        // both missing and in an odd place.
        test::writeFile(autostart + QStringLiteral("/tool.desktop"),
                        "[Desktop Entry]\nName=Tool\nExec=\"" + h.toUtf8() + "/Downloads/tool\" --tray %U\n");
        // There is no Name here, so the label has to come from the file name, "Off".
        test::writeFile(autostart + QStringLiteral("/Off.desktop"),
                        "[Desktop Entry]\nExec=/bin/true\nX-GNOME-Autostart-enabled=false\n");
        test::writeFile(autostart + QStringLiteral("/notes.txt"), "[Desktop Entry]\nExec=/bin/true\n");
        // The ending is compared with its case: ".DESKTOP" is skipped just as the text file is.
        test::writeFile(autostart + QStringLiteral("/other.DESKTOP"), "[Desktop Entry]\nExec=/bin/true\n");
        // The middle folder does not exist; it adds nothing and does not keep the third from being
        // read.
        const std::vector<Autostart::Folder> folders{{units, Job::Scope::user},
                                                     {h + QStringLiteral("/nowhere"), Job::Scope::agents},
                                                     {autostart, Job::Scope::user}};
        // The time is passed in and handed back as checkedAt, so the test does not depend on the
        // clock.
        const QDateTime scanned = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        const Autostart::Report report = Autostart::scan(h, folders, {}, std::nullopt, scanned);
        QCOMPARE(report.checkedAt, scanned);
        // Folder by folder, by file name (capitals first); only unit and entry files are read.
        QCOMPARE(labels(report.jobs),
                 (QStringList{QStringLiteral("backup"), QStringLiteral("sync"), QStringLiteral("Off"),
                              QStringLiteral("Tool")}));
        const Job& backup = report.jobs.at(0);
        QCOMPARE(backup.program, std::optional(QStringLiteral("/bin/sh")));
        QCOMPARE(backup.script, std::optional(QStringLiteral("~/bin/backup.sh --all")));
        // The program is /bin/sh, which exists, so a missing ~/bin/backup.sh inside the text does
        // not count as a missing program.
        QVERIFY(!backup.programMissing && backup.interval && backup.disabled);
        QCOMPARE(Autostart::when(backup), QStringLiteral("turned off · runs on a schedule"));
        const Job& sync = report.jobs.at(1);
        QCOMPARE(sync.program, std::optional(QStringLiteral("/opt/gone/sync")));
        QVERIFY(sync.programMissing && sync.atLogin && sync.keepAlive && !sync.disabled);
        QVERIFY(sync.added);
        const Job& off = report.jobs.at(2);
        QVERIFY(off.disabled && !off.programMissing);
        const Job& tool = report.jobs.at(3);
        QCOMPARE(tool.program, std::optional(h + QStringLiteral("/Downloads/tool")));
        QVERIFY(tool.oddPlace && tool.programMissing && tool.atLogin);
        QCOMPARE(labels(report.missing()), (QStringList{QStringLiteral("sync"), QStringLiteral("Tool")}));
        // sync is missing, and Tool is missing and oddly placed; Tool counts once, which makes 2
        // and not 3.
        QCOMPARE(report.toReview(), 2);
    }

    // The user units the system installs are read too, a target of another folder can switch one
    // on, "%h" stands for the home, and an entry of the user's stands in for the system's.
    void systemUnitsAndTheUsersOwn()
    {
        QTemporaryDir home;
        QTemporaryDir root;
        const test::ScopedVariable base("TAVRIN_SYSTEM_ROOT", root.path().toUtf8());
        const QString h = home.path();
        const QString system = root.path() + QStringLiteral("/usr/lib/systemd/user");
        const QString local = root.path() + QStringLiteral("/etc/systemd/user");
        const QString mine = h + QStringLiteral("/.config/systemd/user");
        // "%h" becomes the home of the user, not the folder of the unit. The doubled percent sign
        // and "%u" stand in the arguments and must not disturb the program's path.
        test::writeFile(
            system + QStringLiteral("/indexer.service"),
            "[Service]\nExecStart=%h/.local/bin/indexer --rate=50%% %u\n[Install]\nWantedBy=default.target\n");
        QDir().mkpath(system + QStringLiteral("/default.target.wants"));
        QVERIFY(QFile::link(system + QStringLiteral("/indexer.service"),
                            system + QStringLiteral("/default.target.wants/indexer.service")));
        test::writeFile(system + QStringLiteral("/portal.service"),
                        "[Service]\nExecStart=/usr/libexec/portal\n[Install]\nWantedBy=default.target\n");
        QDir().mkpath(local + QStringLiteral("/default.target.wants"));
        // The unit lies in /usr/lib and the link in /etc. Links looked up only beside the unit
        // would report portal as turned off.
        QVERIFY(QFile::link(system + QStringLiteral("/portal.service"),
                            local + QStringLiteral("/default.target.wants/portal.service")));
        // Three units share one name, in /usr/lib, /etc and the home. One sync is expected, with
        // the program of the home's file.
        test::writeFile(system + QStringLiteral("/sync.service"), "[Service]\nExecStart=/usr/bin/sync-daemon\n");
        test::writeFile(local + QStringLiteral("/sync.service"), "[Service]\nExecStart=/usr/local/bin/sync-daemon\n");
        test::writeFile(mine + QStringLiteral("/sync.service"), "[Service]\nExecStart=%h/bin/my-sync\n");
        test::writeFile(root.path() + QStringLiteral("/etc/xdg/autostart/tray.desktop"),
                        "[Desktop Entry]\nName=Tray\nExec=/usr/bin/tray\n");
        // The two tray entries match by file name, not by Name. The user's is listed although it
        // is hidden, and the system's "Tray" is not listed beside it.
        test::writeFile(h + QStringLiteral("/.config/autostart/tray.desktop"),
                        "[Desktop Entry]\nName=My Tray\nExec=/usr/bin/tray\nHidden=true\n");
        // The user's folders come before the system's in this list, which is why sync and My Tray
        // lead the expected order.
        const Autostart::Report report = Autostart::scan(h, Autostart::defaultFolders(h), {}, std::nullopt, {});
        QCOMPARE(labels(report.jobs),
                 (QStringList{QStringLiteral("sync"), QStringLiteral("My Tray"), QStringLiteral("indexer"),
                              QStringLiteral("portal")}));
        const Job& sync = report.jobs.at(0);
        QVERIFY(sync.scope == Job::Scope::user);
        QCOMPARE(sync.program, std::optional(h + QStringLiteral("/bin/my-sync")));
        QVERIFY(report.jobs.at(1).disabled);
        const Job& indexer = report.jobs.at(2);
        QVERIFY(indexer.scope == Job::Scope::agents);
        // The unit is identified by its real path, with the temporary root in front.
        QCOMPARE(indexer.plist, system + QStringLiteral("/indexer.service"));
        QCOMPARE(indexer.program, std::optional(h + QStringLiteral("/.local/bin/indexer")));
        QVERIFY(indexer.atLogin && !indexer.disabled);
        const Job& portal = report.jobs.at(3);
        QVERIFY(portal.atLogin && !portal.disabled);
        QCOMPARE(Autostart::when(portal), QStringLiteral("starts at login"));
    }

    // The system services switched on in /etc are listed as the system's, by the name a target
    // wants (a timer's on a schedule, an instance by its template); an administrator's own unit
    // left off is listed off; an alias is no service of its own, and a user unit of the same
    // name hides none of them.
    void systemServicesSwitchedOn()
    {
        QTemporaryDir home;
        QTemporaryDir root;
        const test::ScopedVariable base("TAVRIN_SYSTEM_ROOT", root.path().toUtf8());
        const QString h = home.path();
        const QString etc = root.path() + QStringLiteral("/etc/systemd/system");
        const QString lib = root.path() + QStringLiteral("/usr/lib/systemd/system");
        // The links point to the machine's /lib, not to the temporary one, so the scan has to look
        // up the unit by its name below the root instead of following the link.
        const auto want = [&](const QString& target, const QString& name, const QString& declared) {
            QDir().mkpath(etc + u'/' + target);
            // The package's links are absolute: outside a stand-in root they lead nowhere.
            QVERIFY(QFile::link(QStringLiteral("/lib/systemd/system/") + declared, etc + u'/' + target + u'/' + name));
        };
        test::writeFile(lib + QStringLiteral("/web.service"),
                        "[Service]\nExecStart=/usr/bin/true -k start\n[Install]\nWantedBy=multi-user.target\n");
        // No target wants the service itself. It is switched on through backup.timer, which
        // timers.target wants, and so reads "runs on a schedule" and not "starts at boot".
        test::writeFile(lib + QStringLiteral("/backup.service"), "[Service]\nExecStart=/bin/sh /usr/share/backup\n");
        test::writeFile(lib + QStringLiteral("/backup.timer"), "[Timer]\nOnCalendar=daily\n");
        test::writeFile(lib + QStringLiteral("/getty@.service"), "[Service]\nExecStart=-/sbin/agetty --noclear %I\n");
        // Nothing wants this unit and it lies in /usr/lib, so it is not listed at all, unlike mine
        // below, which lies in /etc.
        test::writeFile(lib + QStringLiteral("/quiet.service"), "[Service]\nExecStart=/usr/bin/quiet\n");
        want(QStringLiteral("multi-user.target.wants"), QStringLiteral("web.service"), QStringLiteral("web.service"));
        want(QStringLiteral("timers.target.wants"), QStringLiteral("backup.timer"), QStringLiteral("backup.timer"));
        want(QStringLiteral("getty.target.wants"), QStringLiteral("getty@tty1.service"),
             QStringLiteral("getty@.service"));
        // This link sits directly in /etc/systemd/system, not in a wants folder: it gives quiet a
        // second name but does not switch it on.
        QVERIFY(QFile::link(lib + QStringLiteral("/quiet.service"), etc + QStringLiteral("/alias-of-quiet.service")));
        test::writeFile(etc + QStringLiteral("/mine.service"), "[Service]\nExecStart=/opt/mine/run\n");
        test::writeFile(h + QStringLiteral("/.config/systemd/user/web.service"),
                        "[Service]\nExecStart=/usr/bin/true\n");

        const Autostart::Report report = Autostart::scan(h, Autostart::defaultFolders(h), {}, std::nullopt, {});
        // Scope, wording and program are joined into one line for each system service, so one
        // comparison covers all three and the order.
        QStringList system;
        for (const Job& job : report.jobs)
            if (job.scope == Job::Scope::daemons)
                system << job.label + QStringLiteral(": ") + Autostart::when(job) + QStringLiteral(" · ")
                        + job.program.value_or(QString());
        // The order follows the target folders by name, getty, multi-user, timers, and the unit
        // that no target wants comes last. For backup the shell gives way to the file it runs,
        // /usr/share/backup.
        QCOMPARE(system,
                 (QStringList{QStringLiteral("getty@tty1: starts at boot · /sbin/agetty"),
                              QStringLiteral("web: starts at boot · /usr/bin/true"),
                              QStringLiteral("backup: runs on a schedule · /usr/share/backup"),
                              QStringLiteral("mine: turned off · starts when needed · /opt/mine/run")}));
        // One web is the system's and the other the user's; the rule that the user's unit replaces
        // one of the same name holds among user units only.
        QCOMPARE(labels(report.jobs).count(QStringLiteral("web")), 2);
        // Programs are looked for on the machine, not below the temporary root: web is not missing
        // because /usr/bin/true is there. A job that is turned off, like mine, can still be
        // missing.
        QCOMPARE(labels(report.missing()), (QStringList{QStringLiteral("backup"), QStringLiteral("mine")}));
    }

    // The session starts an entry whatever bytes its name has; it is listed and known by them.
    void entriesWhoseNamesAreNotUtf8AreListed()
    {
        QTemporaryDir home;
        // The folder is kept as bytes, because the names below cannot pass through a QString
        // unharmed.
        const QByteArray folder = QFile::encodeName(home.filePath(QStringLiteral(".config/autostart")));
        QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
        const QByteArray text = "[Desktop Entry]\nName=Hidden\nExec=/opt/hidden/run --quiet\n";
        // The bytes \xff and \xfe never occur in UTF-8. Decoded, both would turn into the same
        // replacement character, and two entries would look like one.
        const QByteArrayList names{"hidden-\xff.desktop", "hidden-\xfe.desktop", "plain.desktop"};
        for (const QByteArray& name : names) {
            const QByteArray path = folder + '/' + name;
            // The plain system call takes the name byte for byte, where QFile would need a
            // QString. O_EXCL makes the open fail if two names should fall together on this file
            // system.
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, text.constData(), size_t(text.size())), ssize_t(text.size()));
            ::close(fd);
        }
        const Autostart::Report report = Autostart::scan(home.path(), {{QFile::decodeName(folder), Job::Scope::user}},
                                                         {}, std::nullopt, {});
        QCOMPARE(report.jobs.size(), std::size_t(3));
        // The slash is exempt from the encoding, so the folder stays readable as a path inside the
        // URL.
        const QString url = QStringLiteral("file://") + QString::fromLatin1(folder.toPercentEncoding("/"));
        // By their bytes: \xfe before \xff; a UTF-8 path is its own identity, another its file URL.
        QCOMPARE(report.jobs[0].file, folder + "/hidden-\xfe.desktop");
        QCOMPARE(report.jobs[0].plist, url + QStringLiteral("/hidden-%FE.desktop"));
        QCOMPARE(report.jobs[1].plist, url + QStringLiteral("/hidden-%FF.desktop"));
        QCOMPARE(report.jobs[2].file, folder + "/plain.desktop");
        QCOMPARE(report.jobs[2].plist, QFile::decodeName(folder) + QStringLiteral("/plain.desktop"));
        // The three share label and program, so only file and plist tell them apart.
        for (const Job& job : report.jobs) {
            QCOMPARE(job.label, QStringLiteral("Hidden"));
            QCOMPARE(job.program, std::optional(QStringLiteral("/opt/hidden/run")));
            QVERIFY(job.programMissing && job.atLogin && job.added);
        }
    }

    // "~H" in the program column stands for the home the test uses. The project column is empty
    // where none should be found.
    void program_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("odd");
        QTest::addColumn<bool>("missing");
        // The shell is only the means: the file it is given is the program, and that file is what
        // gets checked for existence.
        QTest::newRow("script file of a shell") << QStringLiteral("/bin/bash ~/bin/job.sh")
                                                << QStringLiteral("~H/bin/job.sh") << QString() << false << true;
        // The option -u is passed over to reach the script, and the quoted space does not cut its
        // path in two.
        QTest::newRow("script file with a space")
            << QStringLiteral("python3 -u \"/w/app/my tool.py\"") << QStringLiteral("/w/app/my tool.py")
            << QStringLiteral("app") << false << true;
        // node has no path to check, so env stays the program; it exists, and nothing is reported
        // missing.
        QTest::newRow("env without a path keeps env") << QStringLiteral("/usr/bin/env node server.js")
                                                      << QStringLiteral("/usr/bin/env") << QString() << false << false;
        // A bare name depends on the search path at start, so it is not judged missing.
        QTest::newRow("bare name") << QStringLiteral("node") << QStringLiteral("node") << QString() << false << false;
        QTest::newRow("in a project") << QStringLiteral("/w/app/bin/run") << QStringLiteral("/w/app/bin/run")
                                      << QStringLiteral("app") << false << true;
        // "/w/app2" begins with the text "/w/app" but does not lie in it; the match has to end at
        // a slash.
        QTest::newRow("beside a project")
            << QStringLiteral("/w/app2/run") << QStringLiteral("/w/app2/run") << QString() << false << true;
        // The path lies in both projects, and the order of the list decides, not the deeper
        // folder.
        QTest::newRow("nested: the first listed wins")
            << QStringLiteral("/w/app/sub/x") << QStringLiteral("/w/app/sub/x") << QStringLiteral("app") << false
            << true;
        QTest::newRow("temporary folder")
            << QStringLiteral("/tmp/x/run") << QStringLiteral("/tmp/x/run") << QString() << true << true;
        // Only what lies below /tmp is in an odd place; /tmp itself exists and so is not missing
        // either.
        QTest::newRow("the folder itself is no place")
            << QStringLiteral("/tmp") << QStringLiteral("/tmp") << QString() << false << false;
        QTest::newRow("downloads of this home")
            << QStringLiteral("~/Downloads/x") << QStringLiteral("~H/Downloads/x") << QString() << true << true;
        // The home is /home/me in this test, and only its own Downloads folder counts.
        QTest::newRow("downloads of another home")
            << QStringLiteral("/home/other/Downloads/x") << QStringLiteral("/home/other/Downloads/x") << QString()
            << false << true;
    }
    void program()
    {
        QFETCH(QString, command);
        QFETCH(QString, program);
        QFETCH(QString, project);
        QFETCH(bool, odd);
        QFETCH(bool, missing);
        // A fixed home that is not created: the rows below it expect a missing program.
        const QString home = QStringLiteral("/home/me");
        Job job;
        // The last value of a project says whether it is dormant: app is, sub is not. A match
        // therefore shows in projectDormant too, which would be false if sub had won the nested
        // row.
        Autostart::resolveProgram(job, Autostart::splitCommand(command), home,
                                  {{QStringLiteral("app"), QStringLiteral("/w/app"), true},
                                   {QStringLiteral("sub"), QStringLiteral("/w/app/sub"), false}});
        QCOMPARE(job.program, std::optional(QString(program).replace(QStringLiteral("~H"), home)));
        QCOMPARE(job.project.value_or(QString()), project);
        QCOMPARE(job.projectDormant, !project.isEmpty());
        QCOMPARE(job.oddPlace, odd);
        QCOMPARE(job.programMissing, missing);
    }

    // An interpreter handed its program as text is the program; the text is its script.
    void inlineScript_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("script");
        // The text is kept whole, with "&&" and "~" untouched; it is for the shell to interpret,
        // not for the scan.
        QTest::newRow("sh -c") << QStringLiteral("/bin/sh -c \"/tmp/x/run --all && ~/bin/y\"")
                               << QStringLiteral("/bin/sh") << QStringLiteral("/tmp/x/run --all && ~/bin/y");
        // The long option --norc is passed over, and in "-lc" the c counts although another letter
        // stands before it.
        QTest::newRow("bash -lc") << QStringLiteral("bash --norc -lc 'cd /w/app; ./go'") << QStringLiteral("bash")
                                  << QStringLiteral("cd /w/app; ./go");
        QTest::newRow("python3 -c") << QStringLiteral("/usr/bin/python3 -c \"import x; x.run('/w/app')\"")
                                    << QStringLiteral("/usr/bin/python3")
                                    << QStringLiteral("import x; x.run('/w/app')");
        // For node the letter is e, not c: which option takes program text depends on the
        // interpreter.
        QTest::newRow("node -e") << QStringLiteral("node -e \"require('/w/app/s.js')\"") << QStringLiteral("node")
                                 << QStringLiteral("require('/w/app/s.js')");
        // In a shell -e means to stop at the first error and takes no value, so the next word is
        // the script file.
        QTest::newRow("a shell's -e is no text")
            << QStringLiteral("/bin/sh -e /w/app/run.sh") << QStringLiteral("/w/app/run.sh") << QString();
        // Options count for the shell only up to the script file; what follows is handed to the
        // script.
        QTest::newRow("-c after the script is the script's")
            << QStringLiteral("/bin/bash /w/app/run.sh -c x") << QStringLiteral("/w/app/run.sh") << QString();
    }
    void inlineScript()
    {
        QFETCH(QString, command);
        QFETCH(QString, program);
        QFETCH(QString, script);
        Job job;
        Autostart::resolveProgram(job, Autostart::splitCommand(command), QStringLiteral("/home/me"),
                                  {{QStringLiteral("app"), QStringLiteral("/w/app"), true}});
        QCOMPARE(job.program, std::optional(program));
        QCOMPARE(job.script, script.isEmpty() ? std::nullopt : std::optional(script));
        // The interpreter runs, from where it lies: no project of a path in the text, no odd place.
        QCOMPARE(job.project.has_value(), !script.isEmpty() ? false : program.startsWith(u"/w/app/"));
        QVERIFY(!job.oddPlace);
    }

    // The splitting follows shell quoting only as far as quotes and backslashes go; nothing is
    // expanded.
    void splitCommand_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("quotes") << QStringLiteral("\"/opt/My App/run\" 'a b' c")
                                << QStringList{QStringLiteral("/opt/My App/run"), QStringLiteral("a b"),
                                               QStringLiteral("c")};
        QTest::newRow("escape") << QStringLiteral("/bin/x a\\ b \"q\\\"t\"")
                                << QStringList{QStringLiteral("/bin/x"), QStringLiteral("a b"), QStringLiteral("q\"t")};
        // An empty pair of quotes is a word and has to stay, or later arguments would move up by
        // one place.
        QTest::newRow("empty quoted word") << QStringLiteral("x \"\"") << QStringList{QStringLiteral("x"), QString()};
        QTest::newRow("blanks") << QStringLiteral("  ") << QStringList{};
    }
    void splitCommand()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, words);
        QCOMPARE(Autostart::splitCommand(line), words);
    }

    void crontab()
    {
        // Five lines give two jobs: the comment and the variable are no jobs, and "* * *" has too
        // few fields to hold a command.
        const std::vector<Job> jobs = Autostart::crontabJobs(
            QStringLiteral("# m h dom mon dow command\n"
                           "MAILTO=me@example.org\n"
                           "@reboot ~/bin/start-agent\n"
                           "*/5 * * * * /usr/bin/python3 /w/app/poll.py % input\n"
                           "* * *\n"),
            QStringLiteral("/home/me"), {{QStringLiteral("app"), QStringLiteral("/w/app"), false}});
        QCOMPARE(jobs.size(), std::size_t(2));
        // The number is that of the line in the crontab, counted from 1 with the comment and
        // MAILTO included.
        QCOMPARE(jobs[0].plist, QStringLiteral("crontab:3"));
        QCOMPARE(jobs[0].program, std::optional(QStringLiteral("/home/me/bin/start-agent")));
        QCOMPARE(Autostart::when(jobs[0]), QStringLiteral("starts at login"));
        // In a crontab an unescaped percent sign ends the command and the rest is its input, so "%
        // input" and the blank before it are cut off.
        QCOMPARE(jobs[1].label, QStringLiteral("/usr/bin/python3 /w/app/poll.py"));
        QCOMPARE(jobs[1].program, std::optional(QStringLiteral("/w/app/poll.py")));
        QCOMPARE(jobs[1].project, std::optional(QStringLiteral("app")));
        QCOMPARE(Autostart::when(jobs[1]), QStringLiteral("runs on a schedule"));
    }

    void crontabOfTheUser()
    {
        QTemporaryDir tools;
        // The fixture plays crontab and takes its output and exit status from the FAKE_CRONTAB
        // variables.
        QFile::link(test::fixturePath(QStringLiteral("bin/crontab")), tools.filePath(QStringLiteral("crontab")));
        qputenv("TAVRIN_TOOL_PATH", tools.path().toUtf8());
        // The doubled backslash passes a backslash and an n, which the fixture turns into the
        // newline expected below.
        qputenv("FAKE_CRONTAB_STDOUT", "@reboot /bin/true\\n");
        QCOMPARE(Autostart::userCrontab(), std::optional(QStringLiteral("@reboot /bin/true\n")));
        // The output variable is still set, so this shows that a failing status outweighs whatever
        // was printed.
        qputenv("FAKE_CRONTAB_STATUS", "1"); // "no crontab for me"
        QCOMPARE(Autostart::userCrontab(), std::optional<QString>());
        // A crontab program that cannot be found gives the same empty answer as a user without a
        // crontab.
        QFile::remove(tools.filePath(QStringLiteral("crontab")));
        QCOMPARE(Autostart::userCrontab(), std::optional<QString>());
        // These were set with qputenv and would otherwise stay in force for tests that run later
        // in this process.
        for (const char* name : {"TAVRIN_TOOL_PATH", "FAKE_CRONTAB_STDOUT", "FAKE_CRONTAB_STATUS"})
            qunsetenv(name);
    }

    // The phrases are joined in a fixed order, "turned off" first; "starts when needed" appears
    // only when no start flag is set.
    void when_data()
    {
        QTest::addColumn<Job>("job");
        QTest::addColumn<QString>("text");
        Job none;
        QTest::newRow("nothing") << none << QStringLiteral("starts when needed");
        Job off;
        off.disabled = true;
        QTest::newRow("turned off") << off << QStringLiteral("turned off · starts when needed");
        Job both;
        both.keepAlive = true;
        both.interval = true;
        QTest::newRow("always and scheduled") << both << QStringLiteral("runs all the time · runs on a schedule");
    }
    void when()
    {
        QFETCH(Job, job);
        QFETCH(QString, text);
        QCOMPARE(Autostart::when(job), text);
    }

    void reviewCounts()
    {
        // A job lands in the first list that fits, missing before dormant before odd. The second
        // job is dormant and odd but shows up only as dormant.
        const Autostart::Report report{{},
                                       {flagged("gone-and-dormant", true, true, false),
                                        flagged("dormant", false, true, true), flagged("odd", false, false, true),
                                        flagged("fine", false, false, false)}};
        QCOMPARE(labels(report.missing()), QStringList{QStringLiteral("gone-and-dormant")});
        QCOMPARE(labels(report.dormant()), QStringList{QStringLiteral("dormant")});
        QCOMPARE(labels(report.odd()), QStringList{QStringLiteral("odd")});
        // One job from each of the three lists gives 3; the fourth has no flag and is not counted.
        QCOMPARE(report.toReview(), 3);
    }

    void recent()
    {
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        Job edge = flagged("edge", false, false, false);
        // Exactly 14 days, 1'209'600 seconds, is already too old; one second less, as in the next
        // job, is still recent.
        edge.added = now.addSecs(-14 * 86'400);
        Job inside = flagged("inside", false, false, false);
        inside.added = now.addSecs(-14 * 86'400 + 1);
        Job future = flagged("future", false, false, false);
        // A date ahead of now, as a wrong clock can leave behind, counts as recent.
        future.added = now.addSecs(5);
        // The last job has no date and is left out instead of being taken for new.
        const Autostart::Report report{{}, {edge, inside, future, flagged("unknown", false, false, false)}};
        // The newest comes first: future stands before inside although it was put in after it.
        QCOMPARE(labels(report.recent(now, 14)), (QStringList{QStringLiteral("future"), QStringLiteral("inside")}));
    }

    // Turning an entry off writes its file anew: an entry that is off is no new entry.
    void anEntryTurnedOffIsNotNew()
    {
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        // The two jobs have the same age of 60 seconds, so the disabled flag alone keeps this one
        // out.
        Job off = flagged("off", false, false, false);
        off.added = now.addSecs(-60);
        off.disabled = true;
        Job on = flagged("on", false, false, false);
        on.added = now.addSecs(-60);
        const Autostart::Report report{{}, {off, on}};
        QCOMPARE(labels(report.recent(now, 14)), QStringList{QStringLiteral("on")});
    }
};

// As the class with Q_OBJECT lives in this source file, its moc output is included at the end,
// where the class is already known.
TAVRIN_TEST(AutostartTest)
#include "AutostartTest.moc"
