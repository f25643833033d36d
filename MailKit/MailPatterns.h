#pragma once

// How every fixed pattern of the mail library is compiled: each "\b" stands for an ASCII word
// boundary, so that ä, ö, ü and other non-ASCII letters count as non-word characters, and a
// fixed pattern that does not compile stops the program. Callers keep the compiled pattern in a
// function-local static, so it is built once, on first use, and then only read.

#include <QRegularExpression>
#include <QString>

namespace tavrin::mail {

// A position between one of A–Z, a–z, 0–9, "_" and any other character or the text's edge.
QString asciiWordBoundary();

// `pattern` with every "\b" replaced by asciiWordBoundary(), compiled with Unicode properties.
QRegularExpression compileMailPattern(const QString& pattern, QRegularExpression::PatternOptions options = {});

// The same, case-insensitive.
QRegularExpression compileMailPatternIgnoringCase(const QString& pattern);

// True when `pattern` is found anywhere in `text`.
bool foundIn(const QRegularExpression& pattern, const QString& text);

} // namespace tavrin::mail
