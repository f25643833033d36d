// What starts on its own, as any installer may have written it: the first byte picks a desktop
// autostart entry (.desktop), a systemd user unit (.service) or a crontab listing, each read
// through the autostart check's reader. An entry read is named by its own file, and a crontab
// gives at most one job for each of its lines.

#include "Tavrin/Hygiene/Autostart.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || !home().isValid())
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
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
