#pragma once

// Between the Inbox headers and the rows of the header cache, which keep only what the coding
// agents may read of a mail: never its text.

#include "MailKit/MailKopf.h"
#include "portfolio-library/MailHeaderCache.h"

#include <QDateTime>
#include <QString>

#include <span>

namespace tavrin::MailCacheRows {

MailHeaderCache::Row rowOf(const mail::MailKopf& kopf);
// A header with the row's fields and plain defaults for the rest; a bucket that is none of
// the four reads as a notice.
mail::MailKopf headerOf(const MailHeaderCache::Row& row);

// The account's cache record of the headers of `konto` among `koepfe`, in their order.
MailHeaderCache cacheOf(const QString& konto, const QString& address, const QDateTime& at,
                        std::span<const mail::MailKopf> koepfe);

} // namespace tavrin::MailCacheRows
