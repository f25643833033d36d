/*
 * Turns made-up Linux systems into a Freigaben::Status and compares the answers. Each data row
 * gives a file tree and the replies of the security tools; statusOf writes the tree under a
 * temporary root, puts scripts in the place of the tools and reads the status while both still
 * exist. The status rows compare the whole value, while the disk, AppArmor, Secure Boot and
 * firewall rows compare one field each: fileVault, gatekeeper, sip and firewall. An empty optional
 * stands for a question that cannot be answered, and the rows keep it strictly apart from false.
 */
#include "Tavrin/Hygiene/SecurityStatus.h"

#include "tests/Tavrin/Hygiene/HygieneMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using Freigaben::Status;

namespace {

// What one stand-in tool prints and how it exits.
struct Reply {
    // Pasted between single quotes in a shell script, so it must not hold a single quote itself.
    QByteArray output;
    int exitCode = 0;
};

using Replies = QMap<QString, Reply>;
// Paths below the fake root: a file's content, "->target" for a link, "/" at the end for a folder.
using Entries = QMap<QString, QByteArray>;

} // namespace

// The macro specialises a Qt template and has to stand at global scope, which is why the unnamed
// namespace closes before it and opens again after it.
Q_DECLARE_METATYPE(Replies)
Q_DECLARE_METATYPE(Entries)

