#pragma once

// Splits one response line (or its rest) into values: atoms, quoted strings, literals,
// parenthesised lists and NIL. Throws ImapError::malformed for an unclosed list or quote, a
// stray ")", a bad literal, or lists nested more than 63 deep.

#include "MailKit/ImapValue.h"

#include <QByteArray>

#include <vector>

namespace tavrin::mail {

class ImapTokenizer final {
public:
    explicit ImapTokenizer(const QByteArray& line, qsizetype start = 0);

    std::vector<ImapValue> values(bool inList = false, int depth = 0);

private:
    ImapValue quoted();
    ImapValue literal();
    ImapValue atom();

    const QByteArray& m_line;
    qsizetype m_position;
};

} // namespace tavrin::mail
