/*
 * Folds several answers about one message into one row, where a part's mark in `parts`, not its
 * value, decides what is copied.
 */
#include "MailKit/ImapFetchRow.h"

namespace tavrin::mail {

namespace {

template <typename T>
void takeIf(const ImapFetchRow& later, ImapFetchRow::Part part, T ImapFetchRow::*member, ImapFetchRow& into)
{
    // Testing the mark lets an empty value win: flags {\Seen}, then an answer carrying Flags with
    // an empty set, leave no flags.
    if (later.parts.testFlag(part))
        into.*member = later.*member;
}

} // namespace

void ImapFetchRow::merge(const ImapFetchRow& later)
{
    takeIf(later, Part::Flags, &ImapFetchRow::flags, *this);
    takeIf(later, Part::Labels, &ImapFetchRow::labels, *this);
    takeIf(later, Part::Thread, &ImapFetchRow::thread, *this);
    takeIf(later, Part::MsgId, &ImapFetchRow::msgId, *this);
    takeIf(later, Part::InternalDate, &ImapFetchRow::internalDate, *this);
    takeIf(later, Part::Envelope, &ImapFetchRow::envelope, *this);
    takeIf(later, Part::Body, &ImapFetchRow::body, *this);
    takeIf(later, Part::Headers, &ImapFetchRow::headers, *this);
    takeIf(later, Part::Source, &ImapFetchRow::source, *this);
    // A union, so parts from earlier answers stay marked.
    parts |= later.parts;
}

} // namespace tavrin::mail
