/*
 * Writes a shell script named git into a test's home folder and later reads back the runs it
 * refused. standIn puts the real git's path into the script and keeps the script's own path in a
 * static, which git() hands out; until then git() searches PATH. The script and printRefusedRuns
 * share only the records folder and the run. prefix of its file names.
 */
#include "tests/support/LauncherGitStandIn.h"

#include "tests/support/StandInScript.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

namespace tavrin::test::launcherGit {

namespace {

// Whether the run carries the launcher's marks; a count that is no number ends the loop.
constexpr char launched[] = R"(launched() {
  [ "$1" = --no-pager ] && [ "$2" = -C ] || return 1
  [ "${GIT_ALLOW_PROTOCOL-}" = none ] && [ "${GIT_OPTIONAL_LOCKS-}" = 0 ] || return 1
  i=0
  while [ "$i" -lt "${GIT_CONFIG_COUNT:-0}" ] 2>/dev/null; do
    eval "key=\${GIT_CONFIG_KEY_$i-} value=\${GIT_CONFIG_VALUE_$i-}"
    [ "$key" = core.hooksPath ] && [ "$value" = /dev/null ] && return 0
    i=$((i + 1))
  done
  return 1
}
)";

QString& standInPath()
{
    static QString path;
    return path;
}

} // namespace

void standIn(const QString& home, const QString& records)
{
    const QString real = QStandardPaths::findExecutable(QStringLiteral("git"));
    if (real.isEmpty())
        return;
    QDir().mkpath(home + QStringLiteral("/.local/bin"));
    QDir().mkpath(records);
    standInPath() = home + QStringLiteral("/.local/bin/git");
    // A run of `git --version` alone, or one with the launcher's marks, is replaced by the real
    // git through exec, so its output and status are the real ones. A plain `git status` falls
    // through, is recorded under the shell's process number and exits with 97.
    writeStandIn(standInPath(),
                 QByteArray(launched) + "real=" + shellQuoted(real) + "\n"
                     + "if { [ \"$#\" -eq 1 ] && [ \"$1\" = --version ]; } || launched \"$@\"; then\n"
                       "  exec \"$real\" \"$@\"\n"
                       "fi\n"
                       "printf 'in %s: git %s\\n' \"$PWD\" \"$*\" | record "
                     + shellQuoted(records) + "/run.$$\n"
                     + "echo \"git started without the launcher's settings: git $*\" >&2\n"
                       "exit 97\n");
}

QString git()
{
    return standInPath().isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("git")) : standInPath();
}

int printRefusedRuns(const QString& records)
{
    // A records folder that does not exist lists nothing, so the count is 0.
    const QStringList runs = QDir(records).entryList({QStringLiteral("run.*")}, QDir::Files, QDir::Name);
    int found = 0;
    for (const QString& name : runs) {
        if (name.contains(QLatin1String(".part.")))
            continue;
        QFile run(records + u'/' + name);
        if (!run.open(QIODevice::ReadOnly))
            continue;
        std::fprintf(stderr, "FAIL: the program ran git without the launcher (common/GitRequest) %s",
                     run.readAll().constData());
        ++found;
    }
    return found;
}

} // namespace tavrin::test::launcherGit
