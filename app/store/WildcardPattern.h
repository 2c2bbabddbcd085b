// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Wildcard patterns as the search screens use them, compared without regard to
// case (i, I, the dotted capital and the dotless small i all alike) against a
// whole text: "*" stands for any run of characters (none too),
// "?" for one character, "#" for one digit, and "[...]" for one character from
// a list of characters and ranges ("[a-c]"), or not from it after a leading "!"
// ("[!0-9]"); "[]" stands for nothing. Any other character stands for itself, so
// "[*]" or "[[]" is how a pattern asks for a "*" or a "[".

#include <QSqlDatabase>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class WildcardPattern
{
public:
    // The compiled pattern, or nullopt with a sentence in error when it is
    // malformed: a "[" that is never closed, or a range that runs backwards.
    static std::optional<WildcardPattern> compile(QStringView pattern, QString *error = nullptr);

    bool matches(QStringView text) const;

private:
    struct Range
    {
        char16_t first;
        char16_t last;
    };
    struct Token
    {
        enum Kind : unsigned char
        {
            Literal,
            AnyOne,
            Digit,
            AnyRun,
            List
        };
        Kind kind;
        bool negated = false;
        char16_t literal = 0;        // folded, for Literal
        std::vector<Range> ranges{}; // folded, for List
    };

    bool matchesOne(const Token &token, char16_t folded) const;

    std::vector<Token> m_tokens;
};

// A pattern that matches exactly text, every wildcard character in it made literal.
QString literalPattern(const QString &text);

// The name of the SQL function registered below: wildcardmatch(text, pattern) is
// 1 when text matches pattern, 0 when not, NULL for a NULL text or pattern, and
// an error (failing the statement) for a malformed pattern.
inline constexpr char WildcardFunctionName[] = "wildcardmatch";

// Registers wildcardmatch on an open SQLite connection. Returns false with a
// sentence in error when the connection is not one it can extend.
bool registerWildcardFunction(const QSqlDatabase &db, QString *error);
