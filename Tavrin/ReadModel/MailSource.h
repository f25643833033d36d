#pragma once

// Where other features read mail's switch and the accounts' own addresses: the mail slice
// provides it while it lives and answers from the configuration at the moment it is asked.

#include "Tavrin/ReadModel/MailReading.h"

namespace tavrin {

class WibbeltStore;

class MailSource {
public:
    virtual MailReading mailReading() const = 0;

protected:
    MailSource() = default;
    ~MailSource() = default;
    MailSource(const MailSource&) = default;
    MailSource& operator=(const MailSource&) = default;
};

// The same through the store: off with no address while no mail is attached.
MailReading mailReading(const WibbeltStore& store);

} // namespace tavrin
