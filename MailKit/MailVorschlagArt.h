#pragma once

// The kind of a to-do proposal from a mail header, with its short name and the rule behind it.

#include "common/EnumText.h"

#include <QString>

#include <array>
#include <utility>

namespace tavrin::mail {

enum class MailVorschlagArt { sicherheit, frist, fehler, geld };

constexpr std::array<MailVorschlagArt, 4> alleVorschlagArten{MailVorschlagArt::sicherheit, MailVorschlagArt::frist,
                                                             MailVorschlagArt::fehler, MailVorschlagArt::geld};

// The short name shown on a proposal.
QString label(MailVorschlagArt art);
// The line that says which rule made the proposal.
QString grund(MailVorschlagArt art);

} // namespace tavrin::mail

template <>
struct tavrin::EnumText<tavrin::mail::MailVorschlagArt> {
    static constexpr std::pair<tavrin::mail::MailVorschlagArt, const char*> values[] = {
        {tavrin::mail::MailVorschlagArt::sicherheit, "sicherheit"},
        {tavrin::mail::MailVorschlagArt::frist, "frist"},
        {tavrin::mail::MailVorschlagArt::fehler, "fehler"},
        {tavrin::mail::MailVorschlagArt::geld, "geld"},
    };
};
