#pragma once

// Why a reply draft is refused; `what()` is the text the owner reads.

#include <QString>

#include <stdexcept>

namespace tavrin::mail {

class MailEntwurfProblem final : public std::runtime_error {
public:
    enum class Kind { adresse, betreff, text };

    explicit MailEntwurfProblem(Kind kind);

    Kind kind() const { return m_kind; }

    static QString userText(Kind kind);

private:
    Kind m_kind;
};

} // namespace tavrin::mail
