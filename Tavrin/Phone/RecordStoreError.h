#pragma once

// A failure of the record store behind the phone exchange. The codes are the ones the exchange
// tells apart; everything else is `other`.

#include <QString>

#include <stdexcept>

namespace tavrin {

class RecordStoreError final : public std::runtime_error {
public:
    enum class Code {
        other,
        unknownItem, // the record is not there (HTTP 404)
        serverRecordChanged, // someone saved the record since it was read (HTTP 412)
        zoneNotFound, // the collection of the records does not exist yet
        retryLater, // the server could not be reached or answered for now
        tooLarge, // the answer passed its cap and was not read
        unreadable, // the answer is not a record: not JSON, or of the wrong types
    };

    RecordStoreError(Code code, const QString& description);

    Code code() const { return m_code; }

private:
    Code m_code;
};

} // namespace tavrin
