#pragma once

// Header records in date order, newest first, as pointers into the caller's records: a refresh
// holds thousands of headers, each far larger than a pointer.

#include "MailKit/MailKopf.h"

#include <span>
#include <vector>

namespace tavrin::mail {

// Newest first as QDateTime orders dates (an invalid date is older than every valid one); records
// of the same date keep their order. The pointers stay valid while `koepfe` is unchanged.
std::vector<const MailKopf*> newestFirst(std::span<const MailKopf> koepfe);

} // namespace tavrin::mail
