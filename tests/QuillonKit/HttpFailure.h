#pragma once

// A thrown HTTP answer outside 200–299, as the kit's service client throws one, for the tests
// of what the local state reads from a failed call.

#include "QuillonKit/Wire/HttpStatusCarrier.h"

#include <stdexcept>

namespace tavrin::test {

class HttpFailure final : public std::runtime_error, public quillon::HttpStatusCarrier {
public:
    HttpFailure(qint64 status, QString body)
        : std::runtime_error("httpStatus(" + std::to_string(status) + ")"), m_status(status), m_body(std::move(body))
    {
    }
    qint64 httpStatusCode() const override { return m_status; }
    QString httpBodyText() const override { return m_body; }

private:
    qint64 m_status;
    QString m_body;
};

} // namespace tavrin::test
