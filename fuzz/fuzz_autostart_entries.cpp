// What starts on its own, as any installer may have written it: the first byte picks a desktop
// autostart entry (.desktop), a systemd user unit (.service) or a crontab listing, each read
// through the autostart check's reader. An entry read is named by its own file, and a crontab
// gives at most one job for each of its lines. A first byte from 0xF0 on switches an entry off
// instead (one line set or added, every other line kept), or takes the camera out of a Flatpak
// override file (which then grants no camera).

#include "Tavrin/Hygiene/Autostart.h"
#include "Tavrin/Hygiene/AutostartSwitch.h"
#include "Tavrin/Hygiene/FlatpakOverrides.h"
#include "common/BoundedRead.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

namespace {

const QTemporaryDir& home()
{
    static const QTemporaryDir folder;
    return folder;
}

void entry(const QByteArray& bytes, const char* suffix)
{
    const QString path = home().path() + QStringLiteral("/entry") + QLatin1String(suffix);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    const std::vector<Autostart::Project> projects{
        {QStringLiteral("garten"), home().path() + QStringLiteral("/garten"), true}};
    const std::optional<Autostart::Job> job = Autostart::job(QFile::encodeName(path), Autostart::Job::Scope::user,
                                                             home().path(), projects);
    if (job && job->plist != path)
        std::abort(); // an entry known by another file's name
}

void hidden(const QByteArray& bytes)
{
    const QByteArrayList before = bytes.split('\n');
    QByteArrayList after = AutostartSwitch::hidden(bytes).split('\n');
    qsizetype i = 0;
    while (i < before.size() && i < after.size() && before.at(i) == after.at(i))
        ++i;
    if (i == after.size() && after.size() == before.size())
        return; // nothing to set it in
    if (i == after.size() || after.at(i) != "Hidden=true")
        std::abort(); // a line other than the one set
    if (after.size() == before.size() + 1)
        after.removeAt(i);
    else
        after[i] = before.value(i);
    if (after != before)
        std::abort();
}

void flatpakOverride(const QByteArray& bytes)
{
    const QString path = home().path() + QStringLiteral("/org.example.App");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    const QString camera = QStringLiteral("kTCCServiceCamera");
    if (!FlatpakOverrides::revoke(path, QStringLiteral("org.example.App"), camera))
        return;
    const std::optional<QByteArray> left = files::readAll(path, files::cap::settings);
    if (!left)
        std::abort();
    for (const Freigaben::Grant& grant : FlatpakOverrides::parse(QStringLiteral("org.example.App"), *left, false))
        if (grant.service == camera)
            std::abort(); // said taken back, still granted
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || !home().isValid())
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (data[0] >= 0xF0) {
        if (data[0] % 2 == 0)
            hidden(bytes);
        else
            flatpakOverride(bytes);
        return 0;
    }
    switch (data[0] % 3) {
    case 0:
        entry(bytes, ".desktop");
        break;
    case 1:
        entry(bytes, ".service");
        break;
    default: {
        const QString listing = QString::fromUtf8(bytes);
        if (qsizetype(Autostart::crontabJobs(listing, QStringLiteral("/home/u"), {}).size()) > listing.count(u'\n') + 1)
            std::abort();
        break;
    }
    }
    return 0;
}
