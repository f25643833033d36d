#include "tests/support/GitThatStopsStarting.h"

#include "tests/support/LauncherGitStandIn.h"
#include "tests/support/StandInScript.h"

#include <QDir>
#include <QFile>

namespace tavrin::test {

void gitThatStopsStartingAfter(const QString& folder, const QString& lastServed)
{
    QDir().mkpath(folder);
    // A link there (a tool folder's to the real git) is replaced, never written through.
    QFile::remove(folder + QStringLiteral("/git"));
    // The new text goes in by a rename: this shell still reads its own, unchanged file.
    writeStandIn(folder + QStringLiteral("/git"),
                 "real=" + shellQuoted(launcherGit::git()) + "\nlast=" + shellQuoted(lastServed)
                     + "\n"
                       "for argument in \"$@\"; do\n"
                       "  if [ \"$argument\" = \"$last\" ]; then\n"
                       "    printf '#!/nonexistent/interpreter\\n' > \"$0.next\" && chmod 700 \"$0.next\" && "
                       "mv -f -- \"$0.next\" \"$0\"\n"
                       "  fi\n"
                       "done\n"
                       "exec \"$real\" \"$@\"\n");
}

} // namespace tavrin::test
