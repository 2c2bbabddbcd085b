// SPDX-License-Identifier: GPL-3.0-or-later
#include "WildcardPattern.h"

#include "SqliteStatement.h"

#include <sqlite3.h>

namespace {

// Turkish writes the dotted and the dotless i as two letters, each with its own
// capital; Unicode's simple folding keeps them apart from i and I. A reader
// searching by name expects all four to be one letter.
const char16_t CapitalDottedI = 0x0130;
const char16_t SmallDotlessI = 0x0131;

// The pattern's literals and list ends are folded when compiled and the text's characters when
// matched, so both sides must go through this one function. It takes one UTF-16 unit at a time.
char16_t fold(char16_t c)
{
    // ASCII needs no Unicode lookup, and "I" becomes "i" here, the same letter the two Turkish
    // ones fold to below.
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
    if (c == CapitalDottedI || c == SmallDotlessI)
        return u'i';
    return QChar(c).toCaseFolded().unicode();
}

void fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
}

} // namespace

// Reads the pattern once from left to right and stops at the first malformed list. "a**[b-d]#"
// becomes four tokens: the literal a, one AnyRun, a List of b to d, and a Digit. An empty pattern
// gives no tokens and so matches only an empty text.
std::optional<WildcardPattern> WildcardPattern::compile(QStringView pattern, QString *error)
{
    WildcardPattern compiled;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = pattern[i].unicode();
        switch (c) {
        case u'*':
            // A run of stars means no more than one.
            if (compiled.m_tokens.empty() || compiled.m_tokens.back().kind != Token::AnyRun)
                compiled.m_tokens.push_back({Token::AnyRun});
            break;
        case u'?':
            compiled.m_tokens.push_back({Token::AnyOne});
            break;
        case u'#':
            compiled.m_tokens.push_back({Token::Digit});
            break;
        case u'[': {
            // The first "]" after the "[" closes the list, even directly after it, so a "]" cannot
            // be a member: "[]a]" is an empty list followed by the literals "a" and "]".
            qsizetype close = i + 1;
            while (close < n && pattern[close] != u']')
                ++close;
            if (close >= n) {
                // The position is counted from 1 for the reader: in "ab[c" the bracket has index 2
                // and is reported at 3.
                fail(error, QStringLiteral("The pattern has a \"[\" at position %1 that is not "
                                           "closed with \"]\".")
                                .arg(i + 1));
                return std::nullopt;
            }
            Token list{Token::List};
            qsizetype j = i + 1;
            // Only a "!" directly after the bracket negates; in "[a!]" it is a listed character.
            if (j < close && pattern[j] == u'!') {
                list.negated = true;
                ++j;
            }
            for (; j < close; ++j) {
                // Both ends are folded before their order is compared, so "[a-C]" is the range a
                // to c, while "[Z-a]" becomes z to a and is refused.
                const char16_t first = fold(pattern[j].unicode());
                // A "-" between two characters makes a range; first or last it is itself.
                if (j + 2 < close && pattern[j + 1] == u'-') {
                    const char16_t last = fold(pattern[j + 2].unicode());
                    if (last < first) {
                        fail(error, QStringLiteral("The range \"%1\" in the pattern runs "
                                                   "backwards.")
                                        .arg(pattern.sliced(j, 3)));
                        return std::nullopt;
                    }
                    list.ranges.push_back({first, last});
                    // Together with the loop's own step this passes the "-" and the last
                    // character. In "[a-c-e]" the scan goes on at the second "-", which has only
                    // one character after it before the close and so stands for itself, as does
                    // the e.
                    j += 2;
                } else {
                    list.ranges.push_back({first, first});
                }
            }
            // "[]" stands for nothing at all; "[!]" for any one character.
            if (!list.ranges.empty() || list.negated)
                compiled.m_tokens.push_back(std::move(list));
            // The loop's own step then moves past the "]".
            i = close;
            break;
        }
        default: {
            Token literal{Token::Literal};
            literal.literal = fold(c);
            compiled.m_tokens.push_back(std::move(literal));
            break;
        }
        }
    }
    return compiled;
}

