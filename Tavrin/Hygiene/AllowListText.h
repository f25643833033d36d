#pragma once

// The allow list of an agent's settings as text: which list takes effect (the last
// "permissions" member of the file and its last "allow" member, as JSON readers take duplicate
// keys), its rules, and the file's bytes with rules taken out of it or added to its end. Only
// the list's own text changes; the white space between its items is kept, so a list written
// one item a line stays so, CRLF line ends included.

#include "Tavrin/Hygiene/JsonLayout.h"
#include "common/Result.h"

#include <QByteArray>
#include <QStringList>

#include <set>

namespace tavrin::AllowListText {

// The rules of the list that takes effect, in order; items that are not strings are left out.
QStringList rules(const JsonLayout& layout);

// `bytes` (read as `layout`) without the list's string items that are in `rules`, each with the
// one comma that parts it from its neighbour; `removed` gets the texts that went, in order.
QByteArray without(const QByteArray& bytes, const JsonLayout& layout, const std::set<QString>& rules,
                   QStringList& removed);

// `bytes` with `rules` added at the end of the list, the list (and "permissions") added when the
// file has none; a failure when the file's "permissions" or "allow" is something else than an
// object and a list.
Result<QByteArray> with(const QByteArray& bytes, const JsonLayout& layout, const QStringList& rules);

} // namespace tavrin::AllowListText
