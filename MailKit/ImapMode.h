/*
 * Holds a session's kind together with a sub-mode that counts only for sorting or actions. The
 * factory functions fill the unused sub-mode with a fixed default, and the EnumText tables below
 * give the sub-modes their text names.
 */
#pragma once

// The mode of one IMAP session; it decides which commands the session may send.

#include "common/EnumText.h"

namespace tavrin::mail {

enum class SortierModus { Einsortieren, Zurueck };
enum class AktionsModus { Erledigt, ErledigtZurueck, Papierkorb, PapierkorbZurueck };

struct ImapMode {
    enum class Kind { Sort, Aktion, NurLesen, Entwurf };

    // A mode built without arguments can only read; writing has to be asked for.
    Kind kind = Kind::NurLesen;
    SortierModus sortier = SortierModus::Einsortieren; // only for Kind::Sort
    AktionsModus aktion = AktionsModus::Erledigt; // only for Kind::Aktion

    static ImapMode sort(SortierModus modus) { return {Kind::Sort, modus, AktionsModus::Erledigt}; }
    static ImapMode aktionen(AktionsModus modus) { return {Kind::Aktion, SortierModus::Einsortieren, modus}; }
    static ImapMode nurLesen() { return {Kind::NurLesen}; }
    static ImapMode entwurf() { return {Kind::Entwurf}; }

    // A sub-mode counts only under its own kind: two NurLesen modes are equal whatever `sortier`
    // holds, while sort(Einsortieren) and sort(Zurueck) differ.
    bool operator==(const ImapMode& other) const
    {
        return kind == other.kind && (kind != Kind::Sort || sortier == other.sortier)
            && (kind != Kind::Aktion || aktion == other.aktion);
    }
};

} // namespace tavrin::mail

namespace tavrin {

// Nothing here ties the table to the enum, so a new enumerator needs its pair added by hand.
template <>
struct EnumText<mail::SortierModus> {
    static constexpr std::pair<mail::SortierModus, const char*> values[] = {
        {mail::SortierModus::Einsortieren, "einsortieren"}, {mail::SortierModus::Zurueck, "zurueck"}};
};

template <>
struct EnumText<mail::AktionsModus> {
    static constexpr std::pair<mail::AktionsModus, const char*> values[] = {
        {mail::AktionsModus::Erledigt, "erledigt"},
        {mail::AktionsModus::ErledigtZurueck, "erledigtZurueck"},
        {mail::AktionsModus::Papierkorb, "papierkorb"},
        {mail::AktionsModus::PapierkorbZurueck, "papierkorbZurueck"}};
};

} // namespace tavrin
