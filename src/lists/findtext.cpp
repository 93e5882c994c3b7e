/*
 * Searches a folded copy of the text and translates each hit back to the text as it was given. The
 * constructors pass the text through foldText(), in one piece or line by line, which fills
 * m_folded and notes in m_clusters each stretch whose length changed; finish() then trims both.
 * find() folds the needle the same way, turns its starting place into a folded one with
 * foldedAt(), and has matchAt() turn hits back through originalAt(). Between clusters the two
 * texts run one to one, so the nearest cluster before a place is enough to translate it.
 */
#include "lists/findtext.h"

#include <QHash>

#include <algorithm>

namespace lists {

namespace {

// Accents are non-spacing and enclosing marks; spacing ones are vowels in many scripts.
bool isAccent(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

QString withoutAccents(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        qsizetype length = 1;
        // A surrogate without its partner is taken as a character of its own.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            length = 2;
        }
        if (!isAccent(c))
            kept += QStringView(text).sliced(i, length);
        i += length - 1;
    }
    return kept;
}

QString foldCharacter(char32_t c)
{
    // Decomposition splits "é" into "e" and a combining accent, which is then dropped, and the
    // ligature "ﬁ" into "f" and "i". A combining mark by itself folds to an empty string, which
    // foldText() looks for.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    // Case folding may bring a mark of its own ("İ" folds to "i" and a dot above).
    QString folded = withoutAccents(withoutAccents(decomposed).toCaseFolded());
    // Qt folds one character to one; German's sharp s, small or capital, is written "ss" too.
    if (folded == u"\u00DF")
        folded = QStringLiteral("ss");
    return folded;
}

/** foldCharacter(), worked out once for each character a thread meets. */
const QString &foldOf(char32_t c)
{
    // One table per thread needs no lock. A later insertion may move the entries, so use the
    // returned reference before calling again.
    thread_local QHash<char32_t, QString> folds;
    auto found = folds.constFind(c);
    if (found == folds.constEnd())
        found = folds.insert(c, foldCharacter(c));
    return *found;
}

char16_t foldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

/** Where the run of ASCII from `from` ends. */
qsizetype asciiRunEnd(QStringView text, qsizetype from)
{
    const char16_t *data = text.utf16();
    qsizetype at = from;
    // A block at a time, which the compiler does in a few vector instructions.
    constexpr qsizetype block = 32;
    // The units are ORed together: the result reaches 0x80 just when one of them does. The loop
    // after this one finds the exact place in that block, or goes through a tail shorter than a
    // block.
    for (; at + block <= text.size(); at += block) {
        char16_t any = 0;
        for (qsizetype i = 0; i < block; ++i)
            any |= data[at + i];
        if (any >= 0x80)
            break;
    }
    while (at < text.size() && data[at] < 0x80)
        ++at;
    return at;
}

/** Appends ASCII, folded: most text is that, and folds a character to one. */
void appendFoldedAscii(QString &to, QStringView ascii)
{
    const qsizetype at = to.size();
    to.resize(at + ascii.size());
    std::transform(ascii.begin(), ascii.end(), to.begin() + at,
                   [](QChar c) { return QChar(foldAscii(c.unicode())); });
}

} // namespace

TextFinder::TextFinder(QStringView text)
{
    m_folded.reserve(text.size());
    foldText(text);
    finish();
}

TextFinder::TextFinder(const QStringList &lines, QStringView lineEnd)
{
    qsizetype length = 0;
    for (const QString &line : lines)
        length += line.size() + lineEnd.size();
    m_folded.reserve(length);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            foldText(lineEnd);
        foldText(lines.at(i));
    }
    finish();
}

void TextFinder::foldText(QStringView text)
{
    // m_length grows only at the end of a call, so `base` makes the places below count from the
    // start of the whole text. The m_last fields also carry over: a mark that begins a line joins
    // the line end before it.
    const qsizetype base = m_length;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            const qsizetype end = asciiRunEnd(text, i);
            appendFoldedAscii(m_folded, text.sliced(i, end - i));
            // Only the run's last character is remembered, as it is the one a mark coming next
            // would belong to.
            m_lastOriginal = base + end - 1;
            m_lastFolded = m_folded.size() - 1;
            i = end;
            continue;
        }
        char32_t c = unit;
        qsizetype length = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, text.at(i + 1).unicode());
            length = 2;
        }
        const QString &folded = foldOf(c);
        const qsizetype here = base + i;
        if (folded.isEmpty()) {
            // A combining mark belongs to the character before it, so a match takes it along.
            if (m_lastOriginal < 0) {
                // The cluster has a folded length of 0; further marks at the start lengthen it
                // through the branch below.
                m_lastOriginal = here;
                m_clusters.push_back({m_folded.size(), here, 0, length});
            } else if (!m_clusters.empty() && m_clusters.back().original == m_lastOriginal) {
                m_clusters.back().originalLength += length;
            } else {
                // For "a", a combining acute and "b", the cluster is folded 0, original 0, lengths
                // 1 and 2. Folded place 1 then translates to 0 + 2 + (1 - 0 - 1) = 2, where "b"
                // stands.
                m_clusters.push_back({m_lastFolded, m_lastOriginal, m_folded.size() - m_lastFolded,
                                      here + length - m_lastOriginal});
            }
            i += length;
            continue;
        }
        m_lastOriginal = here;
        m_lastFolded = m_folded.size();
        // "ß" gives two units for one, and a character beyond U+FFFF may give one for its two;
        // both shift every place after them.
        if (folded.size() != length)
            m_clusters.push_back({m_lastFolded, here, folded.size(), length});
        m_folded += folded;
        i += length;
    }
    m_length = base + text.size();
}

