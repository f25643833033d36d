/*
 * Switches login entries off and on in throwaway folders and compares the bytes left on disk. A
 * Job carries an entry's file, scope and disabled flag; way and wayOn answer which route is
 * offered for it, and switchOff and switchOn take that route on the files below the home they are
 * given. Units go through a scripted systemctl that writes down its arguments or fails on purpose.
 * The tests share no state, but the environment variables that redirect the tools, the system root
 * or the configuration folder have to be set, and stay set, while the calls run.
 */
#include "Tavrin/Hygiene/AutostartSwitch.h"

#include "tests/support/ScopedVariable.h"
#include "tests/support/StandInScript.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using Autostart::Job;
using AutostartSwitch::Way;

// QTest columns carry their values through Qt's meta-type system, and this macro has to stand at
// global scope, outside any namespace.
Q_DECLARE_METATYPE(tavrin::AutostartSwitch::Way)

namespace {

// A user unit `name` in the home `h`, switched on by the user's default target.
QString userUnitSwitchedOn(const QString& h, const QString& name)
{
    const QString unit = h + u"/.config/systemd/user/"_qs + name;
    test::writeFile(unit, "[Service]\nExecStart=/bin/true\n");
    // QFile::link makes no folders, so the wants folder has to be there first.
    QDir().mkpath(h + u"/.config/systemd/user/default.target.wants"_qs);
    // This link is what makes the unit count as switched on: a user unit is started at login
    // because default.target.wants points to it, not because its file exists.
    QFile::link(unit, h + u"/.config/systemd/user/default.target.wants/"_qs + name);
    return unit;
}

// A systemctl in `folder` that runs `script`.
void fakeSystemctl(const QTemporaryDir& folder, const QByteArray& script)
{
    // The script is found under the plain name systemctl once the test points TAVRIN_TOOL_PATH at
    // the folder.
    test::writeStandIn(folder.filePath(u"systemctl"_qs), script);
}

} // namespace
Q_DECLARE_METATYPE(tavrin::Autostart::Job::Scope)

