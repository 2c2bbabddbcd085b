// SPDX-License-Identifier: GPL-3.0-or-later
#include "MaskedField.h"

// Shapes text to a mask as it is edited, so the field holds only what the mask allows. MaskedField
// hands its mask to a MaskValidator, which the line edit consults on each change. There validate()
// lets apply() rebuild the whole text from the start, then refuses the edit or puts the rebuilt
// text in its place.
MaskValidator::MaskValidator(const QString &mask, QObject *parent)
    : QValidator(parent)
    , m_mask(mask)
{}

std::optional<QString> MaskValidator::apply(const QString &text) const
{
    QString out;
    int next = 0; // the next character of text to place
    enum class Case
    {
        Keep,
        Upper,
        Lower
    } letterCase = Case::Keep;
    // The walk ends when the text runs out, so a short entry gets no trailing literals. With
    // "###.###", "1185" becomes "118.5": the point is put in while the 5 waits for the next slot.
    for (const QChar slot : m_mask) {
        if (next >= text.size())
            break;
        if (slot == QLatin1Char('>')) {
            letterCase = Case::Upper;
            continue;
        }
        if (slot == QLatin1Char('<')) {
            letterCase = Case::Lower;
            continue;
        }
        QChar c = text.at(next);
        const bool placeholder =
            slot == QLatin1Char('#') || slot == QLatin1Char('?') || slot == QLatin1Char('A');
        if (!placeholder) {
            // A literal: taken from the text when typed, put in otherwise.
            out.append(slot);
            if (c == slot)
                ++next;
            continue;
        }
        const bool fits = (slot == QLatin1Char('#') && c.isDigit()) ||
                          (slot == QLatin1Char('?') && c.isLetter()) ||
                          (slot == QLatin1Char('A') && c.isLetterOrNumber());
        if (!fits)
            return std::nullopt;
        if (letterCase == Case::Upper)
            c = c.toUpper();
        else if (letterCase == Case::Lower)
            c = c.toLower();
        out.append(c);
        ++next;
    }
    // Characters left after the last slot refuse the whole text, as "1234" does under "###".
    if (next < text.size())
        return std::nullopt;
    return out;
}

QValidator::State MaskValidator::validate(QString &input, int &pos) const
{
    const auto shaped = apply(input);
    if (!shaped)
        return Invalid;
    if (*shaped != input) {
        // An inserted literal lengthens the text, so a cursor at the end must move to the new end;
        // elsewhere it stays.
        const bool atEnd = pos >= input.size();
        input = *shaped;
        if (atEnd)
            pos = static_cast<int>(input.size());
    }
    return Acceptable;
}

MaskedField::MaskedField(QWidget *parent)
    : QLineEdit(parent)
{}

void MaskedField::setMask(const QString &mask)
{
    clear();
    if (mask == m_mask && (mask.isEmpty() || validator()))
        return;
    m_mask = mask;
    const QValidator *old = validator();
    setValidator(mask.isEmpty() ? nullptr : new MaskValidator(mask, this));
    // A line edit does not delete a validator it lets go, so the old one is freed here, after it
    // has been replaced.
    delete old;
}