namespace {

// A tool folder where every security tool is a script that gives its reply; a tool without one
// exits 127 without a word, as a shell does for a command it cannot find.
class FakeTools final {
public:
    // Writes one script per tool and then points the whole process at their folder. The variable
    // is shared by the process, so two of these objects must not live at the same time.
    explicit FakeTools(const Replies& replies)
    {
        for (const char* name : {"mokutil", "aa-enabled", "ufw", "nft", "systemctl"}) {
            const QString tool = QString::fromUtf8(name);
            // A tool without a reply still gets a script, one that prints nothing and exits 127.
            const Reply reply = replies.value(tool, Reply{"", 127});
            const QString path = m_folder.filePath(tool);
            // With '%s' the shell prints the output as it is: percent signs and backslashes keep
            // their meaning as text, and no newline is added. A reply {"Yes\n", 0} therefore
            // arrives as exactly those four bytes.
            test::writeFile(path,
                            "#!/bin/sh\nprintf '%s' '" + reply.output + "'\nexit " + QByteArray::number(reply.exitCode)
                                + "\n");
            // This sets the full set of rights and does not add to it, so reading is named beside
            // executing: the shell has to read the script it runs.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("TAVRIN_TOOL_PATH", m_folder.path().toUtf8());
    }
    // Removes the variable and does not bring back an earlier value. The folder goes after it,
    // because members are destroyed once this body has run.
    ~FakeTools() { qunsetenv("TAVRIN_TOOL_PATH"); }
    Q_DISABLE_COPY_MOVE(FakeTools)

private:
    QTemporaryDir m_folder;
};

// Builds the tree in the map's key order. A failed QVERIFY leaves only this function: the test is
// marked as failed, but the caller goes on with an incomplete tree.
void make(const QString& root, const Entries& entries)
{
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QString path = root + it.key();
        if (it.key().endsWith(u'/')) {
            QVERIFY(QDir().mkpath(path));
        } else if (it.value().startsWith("->")) {
            // The target need not exist yet, since a symbolic link may dangle. Keys below /sys/dev
            // sort before those below /sys/devices, so the block links are made before the folders
            // they lead to. Targets are relative and are resolved from the link's own folder,
            // which keeps them inside the fake root.
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QVERIFY(QFile::link(QString::fromUtf8(it.value().mid(2)), path));
        } else {
            test::writeFile(path, it.value());
        }
    }
}

const QByteArray notRoot = "ERROR: You need to be root to run this script";
// This path and the next end in a slash, so rows append a device name directly.
const QString devices = QStringLiteral("/sys/devices/virtual/block/");
const QString disk = QStringLiteral("/sys/devices/pci0000:00/nvme/nvme0n1/");

// The root file system on dm-1, LVM over dm-0, LUKS over the disk's third partition.
Entries encryptedChain()
{
    // The third field of the line for "/" is the device number 254:1, which names the link below
    // /sys/dev/block. From there the path runs to dm-1, whose uuid begins with LVM-, through its
    // slaves folder to dm-0, whose uuid begins with CRYPT-, and on to the partition nvme0n1p3. The
    // /proc line stands first, so the right line has to be found by its mount point and not by its
    // position.
    return {{QStringLiteral("/proc/self/mountinfo"),
             "22 1 0:21 / /proc rw - proc proc rw\n"
             "26 1 254:1 / / rw,relatime - ext4 /dev/mapper/vg-root rw\n"},
            {QStringLiteral("/sys/dev/block/254:1"), "->../../devices/virtual/block/dm-1"},
            {devices + QStringLiteral("dm-1/dm/uuid"), "LVM-Kx2\n"},
            {devices + QStringLiteral("dm-1/slaves/dm-0"), "->../../dm-0"},
            {devices + QStringLiteral("dm-0/dm/uuid"), "CRYPT-LUKS2-9f1c-nvme0n1p3_crypt\n"},
            {devices + QStringLiteral("dm-0/slaves/nvme0n1p3"), "->../../../../pci0000:00/nvme/nvme0n1/nvme0n1p3"},
            {disk + QStringLiteral("nvme0n1p3/"), {}}};
}

// The root file system on a plain partition, beside an encrypted device that holds something else.
Entries plainRootBesideACryptDevice()
{
    // Number 259:2 leads to nvme0n1p2, which has no dm folder and no slaves. The CRYPT- device
    // dm-0 is present but cannot be reached from there, so a reader that took any encrypted device
    // on the machine as proof would wrongly answer true.
    return {{QStringLiteral("/proc/self/mountinfo"), "26 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"},
            {QStringLiteral("/sys/dev/block/259:2"), "->../../devices/pci0000:00/nvme/nvme0n1/nvme0n1p2"},
            {disk + QStringLiteral("nvme0n1p2/"), {}},
            {QStringLiteral("/sys/dev/block/254:0"), "->../../devices/virtual/block/dm-0"},
            {devices + QStringLiteral("dm-0/dm/uuid"), "CRYPT-LUKS2-77aa-backup\n"}};
}

// A file in Linux's efivarfs holds four attribute bytes before the variable's data. The rows
// therefore write five bytes, and the last one, 1 or 0, tells on from off.
const QString secureBootVariable = QStringLiteral(
    "/sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c");

// The status read under a fake root holding `entries`, with the tools giving `replies`.
Status statusOf(const Entries& entries, const Replies& replies)
{
    // The root and the tools are locals because both must outlive the call that reads them. They
    // go in reverse order, the tool variable first and the tree after it.
    QTemporaryDir root;
    make(root.path(), entries);
    const FakeTools tools(replies);
    return Freigaben::status({}, root.path());
}

// Takes the first map by value and so changes only a copy. Where both maps have a key, the entry
// of the second one wins.
Entries joined(Entries a, const Entries& b)
{
    a.insert(b);
    return a;
}

} // namespace