// The caller must pass a character that is already folded. An AnyRun takes no single character, so
// matches() deals with it before calling here and it yields false.
bool WildcardPattern::matchesOne(const Token &token, char16_t folded) const
{
    switch (token.kind) {
    case Token::Literal:
        return token.literal == folded;
    case Token::AnyOne:
        return true;
    case Token::Digit:
        // Only the ASCII digits count, not those of other scripts.
        return folded >= u'0' && folded <= u'9';
    case Token::List: {
        bool inList = false;
        for (const Range &r : token.ranges) {
            if (folded >= r.first && folded <= r.last) {
                inList = true;
                break;
            }
        }
        // For "[!0-9]" an x is not in the list and the token is negated, so it matches; a 5 is in
        // the list and does not. A "[!]" has no ranges, so every character passes.
        return inList != token.negated;
    }
    case Token::AnyRun:
        break;
    }
    return false;
}

bool WildcardPattern::matches(QStringView text) const
{
    // Every token but "*" takes exactly one character, so on a mismatch it is
    // enough to let the last "*" seen take one more character and try again.
    const size_t tokens = m_tokens.size();
    const qsizetype length = text.size();
    size_t p = 0;
    qsizetype t = 0;
    // An index one past the last token cannot be a real star, so it serves as the mark for none.
    size_t starToken = tokens; // none yet
    qsizetype starText = 0;
    while (t < length) {
        if (p < tokens && m_tokens[p].kind == Token::AnyRun) {
            // The star takes nothing at first; starText remembers where its run would begin to
            // grow.
            starToken = p++;
            starText = t;
        } else if (p < tokens && matchesOne(m_tokens[p], fold(text[t].unicode()))) {
            ++p;
            ++t;
        } else if (starToken != tokens) {
            // With "*ab" against "aab", the a matches at 0 and the b fails at 1. The star then
            // takes the first a, matching resumes with token 1 at text 1, and the rest fits.
            p = starToken + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Once the text is used up, stars left over match an empty run; any other token left means
    // that the text was too short.
    while (p < tokens && m_tokens[p].kind == Token::AnyRun)
        ++p;
    return p == tokens;
}

// A one-character list takes away a wildcard's meaning: "a*[b]" becomes "a[*][[]b]". "]", "!" and
// "-" are special only inside a list, so they stay bare. The match still ignores case.
QString literalPattern(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[') {
            pattern += QLatin1Char('[');
            pattern += c;
            pattern += QLatin1Char(']');
        } else {
            pattern += c;
        }
    }
    return pattern;
}

namespace {

// SQLite calls this when it drops the pattern that wildcardmatch handed over.
void deletePattern(void *pattern)
{
    delete static_cast<WildcardPattern *>(pattern);
}

// The view points into SQLite's own memory and must not outlive the function call it came from.
// The text is asked for before its size, since that request may convert the value to UTF-16 and
// the size must be that of the converted text.
QStringView textOf(sqlite3_value *value)
{
    const auto *units = static_cast<const char16_t *>(sqlite3_value_text16(value));
    const int bytes = sqlite3_value_bytes16(value);
    return units ? QStringView(units, bytes / 2) : QStringView();
}

void wildcardmatch(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL ||
        sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The pattern is compiled once per statement while it stays the same.
    auto *pattern = static_cast<WildcardPattern *>(sqlite3_get_auxdata(context, 1));
    // Nothing is kept on the first call, and SQLite may discard what was kept at other times, for
    // instance when the pattern changes from row to row. Every call must therefore be able to
    // compile again.
    if (!pattern) {
        QString error;
        auto compiled = WildcardPattern::compile(textOf(arguments[1]), &error);
        if (!compiled) {
            const QByteArray message = error.toUtf8();
            sqlite3_result_error(context, message.constData(), static_cast<int>(message.size()));
            return;
        }
        // The result is set first because the next line moves the pattern away, and SQLite may
        // delete the handed-over copy at once.
        sqlite3_result_int(context, compiled->matches(textOf(arguments[0])) ? 1 : 0);
        sqlite3_set_auxdata(context, 1, new WildcardPattern(std::move(*compiled)), &deletePattern);
        return;
    }
    sqlite3_result_int(context, pattern->matches(textOf(arguments[0])) ? 1 : 0);
}

} // namespace

bool registerWildcardFunction(const QSqlDatabase &db, QString *error)
{
    sqlite3 *connection = sqliteConnection(db, error);
    if (!connection)
        return false;
    // The function belongs to this connection alone, so each connection needs its own registration
    // before a statement names it. Deterministic holds because the answer depends on the two
    // arguments only.
    if (sqlite3_create_function_v2(connection, WildcardFunctionName, 2,
                                   SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, &wildcardmatch,
                                   nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(error, QString::fromUtf8(sqlite3_errmsg(connection)));
        return false;
    }
    return true;
}