void TextFinder::finish()
{
    m_folded.squeeze();
    m_clusters.shrink_to_fit();
}

qsizetype TextFinder::originalAt(qsizetype folded) const
{
    // Text is folded front to back, so the clusters are in order of both places and either can be
    // searched by halves.
    auto after
        = std::upper_bound(m_clusters.begin(), m_clusters.end(), folded,
                           [](qsizetype place, const Cluster &s) { return place < s.folded; });
    if (after == m_clusters.begin())
        return folded;
    const Cluster &s = *(after - 1);
    // Marks that begin the text, with nothing to belong to, stay out of a match.
    if (folded == s.folded && s.foldedLength > 0)
        return s.original;
    // In "ßa", folded as "ssa", place 1 is between the two halves of "ß" and gives -1, while place
    // 2 gives 1, the "a".
    if (folded < s.folded + s.foldedLength)
        return -1;
    return s.original + s.originalLength + (folded - s.folded - s.foldedLength);
}

qsizetype TextFinder::foldedAt(qsizetype original) const
{
    original = std::clamp<qsizetype>(original, 0, m_length);
    auto after
        = std::upper_bound(m_clusters.begin(), m_clusters.end(), original,
                           [](qsizetype place, const Cluster &s) { return place < s.original; });
    if (after == m_clusters.begin())
        return original;
    const Cluster &s = *(after - 1);
    if (original == s.original)
        return s.folded;
    // A place inside a cluster moves on to the cluster's end, so a forward search does not return
    // to a character that began earlier.
    if (original < s.original + s.originalLength)
        return s.folded + s.foldedLength;
    return s.folded + s.foldedLength + (original - s.original - s.originalLength);
}

TextMatch TextFinder::matchAt(qsizetype folded, qsizetype length) const
{
    const qsizetype begin = originalAt(folded);
    // The end is translated as the place where the next character begins, so marks after the last
    // matched character are included.
    const qsizetype end = originalAt(folded + length);
    if (begin < 0 || end < 0)
        return {};
    return {begin, end - begin, false};
}

TextMatch TextFinder::find(QStringView needle, qsizetype from, FindDirection direction) const
{
    const QString folded = fold(needle);
    if (folded.isEmpty())
        return {};
    const qsizetype start = foldedAt(from);
    // Each call below looks further on from a match that fell inside a character.
    const auto next = [&](qsizetype at) {
        // A search for "s" hits both halves of a folded "ß"; matchAt() refuses each, and the
        // search goes on one place further.
        for (;; ++at) {
            at = m_folded.indexOf(folded, at);
            if (at < 0)
                return TextMatch{};
            if (const TextMatch match = matchAt(at, folded.size()); match.found())
                return match;
        }
    };
    const auto previous = [&](qsizetype at) {
        // Negative places must stop here, since lastIndexOf() would count them from the end of the
        // text.
        for (; at >= 0; --at) {
            at = m_folded.lastIndexOf(folded, at);
            if (at < 0)
                break;
            if (const TextMatch match = matchAt(at, folded.size()); match.found())
                return match;
        }
        return TextMatch{};
    };
    TextMatch match;
    if (direction == FindDirection::Forward) {
        match = next(start);
        // From place 0 the whole text has been searched already.
        if (!match.found() && start > 0) {
            match = next(0);
            match.wrapped = match.found();
        }
    } else {
        // The last place where the needle still fits; it is negative for a needle longer than the
        // text, and then neither search runs.
        const qsizetype last = m_folded.size() - folded.size();
        match = previous(std::min(start - 1, last));
        if (!match.found() && start - 1 < last) {
            match = previous(last);
            match.wrapped = match.found();
        }
    }
    return match;
}

QString TextFinder::fold(QStringView text)
{
    QString folded;
    folded.reserve(text.size());
    appendFolded(folded, text);
    return folded;
}

// Folds as foldText() does but records no clusters. The two must agree on each character, or a
// needle would miss text it equals.
void TextFinder::appendFolded(QString &folded, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            const qsizetype end = asciiRunEnd(text, i);
            appendFoldedAscii(folded, text.sliced(i, end - i));
            // The loop's own step then lands on `end`.
            i = end - 1;
            continue;
        }
        char32_t c = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(unit, text.at(++i).unicode());
        folded += foldOf(c);
    }
}

TextMatch findText(QStringView text, QStringView needle, qsizetype from, FindDirection direction)
{
    return TextFinder(text).find(needle, from, direction);
}

} // namespace lists
