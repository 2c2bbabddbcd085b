// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberFormat.h"

#include <cmath>

// Turns a figure into display text by rounding the magnitude, trimming both ends and adding the
// sign last, and turns such text back into a figure by converting its longest number-like prefix.
QString formatPattern(double value, int decimals, bool showPoint)
{
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::floor(std::fabs(value) * scale + 0.5) / scale;
    QString digits = QString::number(rounded, 'f', decimals);
    if (decimals > 0) {
        // At two decimals 12.00 shrinks to 12. and then to 12; the guard on decimals keeps the
        // zero of 360.
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        if (digits.endsWith(QLatin1Char('.')))
            digits.chop(1);
    }
    // "#" placeholders show no leading zero.
    if (digits.startsWith(QLatin1String("0")))
        digits.remove(0, 1);
    if (showPoint && !digits.contains(QLatin1Char('.')))
        digits.append(QLatin1Char('.'));
    // Testing rounded keeps -0.001 at two decimals from gaining a minus.
    if (value < 0 && rounded != 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

double leadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() &&
        (trimmed[end] == QLatin1Char('-') || trimmed[end] == QLatin1Char('+')))
        ++end;
    bool seenPoint = false;
    while (end < trimmed.size()) {
        const QChar c = trimmed[end];
        if (c == QLatin1Char('.') && !seenPoint)
            seenPoint = true;
        else if (!c.isDigit())
            break;
        ++end;
    }
    bool ok = false;
    // An empty prefix or a lone sign fails here and gives 0.
    const double number = trimmed.left(end).toDouble(&ok);
    return ok ? number : 0.0;
}
