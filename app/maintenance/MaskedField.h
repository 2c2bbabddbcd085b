// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An edit field with an input mask in the program's own notation: "#" takes a
// digit, "?" a letter, "A" a letter or a digit, ">" turns what follows to
// capitals, "<" to small letters; any other character is a literal that is put
// in by itself. Unlike a fixed-width mask the field may hold fewer characters
// than the mask, and an empty field is empty (no placeholders or literals).

#include <QLineEdit>
#include <QValidator>

#include <optional>

class MaskValidator : public QValidator
{
    Q_OBJECT

public:
    explicit MaskValidator(const QString &mask, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

    // The text as the mask makes it (capitals forced, literals put in), or an
    // empty optional when the mask refuses it.
    std::optional<QString> apply(const QString &text) const;

private:
    QString m_mask;
};

class MaskedField : public QLineEdit
{
    Q_OBJECT

public:
    explicit MaskedField(QWidget *parent = nullptr);

    QString mask() const { return m_mask; }
    // Sets the mask (an empty one takes anything) and empties the field.
    void setMask(const QString &mask);

private:
    QString m_mask;
};
