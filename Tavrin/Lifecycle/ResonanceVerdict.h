#pragma once

// The AI's judgement of one resonance cluster, and a lenient reader for model answers.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavrin {

struct ResonanceVerdict final {
    // "duplikat", "merge", "synergie", "unabhaengig" or whatever the model wrote.
    QString typ;
    QString begruendung;
    QString empfehlung;
    // The project to merge into.
    std::optional<QString> mergeZiel;

    bool operator==(const ResonanceVerdict&) const = default;

    // Strict: "typ", "begruendung" and "empfehlung" required; throws json::DecodeError.
    static ResonanceVerdict fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    // The first that decodes: the whole answer; the text between the first two code fences
    // (a language tag right after the opening fence dropped); the text from the first "{"
    // through the last "}". Absent when none does.
    static std::optional<ResonanceVerdict> parse(const QString& answer);
};

} // namespace tavrin