// An entry is switched off for the user alone, in the user's own files; what the system or every
// user's settings switch on is not offered, and no system file is ever written.
class AutostartSwitchTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows compare whole files, so a lost comment, a changed order or a missing last newline
    // fails as surely as a wrong key.
    void hiddenKeepsEveryOtherLine_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QByteArray>("expected");
        // With no Hidden key to set, the line goes directly below the group's header; the comment
        // above the header stays first.
        QTest::newRow("added under its group")
            << QByteArray("# made by hand\n[Desktop Entry]\nName=Sync\nExec=sync --tray\n")
            << QByteArray("# made by hand\n[Desktop Entry]\nHidden=true\nName=Sync\nExec=sync --tray\n");
        // "Hidden = false" comes back as "Hidden=true", without the blanks, while the same key in
        // the action's group keeps its false.
        QTest::newRow("an existing key is set")
            << QByteArray("[Desktop Entry]\nHidden = false\nName=Sync\n[Desktop Action New]\nHidden=false\n")
            << QByteArray("[Desktop Entry]\nHidden=true\nName=Sync\n[Desktop Action New]\nHidden=false\n");
        // The entry's group need not be the first one: a search for the first Hidden line in the
        // file would change the action and leave the entry on.
        QTest::newRow("another group's key is not the entry's")
            << QByteArray("[Desktop Action New]\nHidden=false\n[Desktop Entry]\nName=Sync\n")
            << QByteArray("[Desktop Action New]\nHidden=false\n[Desktop Entry]\nHidden=true\nName=Sync\n");
        // A comparison by prefix would take HiddenFromMenu for Hidden and overwrite it; the key
        // has to match up to the equals sign.
        QTest::newRow("a longer key is another key")
            << QByteArray("[Desktop Entry]\nHiddenFromMenu=false\n")
            << QByteArray("[Desktop Entry]\nHidden=true\nHiddenFromMenu=false\n");
    }
    void hiddenKeepsEveryOtherLine()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, expected);
        QCOMPARE(AutostartSwitch::hidden(entry), expected);
    }

    // A file that starts with "/." is meant below the test's home, any other path is taken as it
    // stands, and an empty one leaves the job without a file.
    void whatIsOffered_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Job::Scope>("scope");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<Way>("way");
        QTest::newRow("the user's entry")
            << u"/.config/autostart/sync.desktop"_qs << Job::Scope::user << false << Way::hideEntry;
        // The same path as in the row above: the disabled flag alone turns the answer to none, as
        // there is nothing left to switch off.
        QTest::newRow("already off") << u"/.config/autostart/sync.desktop"_qs << Job::Scope::user << true << Way::none;
        QTest::newRow("every user's entry")
            << u"/etc/xdg/autostart/tray.desktop"_qs << Job::Scope::agents << false << Way::overrideEntry;
        // This is the one row whose file exists, since the test writes mine.service and its wants
        // link into the home.
        QTest::newRow("a unit the user switched on")
            << u"/.config/systemd/user/mine.service"_qs << Job::Scope::user << false << Way::disableUnit;
        // The scope is the same as for the tray entry above, yet a unit gets no override: only
        // desktop entries are hidden by a copy.
        QTest::newRow("a unit every user's target wants")
            << u"/usr/lib/systemd/user/portal.service"_qs << Job::Scope::agents << false << Way::none;
        QTest::newRow("a system service")
            << u"/usr/lib/systemd/system/mine.service"_qs << Job::Scope::daemons << false << Way::none;
        QTest::newRow("a crontab line") << QString() << Job::Scope::user << false << Way::none;
    }
    void whatIsOffered()
    {
        QFETCH(QString, file);
        QFETCH(Job::Scope, scope);
        QFETCH(bool, disabled);
        QFETCH(Way, way);
        QTemporaryDir home;
        const QString h = home.path();
        userUnitSwitchedOn(h, u"mine.service"_qs);
        Job job{.label = u"Entry"_qs, .scope = scope, .disabled = disabled};
        // "/.config/autostart/sync.desktop" becomes the home's path plus that text, while
        // "/etc/xdg/autostart/tray.desktop" is left alone. The job holds the path as bytes, hence
        // encodeName.
        if (!file.isEmpty())
            job.file = QFile::encodeName(file.startsWith(u"/.") ? h + file : file);
        QCOMPARE(AutostartSwitch::way(job, h), way);
    }

    // The user's entry is marked in place; every user's is hidden by a marked copy, its own file
    // as it was; a unit is disabled through systemctl.
    void switchingOff()
    {
        QTemporaryDir home;
        QTemporaryDir system;
        QTemporaryDir tools;
        const QString h = home.path();
        const QString mine = h + u"/.config/autostart/sync.desktop"_qs;
        test::writeFile(mine, "[Desktop Entry]\nName=Sync\nExec=sync\n");
        // The scope is left at its default here, and the entry is handled as the user's own.
        QVERIFY(AutostartSwitch::switchOff({.label = u"Sync"_qs, .file = QFile::encodeName(mine)}, h));
        QCOMPARE(test::readFile(mine), QByteArray("[Desktop Entry]\nHidden=true\nName=Sync\nExec=sync\n"));

        // The file lies in a second temporary folder, outside the home, and its scope says that it
        // serves every user.
        const QString theirs = system.filePath(u"tray.desktop"_qs);
        test::writeFile(theirs, "[Desktop Entry]\nName=Tray\nExec=tray\n");
        const Job tray{.label = u"Tray"_qs, .file = QFile::encodeName(theirs), .scope = Job::Scope::agents};
        QVERIFY(AutostartSwitch::switchOff(tray, h));
        QCOMPARE(test::readFile(h + u"/.config/autostart/tray.desktop"_qs),
                 QByteArray("[Desktop Entry]\nHidden=true\nName=Tray\nExec=tray\n"));
        // The shared file has to keep its old bytes; only the copy below the home carries the
        // mark.
        QCOMPARE(test::readFile(theirs), QByteArray("[Desktop Entry]\nName=Tray\nExec=tray\n"));
        // The job is const and still says that it is not disabled, so this answer can only come
        // from looking at the copy in the home.
        QCOMPARE(AutostartSwitch::way(tray, h), Way::none); // the copy hides it now

        // The name begins with a dash and holds a space, so it would be read as an option without
        // "--" before it, and as two words if it went through a shell.
        const QString unit = userUnitSwitchedOn(h, u"-odd name.service"_qs);
        // printf puts each argument on a line of its own, so the record shows where one argument
        // ends and the next begins; "$0.called" places it beside the script.
        fakeSystemctl(tools, "printf '%s\\n' \"$@\" | record \"$0.called\"\n");
        // It has to be set before switchOff looks for systemctl, and it stays in force to the end
        // of the test.
        const test::ScopedVariable path("TAVRIN_TOOL_PATH", tools.path().toUtf8());
        QVERIFY(AutostartSwitch::switchOff({.label = u"odd"_qs, .file = QFile::encodeName(unit)}, h));
        QCOMPARE(test::readFile(tools.filePath(u"systemctl.called"_qs)),
                 QByteArray("--user\ndisable\n--\n-odd name.service\n"));
    }

    // An entry that is off in the user's own files is turned on there again: the desktop entry
    // (also the copy that hid every user's) by Hidden=false, the user's unit through systemctl;
    // an entry that is on, or off in the system's files, is offered nothing.
    void switchingOn()
    {
        QTemporaryDir home;
        QTemporaryDir tools;
        const QString h = home.path();
        const QString mine = h + u"/.config/autostart/sync.desktop"_qs;
        // The entry is off twice over, by Hidden and by the GNOME key. Changing just one of them
        // would leave it off on a desktop that heeds the other, so both are expected to change;
        // the action's Hidden is not the entry's and stays true.
        test::writeFile(mine,
                        "[Desktop Entry]\nHidden=true\nName=Sync\nX-GNOME-Autostart-enabled=false\n"
                        "[Desktop Action New]\nHidden=true\n");
        const Job off{.label = u"Sync"_qs, .file = QFile::encodeName(mine), .disabled = true};
        QCOMPARE(AutostartSwitch::wayOn(off, h), Way::hideEntry);
        // The same file without the disabled flag gets none although it still says Hidden=true:
        // the answer follows what the job says.
        QCOMPARE(AutostartSwitch::wayOn({.label = u"Sync"_qs, .file = QFile::encodeName(mine)}, h), Way::none);
        QVERIFY(AutostartSwitch::switchOn(off, h));
        QCOMPARE(test::readFile(mine),
                 QByteArray("[Desktop Entry]\nHidden=false\nName=Sync\n"
                            "X-GNOME-Autostart-enabled=true\n[Desktop Action New]\nHidden=true\n"));
        // Only the path differs in kind from the user's entry above, so it is the place outside
        // the home that rules this one out.
        const Job theirs{.label = u"Tray"_qs, .file = "/etc/xdg/autostart/tray.desktop", .disabled = true};
        QCOMPARE(AutostartSwitch::wayOn(theirs, h), Way::none);

        const QString unit = h + u"/.config/systemd/user/-odd name.service"_qs;
        // No wants link is made, so the unit is off; the [Install] group is where systemctl enable
        // learns which target should want it.
        test::writeFile(unit, "[Service]\nExecStart=/bin/true\n[Install]\nWantedBy=default.target\n");
        fakeSystemctl(tools, "printf '%s\\n' \"$@\" | record \"$0.called\"\n");
        const test::ScopedVariable path("TAVRIN_TOOL_PATH", tools.path().toUtf8());
        QVERIFY(AutostartSwitch::switchOn({.label = u"odd"_qs, .file = QFile::encodeName(unit), .disabled = true}, h));
        QCOMPARE(test::readFile(tools.filePath(u"systemctl.called"_qs)),
                 QByteArray("--user\nenable\n--\n-odd name.service\n"));
    }

    // Turning on again what switchingOff hid for every user removes the copy that hid it; a copy
    // the user changed since, or one of an entry the system itself keeps off, gets Hidden=false.
    void switchingOnRemovesTheCopyThatOnlyHid_data()
    {
        // An empty changedCopy leaves the copy as switchOff wrote it, and an empty left means that
        // the copy has to be gone afterwards.
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<QByteArray>("changedCopy");
        QTest::addColumn<QByteArray>("left");
        const QByteArray tray = "[Desktop Entry]\nName=Tray\nExec=tray\n";
        QTest::newRow("our copy") << tray << QByteArray() << QByteArray();
        // The copy says "tray --quiet" where the system's entry says "tray", so it is more than
        // the hidden form of that entry; deleting it would lose the user's edit.
        QTest::newRow("a copy the user changed")
            << tray << QByteArray("[Desktop Entry]\nHidden=true\nName=Tray\nExec=tray --quiet\n")
            << QByteArray("[Desktop Entry]\nHidden=false\nName=Tray\nExec=tray --quiet\n");
        // Deleting this copy would uncover an entry that the GNOME key still keeps off. The copy
        // therefore stays, with Hidden=false and the GNOME key set to true.
        QTest::newRow("the system keeps it off")
            << QByteArray("[Desktop Entry]\nName=Tray\nX-GNOME-Autostart-enabled=false\n") << QByteArray()
            << QByteArray("[Desktop Entry]\nHidden=false\nName=Tray\nX-GNOME-Autostart-enabled=true\n");
    }
    void switchingOnRemovesTheCopyThatOnlyHid()
    {
        QFETCH(QByteArray, system);
        QFETCH(QByteArray, changedCopy);
        QFETCH(QByteArray, left);
        QTemporaryDir home;
        QTemporaryDir root;
        // switchOn is handed only the path of the copy, so it has to find the system's entry of
        // the same name by itself, below this root.
        const test::ScopedVariable systemRoot("TAVRIN_SYSTEM_ROOT", root.path().toUtf8());
        const QString h = home.path();
        const QString theirs = root.filePath(u"etc/xdg/autostart/tray.desktop"_qs);
        test::writeFile(theirs, system);
        QVERIFY(AutostartSwitch::switchOff(
            {.label = u"Tray"_qs, .file = QFile::encodeName(theirs), .scope = Job::Scope::agents}, h));
        const QString copy = h + u"/.config/autostart/tray.desktop"_qs;
        QVERIFY(QFile::exists(copy));
        // This has to come after switchOff, which writes the copy in the first place.
        if (!changedCopy.isEmpty())
            test::writeFile(copy, changedCopy);
        QVERIFY(AutostartSwitch::switchOn({.label = u"Tray"_qs, .file = QFile::encodeName(copy), .disabled = true}, h));
        QCOMPARE(QFile::exists(copy), !left.isEmpty());
        if (!left.isEmpty())
            QCOMPARE(test::readFile(copy), left);
        // Whatever happened to the copy, the system's entry keeps its bytes in every row.
        QCOMPARE(test::readFile(theirs), system);
    }

    // For the user's own home the autostart folder is the one XDG_CONFIG_HOME names: the copy
    // that hides every user's entry goes there, and an entry there is the user's own; another
    // home keeps its .config.
    void theUsersFolderFollowsXdgConfigHome()
    {
        QTemporaryDir config;
        QTemporaryDir root;
        QTemporaryDir other;
        const test::ScopedVariable configHome("XDG_CONFIG_HOME", config.path().toUtf8());
        const test::ScopedVariable systemRoot("TAVRIN_SYSTEM_ROOT", root.path().toUtf8());
        // The real home is needed, as XDG_CONFIG_HOME speaks only for the user who runs the
        // program; a temporary home would fall under the other rule.
        const QString h = QDir::homePath();
        const QString theirs = root.filePath(u"etc/xdg/autostart/tray.desktop"_qs);
        test::writeFile(theirs, "[Desktop Entry]\nName=Tray\n");
        const Job tray{.label = u"Tray"_qs, .file = QFile::encodeName(theirs), .scope = Job::Scope::agents};
        QCOMPARE(AutostartSwitch::overrideFile(tray, h), config.filePath(u"autostart/tray.desktop"_qs));
        QCOMPARE(AutostartSwitch::overrideFile(tray, other.path()),
                 other.path() + u"/.config/autostart/tray.desktop"_qs);
        QVERIFY(AutostartSwitch::switchOff(tray, h));
        QCOMPARE(test::readFile(config.filePath(u"autostart/tray.desktop"_qs)),
                 QByteArray("[Desktop Entry]\nHidden=true\nName=Tray\n"));
        QVERIFY(!QFile::exists(h + u"/.config/autostart/tray.desktop"_qs));
        const QString mine = config.filePath(u"autostart/sync.desktop"_qs);
        test::writeFile(mine, "[Desktop Entry]\nName=Sync\n");
        // The file lies outside the home's path, but inside the configured folder, so it is marked
        // in place instead of being overridden.
        QCOMPARE(AutostartSwitch::way({.label = u"Sync"_qs, .file = QFile::encodeName(mine)}, h), Way::hideEntry);
    }

    // A failing systemctl is a failure with its words; a link to an entry is not written through.
    void failuresSayWhy()
    {
        QTemporaryDir home;
        QTemporaryDir tools;
        const QString h = home.path();
        const QString unit = userUnitSwitchedOn(h, u"mine.service"_qs);
        // The words go to standard error, and the exit status of 1 is what makes the call a
        // failure.
        fakeSystemctl(tools, "echo 'Failed to connect to bus' >&2\nexit 1\n");
        const test::ScopedVariable path("TAVRIN_TOOL_PATH", tools.path().toUtf8());
        const Result<void> failed = AutostartSwitch::switchOff({.label = u"mine"_qs, .file = QFile::encodeName(unit)},
                                                               h);
        QVERIFY(!failed);
        // echo ends its line with a newline, and the error is expected without it.
        QCOMPARE(failed.error(), u"Failed to connect to bus"_qs);

        const QString target = home.filePath(u"elsewhere.desktop"_qs);
        test::writeFile(target, "[Desktop Entry]\nName=Sync\n");
        const QString link = h + u"/.config/autostart/sync.desktop"_qs;
        QVERIFY(QDir().mkpath(h + u"/.config/autostart"_qs));
        QVERIFY(QFile::link(target, link));
        // Writing through the link would change a file outside the autostart folder, so the call
        // has to fail and leave the target as it was.
        QVERIFY(!AutostartSwitch::switchOff({.label = u"Sync"_qs, .file = QFile::encodeName(link)}, h));
        QCOMPARE(test::readFile(target), QByteArray("[Desktop Entry]\nName=Sync\n"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below it.
TAVRIN_TEST(AutostartSwitchTest)
#include "AutostartSwitchTest.moc"
