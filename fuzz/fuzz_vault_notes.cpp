// Notes of the user's vault with their status blocks: the front matter, wiki links and work
// paths read from any text, the hand-over under a heading, and the status block put into a note.
// Putting the same block in twice changes nothing the second time: a note is never rewritten
// for nothing, nor does it grow a second block.

#include "Tavrin/Callouts/ObsidianVault.h"
#include "Tavrin/Callouts/VaultWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

namespace {

const QString& statusBlock()
{
    static const QString block = [] {
        VaultWriter::Stand stand;
        stand.decision = QStringLiteral("Park");
        stand.goal = QStringLiteral("Ship the importer");
        stand.openZurufe = 2;
        stand.handover = {QStringLiteral("Tests are green")};
        stand.day = QStringLiteral("2026-12-18");
        return VaultWriter::block(stand);
    }();
    return block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString note = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    ObsidianVault::frontmatter(QStringLiteral("status"), note);
    ObsidianVault::linkTitles(note);
    ObsidianVault::workPaths(note);
    VaultWriter::handover(note, VaultWriter::handoverLines);
    const QString once = VaultWriter::apply(statusBlock(), note);
    if (VaultWriter::apply(statusBlock(), once) != once)
        std::abort();
    return 0;
}
