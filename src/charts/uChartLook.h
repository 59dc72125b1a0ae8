// Chart grid look and column widths: the look keys of a chart section read and written against the main
// grid's look as default, and the column-widths text.
#pragma once

#include "uData.h"
#include "uGridLook.h"

#include <QList>
#include <QString>

// The chart section's look keys, each with the default's value when absent; bands through GridBands.
tGridSettings ReadChartLook(tConfigData& cfg, const QString& section, const tGridSettings& def);
// Writes every key; a value equal to the default removes its key (bands: default true).
void WriteChartLook(tConfigData& cfg, const QString& section, const tGridSettings& look,
                    const tGridSettings& def);

// "3@40,25,2@60": runs of two or more equal widths as count@width, single widths as they are.
QString ColWidthsText(const QList<int>& widths);
// The widest column a stored width gives, in pixels.
inline constexpr int kMaxColWidth = 4096;
// The widths a stored text gives the first columns of a grid of colCount columns; -1 keeps a column as it
// is. Read as far as digits go; items past the last column are ignored; wider widths read as kMaxColWidth.
QList<int> ParseColWidths(const QString& text, int colCount);
