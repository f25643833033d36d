/*
 * Supplies the legend's texts and symbol names as constant data. The header and footnote strings
 * are made on each call, while the sections are built once and shared by reference.
 */
#include "Tavrin/Projects/ListLegend.h"

namespace tavrin::ListLegend {

QString headerTitle()
{
    return QStringLiteral("The Three Stages");
}

QString headerSymbol()
{
    return QStringLiteral("antenna.radiowaves.left.and.right");
}

QString headerText()
{
    // The adjacent literals join into one string, so each piece must keep its trailing space.
    return QStringLiteral("Git = facts (~1 s per project) · Triage = quick AI card (~10 s) · Deep = agent (~60 s). "
                          "“Scan” chains Git + triage automatically — and counts local projects only (remote repos are "
                          "not scanned).");
}

const std::vector<Section>& sections()
{
    // Built on the first call, which C++ makes thread-safe for a local static, and kept until the
    // program ends. Callers may therefore hold the returned reference.
    static const std::vector<Section> all = [] {
        // The texts contain characters outside ASCII, such as "·", "⌘" and curly quotes, so the
        // bytes are decoded explicitly as UTF-8.
        const auto s = [](const char* text) { return QString::fromUtf8(text); };
        // Each section is a title followed by its rows, and each row is a symbol name followed by
        // its text. Both halves of a row are strings, so a swapped pair would compile and show the
        // symbol's name as text. Sections and rows keep the order written here.
        return std::vector<Section>{
            {s("Badges (before the name)"),
             {{s("person.fill"), s("Your own repo (your username)")},
              {s("building.2.fill"), s("Your own organization (e.g. harnisk-dev)")},
              {s("arrow.triangle.branch"), s("Fork / someone else’s repo — the rules only propose here, you decide")},
              {s("lock.fill"), s("Private repo")},
              {s("globe"), s("Public repo")},
              {s("icloud"), s("Only on GitHub — not cloned")},
              {s("zzz"), s("Retired")},
              {s("archivebox"), s("Archived on GitHub")}}},
            {s("Proposal"),
             {{s("circle.fill"),
               s("The verdict word is the only color: green Continue · orange Park · red Stop · purple Merge")},
              {s("textformat.abc"), s("After it the confidence as a word: clear · likely · open — or review date")},
              {s("checkmark.circle.fill"), s("Checkmark = decided; the reason stands next to it")},
              {s("slider.horizontal.3"),
               s("Click the verdict or right-click to decide (keys on the detail page: ⌘⇧W · P · S · Z)")}}},
            {s("Columns & Rows"),
             {{s("checkmark.square"), s("Select = for the batch deep analysis")},
              {s("star.fill"), s("Fav = your favorites (1–5, given on the detail page)")},
              {s("link"), s("Click the name → detail · click the commit → GitHub")},
              {s("calendar"), s("Stale = days since the last commit, computed live")},
              {s("arrow.down.circle"), s("On GitHub rows: Clone · Archive · Delete")}}},
        };
    }();
    return all;
}

QString footnote()
{
    return QStringLiteral("Double-click opens the detail page. Sort by clicking the column headers.");
}

} // namespace tavrin::ListLegend
