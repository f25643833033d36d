#include "common/DestructiveCommands.h"

namespace tavrin::destructiveCommands {

const QStringList& patternSources()
{
    static const QStringList sources{
        QStringLiteral(R"(\bmove\s+to\s+trash\b)"),
        QStringLiteral(R"(\bdelete\b)"),
        QStringLiteral(R"(\barchive\b)"),
        QStringLiteral(R"(\bempty\s+trash\b)"),
        QStringLiteral(R"(\bapply\b)"),
        QStringLiteral(R"(\bstop\b)"),
        // Removal and its kin: files, rows, rules, keys, drafts.
        QStringLiteral(R"(\btrash\b)"),
        QStringLiteral(R"(\bremove\b)"),
        QStringLiteral(R"(\bdiscard\b)"),
        QStringLiteral(R"(\bfree\s+up\b)"),
        QStringLiteral(R"(\bclean\s*up\b)"),
        QStringLiteral(R"(\bforget\b)"),
        QStringLiteral(R"(\brevoke\b)"),
        QStringLiteral(R"(\buninstall\b)"),
        // Projects leave the list or merge into another.
        QStringLiteral(R"(\bretire\b)"),
        QStringLiteral(R"(\bmerge\b)"),
        // Overwriting what is kept.
        QStringLiteral(R"(\breset\b)"),
        QStringLiteral(R"(\bfresh\s+settings\b)"),
        QStringLiteral(R"(\breplace\b)"),
        QStringLiteral(R"(\bwrite\s+again\b)"),
        QStringLiteral(R"(\bundo\b)"),
        QStringLiteral(R"(\binstall\b)"),
        // Ending what runs: the program itself, machines, jobs, agents.
        QStringLiteral(R"(\bquit\b)"),
        QStringLiteral(R"(\bshut\s*down\b)"),
        QStringLiteral(R"(\bturn\s+off\b)"),
    };
    return sources;
}

} // namespace tavrin::destructiveCommands
