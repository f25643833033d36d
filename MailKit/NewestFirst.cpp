/*
 * Sorts small key records instead of the headers and returns pointers into the caller's span, so
 * no MailKopf is copied.
 */
#include "MailKit/NewestFirst.h"

#include <algorithm>

namespace tavrin::mail {

std::vector<const MailKopf*> newestFirst(std::span<const MailKopf> koepfe)
{
    // Each date's key is taken once; comparing QDateTimes would convert both on every step.
    struct Entry {
        bool valid;
        qint64 msecs;
        const MailKopf* kopf;
    };
    std::vector<Entry> entries;
    entries.reserve(koepfe.size());
    for (const MailKopf& kopf : koepfe)
        entries.push_back({kopf.datum.isValid(), kopf.datum.isValid() ? kopf.datum.toMSecsSinceEpoch() : 0, &kopf});
    // Validity is compared before time, so the placeholder 0 of an invalid date cannot outrank a
    // valid date before 1970, whose milliseconds are negative.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.valid != b.valid ? a.valid : a.msecs > b.msecs; });
    std::vector<const MailKopf*> sorted;
    sorted.reserve(entries.size());
    for (const Entry& entry : entries)
        sorted.push_back(entry.kopf);
    return sorted;
}

} // namespace tavrin::mail
