#pragma once

// Why the tester service refused a tester at its access gate: the phone is not confirmed yet, or
// the account is not approved yet. The service says so with a 403 whose JSON body names the
// reason in its "error" member.

#include "QuillonKit/Wire/HttpStatusCarrier.h"
#include "common/EnumText.h"

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

namespace tavrin::quillon {

enum class QVNGateError { phoneRequired, approvalRequired };

namespace gateErrors {

// The raw value matched exactly ("phone_required", "approval_required"); absent otherwise.
std::optional<QVNGateError> fromRawValue(const QString& text);
QString rawValue(QVNGateError gate);

// From the body of a refused answer: a JSON object whose "error" member is one of the raw values.
std::optional<QVNGateError> fromBody(const QString& body);
// Only a 403 carries a gate error, whatever other statuses say in their body.
std::optional<QVNGateError> fromAnswer(const HttpAnswer& answer);
// From any thrown error: only the kit's HTTP status error can carry one.
std::optional<QVNGateError> from(const std::exception_ptr& error);

// The text shown to the tester, in German or English.
QString message(QVNGateError gate, bool german);

} // namespace gateErrors

// A gate error thrown where a call must stop, its text the English message.
class QVNGateRefusal final : public std::runtime_error {
public:
    explicit QVNGateRefusal(QVNGateError gate);
    QVNGateError gate() const { return m_gate; }

private:
    QVNGateError m_gate;
};

} // namespace tavrin::quillon

template <>
struct tavrin::EnumText<tavrin::quillon::QVNGateError> {
    static constexpr std::pair<tavrin::quillon::QVNGateError, const char*> values[] = {
        {tavrin::quillon::QVNGateError::phoneRequired, "phone_required"},
        {tavrin::quillon::QVNGateError::approvalRequired, "approval_required"},
    };
};