// The class has Q_OBJECT in a source file, so the .moc file must be included below it. QtTest runs
// each private slot as a test, except those ending in _data, which fill the rows for the slot of
// the same name.
class SecurityStatusTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void status_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<Replies>("replies");
        QTest::addColumn<Status>("status");
        // Both firewall tools refuse to answer a user who is not root, so these rows have to get
        // the firewall's state from systemctl.
        const Replies unprivileged{{QStringLiteral("ufw"), {notRoot, 1}},
                                   {QStringLiteral("nft"), {"Operation not permitted", 1}}};
        Replies firewalld = unprivileged;
        // One line for each unit. The firewall rows show the order: ufw, firewalld, nftables. Here
        // only the second runs, and that is enough for true.
        firewalld.insert(QStringLiteral("systemctl"), {"inactive\nactive\ninactive\n", 0});
        // The byte array is given its length of 5 because the content holds zero bytes; without
        // the length it would end at the first of them, after one byte.
        QTest::newRow("all on, read without root")
            << joined(encryptedChain(),
                      {{secureBootVariable, QByteArray("\x06\0\0\0\x01", 5)},
                       {QStringLiteral("/sys/kernel/security/lsm"), "lockdown,capability,landlock,yama,apparmor"}})
            << firewalld << Status{true, true, true, true};
        Replies noUnit = unprivileged;
        // Exit status 3 comes with three readable lines, so it still counts as an answer and gives
        // false. Compare the row where systemctl prints nothing, which leaves the firewall
        // unknown.
        noUnit.insert(QStringLiteral("systemctl"), {"inactive\ninactive\ninactive\n", 3});
        QTest::newRow("all off, read without root")
            << joined(plainRootBesideACryptDevice(),
                      {{secureBootVariable, QByteArray("\x06\0\0\0\x00", 5)},
                       {QStringLiteral("/sys/kernel/security/lsm"), "lockdown,capability,landlock,yama"}})
            << noUnit << Status{false, false, false, false};
        // No files, and every tool exits 127: each answer has to stay empty and must not fall back
        // to false.
        QTest::newRow("nothing readable") << Entries{} << Replies{} << Status{};
    }
    // Runs once for each row. The names given to QFETCH must match those of addColumn, and so must
    // the types.
    void status()
    {
        QFETCH(Entries, entries);
        QFETCH(Replies, replies);
        QFETCH(Status, status);
        QCOMPARE(statusOf(entries, replies), status);
    }

    void disk_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<std::optional<bool>>("encrypted");
        QTest::newRow("LUKS below LVM below the root") << encryptedChain() << std::optional(true);
        QTest::newRow("an encrypted device that is not below the root")
            << plainRootBesideACryptDevice() << std::optional(false);
        // Gives dm-1 a second slave, sda1, that has no dm/uuid. One way down ends in an encrypted
        // device and the other in a plain partition; the expected false means that every branch
        // below the root has to be encrypted.
        Entries half = encryptedChain();
        half.insert(devices + QStringLiteral("dm-1/slaves/sda1"), "->../../../../pci0000:00/sata/sda/sda1");
        half.insert(QStringLiteral("/sys/devices/pci0000:00/sata/sda/sda1/"), {});
        QTest::newRow("LVM over one encrypted and one plain partition") << half << std::optional(false);
        // Nothing lies below /sys/dev/block for 0:33, so the mount's source has to lead on:
        // /dev/mapper/root links to /dev/dm-0, and that name is found under /sys/class/block. The
        // empty file /dev/dm-0 only gives the link something to resolve to.
        QTest::newRow("found by its source where the number is no device")
            << Entries{{QStringLiteral("/proc/self/mountinfo"), "26 1 0:33 /@ / rw - btrfs /dev/mapper/root rw\n"},
                       {QStringLiteral("/dev/dm-0"), ""},
                       {QStringLiteral("/dev/mapper/root"), "->../dm-0"},
                       {QStringLiteral("/sys/class/block/dm-0"), "->../../devices/virtual/block/dm-0"},
                       {devices + QStringLiteral("dm-0/dm/uuid"), "CRYPT-LUKS1-1b2c-root\n"}}
            << std::optional(true);
        // Neither the number 0:52 nor the source "overlay" names a device in the tree, so the
        // answer is unknown and not false.
        QTest::newRow("a container's overlay") << Entries{{QStringLiteral("/proc/self/mountinfo"),
                                                           "600 500 0:52 / / rw - overlay overlay rw,lowerdir=/l\n"}}
                                               << std::optional<bool>();
        Entries loop = encryptedChain();
        // The uuid has to go as well, or the walk would find CRYPT- at dm-0 and answer true before
        // it came to the loop.
        loop.remove(devices + QStringLiteral("dm-0/dm/uuid"));
        loop.remove(devices + QStringLiteral("dm-0/slaves/nvme0n1p3"));
        // Closes the circle: dm-1 has the slave dm-0, and dm-0 has the slave dm-1. The walk has to
        // notice this and end, and without any encrypted device on the way the answer is false.
        loop.insert(devices + QStringLiteral("dm-0/slaves/dm-1"), "->../../dm-1");
        QTest::newRow("a chain that loops") << loop << std::optional(false);
    }
    void disk()
    {
        QFETCH(Entries, entries);
        QFETCH(std::optional<bool>, encrypted);
        // The replies are empty, so none of the fake tools helps here and the answer has to come
        // from the tree.
        QCOMPARE(statusOf(entries, {}).fileVault, encrypted);
    }

    void apparmor_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<Replies>("replies");
        QTest::addColumn<std::optional<bool>>("confined");
        QTest::newRow("its control folder")
            << Entries{{QStringLiteral("/sys/kernel/security/apparmor/"), {}}} << Replies{} << std::optional(true);
        QTest::newRow("switched off at boot")
            << Entries{{QStringLiteral("/sys/module/apparmor/parameters/enabled"), "N\n"}} << Replies{}
            << std::optional(false);
        // The control folder exists, which alone gives true in the first row, but the list of
        // active modules lacks apparmor and outranks it.
        QTest::newRow("another security module only")
            << Entries{{QStringLiteral("/sys/kernel/security/lsm"), "capability,selinux"},
                       {QStringLiteral("/sys/kernel/security/apparmor/"), {}}}
            << Replies{} << std::optional(false);
        // aa-enabled's own exit statuses, where the kernel's folders are hidden.
        QTest::newRow("aa-enabled: yes") << Entries{} << Replies{{QStringLiteral("aa-enabled"), {"Yes\n", 0}}}
                                         << std::optional(true);
        QTest::newRow("aa-enabled: disabled at boot")
            << Entries{} << Replies{{QStringLiteral("aa-enabled"), {"No - disabled at boot.\n", 1}}}
            << std::optional(false);
        // Exit statuses 3 and 4 leave the question open, while 1 is a clear no.
        QTest::newRow("aa-enabled: no control files")
            << Entries{} << Replies{{QStringLiteral("aa-enabled"), {"Maybe - policy interface not available.\n", 3}}}
            << std::optional<bool>();
        QTest::newRow("aa-enabled: no rights")
            << Entries{} << Replies{{QStringLiteral("aa-enabled"), {"Maybe - insufficient permissions\n", 4}}}
            << std::optional<bool>();
    }
    void apparmor()
    {
        QFETCH(Entries, entries);
        QFETCH(Replies, replies);
        QFETCH(std::optional<bool>, confined);
        QCOMPARE(statusOf(entries, replies).gatekeeper, confined);
    }

    void secureBoot_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<Replies>("replies");
        QTest::addColumn<std::optional<bool>>("on");
        QTest::newRow("the firmware's variable, on")
            << Entries{{secureBootVariable, QByteArray("\x06\0\0\0\x01", 5)}} << Replies{} << std::optional(true);
        // The firmware folder has content but no efi folder, and that absence proves a start
        // without UEFI. In the next row the folder is empty, so a missing efi folder proves
        // nothing.
        QTest::newRow("started without UEFI")
            << Entries{{QStringLiteral("/sys/firmware/acpi/"), {}}} << Replies{} << std::optional(false);
        QTest::newRow("an empty firmware folder tells nothing")
            << Entries{{QStringLiteral("/sys/firmware/"), {}}} << Replies{} << std::optional<bool>();
        // The efi folder rules out the answer "no UEFI", and without the variable only mokutil is
        // left to decide.
        const Entries efiWithoutVariables{{QStringLiteral("/sys/firmware/efi/"), {}}};
        QTest::newRow("mokutil where the variables are hidden")
            << efiWithoutVariables << Replies{{QStringLiteral("mokutil"), {"SecureBoot disabled\n", 0}}}
            << std::optional(false);
        QTest::newRow("a failing mokutil says nothing, even with output")
            << efiWithoutVariables << Replies{{QStringLiteral("mokutil"), {"SecureBoot enabled\n", 32}}}
            << std::optional<bool>();
    }
    void secureBoot()
    {
        QFETCH(Entries, entries);
        QFETCH(Replies, replies);
        QFETCH(std::optional<bool>, on);
        QCOMPARE(statusOf(entries, replies).sip, on);
    }

    void firewall_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<Replies>("replies");
        QTest::addColumn<std::optional<bool>>("on");
        // ufw refuses for want of root rights and nft exits 127, so the answer rests on the unit
        // states and the configuration files.
        const auto units = [](const QByteArray& states) {
            return Replies{{QStringLiteral("ufw"), {notRoot, 1}}, {QStringLiteral("systemctl"), {states, 0}}};
        };
        const Entries ufwOff{{QStringLiteral("/etc/ufw/ufw.conf"), "# comment\nENABLED=no\nLOGLEVEL=low\n"}};
        const Entries ufwOn{{QStringLiteral("/etc/ufw/ufw.conf"), "ENABLED=yes\n"}};
        QTest::newRow("ufw's unit with ufw switched on")
            << ufwOn << units("active\ninactive\ninactive\n") << std::optional(true);
        // An active unit is not enough for ufw: with the same states as in the row above,
        // ENABLED=no turns the answer to false.
        QTest::newRow("ufw's unit with ufw switched off")
            << ufwOff << units("active\ninactive\ninactive\n") << std::optional(false);
        QTest::newRow("nftables' unit with an input chain")
            << Entries{{QStringLiteral("/etc/nftables.conf"),
                        "table inet filter {\n chain input {\n  type filter hook input priority filter; policy "
                        "drop;\n"}}
            << units("inactive\ninactive\nactive\n") << std::optional(true);
        // The nftables unit runs, but its file has no chain on the input hook, so nothing filters
        // what comes in.
        QTest::newRow("nftables' unit with only a nat table")
            << Entries{{QStringLiteral("/etc/nftables.conf"), "table ip nat {\n chain postrouting {\n"}}
            << units("inactive\ninactive\nactive\n") << std::optional(false);
        QTest::newRow("no unit runs") << Entries{} << units("inactive\ninactive\nfailed\n") << std::optional(false);
        // Empty output is no list of states, so the result is unknown, unlike the row above, where
        // three units are reported as not running.
        QTest::newRow("systemd does not answer")
            << Entries{} << Replies{{QStringLiteral("systemctl"), {"", 1}}} << std::optional<bool>();
        // What root reads from the tools themselves.
        QTest::newRow("ufw as root") << Entries{}
                                     << Replies{{QStringLiteral("ufw"), {"Status: active\n\nTo Action From\n", 0}}}
                                     << std::optional(true);
        QTest::newRow("nft as root, without ufw")
            << Entries{}
            << Replies{{QStringLiteral("nft"),
                        {"table inet filter {\n chain input {\n  type filter hook input priority 0;\n"}}}
            << std::optional(true);
        // A clear "inactive" from ufw does not end the search: the second systemctl line shows
        // firewalld running, and that decides.
        QTest::newRow("ufw inactive as root, firewalld runs")
            << Entries{}
            << Replies{{QStringLiteral("ufw"), {"Status: inactive\n", 0}},
                       {QStringLiteral("systemctl"), {"inactive\nactive\ninactive\n", 0}}}
            << std::optional(true);
    }
    void firewall()
    {
        QFETCH(Entries, entries);
        QFETCH(Replies, replies);
        QFETCH(std::optional<bool>, on);
        QCOMPARE(statusOf(entries, replies).firewall, on);
    }

    void allOnOnlyWhenAllAreKnownAndOn()
    {
        QVERIFY(Status({true, true, true, true}).allOn());
        // An unknown answer counts against allOn just as false does, so a status that was never
        // read cannot pass as fully protected.
        QVERIFY(!Status({true, true, std::nullopt, true}).allOn());
        QVERIFY(!Status({true, false, true, true}).allOn());
        QVERIFY(!Status().allOn());
    }
};

TAVRIN_TEST(SecurityStatusTest)
#include "SecurityStatusTest.moc"
