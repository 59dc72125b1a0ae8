// A small reader of rich text (RTF) into a QTextDocument, since Qt reads none: groups, paragraphs, bold,
// italic, underline, font size, colours from the colour table, \'hh and \uN characters. Everything else
// is skipped. Input from outside is bounded: deep nesting, long words and numbers never crash it.
#pragma once

#include <QString>

class QTextDocument;

namespace ui {

struct tRtfLimits {
    int MaxDepth = 64;                    // deeper groups are skipped whole
    qsizetype MaxChars = 4 * 1024 * 1024; // characters read at most
    int MaxColors = 256;                  // colour-table entries kept
};

// Replaces the document's content. A text that does not begin with "{\rtf" is shown as plain text.
// baseSize is the point size of text without \fs. False when the text was damaged (unbalanced, too deep
// or too long); the document then shows what could be read.
bool ReadRtf(const QString& rtf, QTextDocument& document, double baseSize = 11,
             const tRtfLimits& limits = {});

} // namespace ui
