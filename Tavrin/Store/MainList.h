#pragma once

// The fixed catalogue of the main window's lists. The raw text names a list outside the
// window (help register, automation) and is the case name; the order is the sidebar's
// declaration order.

#include "common/EnumText.h"

#include <QMetaType>
#include <QString>

#include <array>
#include <optional>

namespace tavrin {

enum class MainList {
    Heute,
    Laeuft,
    Mac,
    Ziele,
    Todos,
    Arbeit,
    Sessions,
    Feierabend,
    Weiter,
    Park,
    Stopp,
    Unentschieden,
    Alle,
    Kosten,
    Abraeumen,
    OhneGit,
    Cloudflare,
    Mail,
    Eingang,
    ParaProjekte,
    Bereiche,
    Ressourcen,
    Archiv,
    Bericht,
    Prompts,
    Einstellungen,
};

template <>
struct EnumText<MainList> {
    static constexpr std::pair<MainList, const char*> values[] = {
        {MainList::Heute, "heute"},
        {MainList::Laeuft, "laeuft"},
        {MainList::Mac, "mac"},
        {MainList::Ziele, "ziele"},
        {MainList::Todos, "todos"},
        {MainList::Arbeit, "arbeit"},
        {MainList::Sessions, "sessions"},
        {MainList::Feierabend, "feierabend"},
        {MainList::Weiter, "weiter"},
        {MainList::Park, "park"},
        {MainList::Stopp, "stopp"},
        {MainList::Unentschieden, "unentschieden"},
        {MainList::Alle, "alle"},
        {MainList::Kosten, "kosten"},
        {MainList::Abraeumen, "abraeumen"},
        {MainList::OhneGit, "ohneGit"},
        {MainList::Cloudflare, "cloudflare"},
        {MainList::Mail, "mail"},
        {MainList::Eingang, "eingang"},
        {MainList::ParaProjekte, "paraProjekte"},
        {MainList::Bereiche, "bereiche"},
        {MainList::Ressourcen, "ressourcen"},
        {MainList::Archiv, "archiv"},
        {MainList::Bericht, "bericht"},
        {MainList::Prompts, "prompts"},
        {MainList::Einstellungen, "einstellungen"},
    };
};

namespace mainLists {

inline constexpr int count = 26;

// Every list, in declaration order.
const std::array<MainList, count>& all();
// The raw text ("heute", "ohneGit", …) and back; any other text names no list.
QString rawValue(MainList list);
std::optional<MainList> fromRawValue(const QString& text);
QString title(MainList list);
// The symbol name; the design kit draws it.
QString icon(MainList list);
// The fixed one-line subtitle, shown where a list has no live subtitle.
QString subtitle(MainList list);

} // namespace mainLists

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::MainList)
