#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace lists {

enum class FindDirection { Forward, Backward };

/** A match's place and length in the text searched, as the text spells it. */
struct TextMatch
{
    qsizetype position = -1;
    qsizetype length = 0;
    /** Found only after going round the end (or, backwards, the start). */
    bool wrapped = false;
    bool found() const { return position >= 0; }
};

/**
 * Finds a text in a list's text, ignoring letter case and accents: both are compared as
 * their Unicode compatibility decomposition without combining marks, case-folded, so "pão"
 * finds "Pao" and "PAO" finds "pão", precomposed or not. The text is folded once, when the
 * finder is made; a finder stays valid until the text changes and keeps no reference to it.
 * A match never begins or ends inside a character that folds to more than one ("ß").
 */
class TextFinder
{
public:
    explicit TextFinder(QStringView text);
    /** The same over lines, as they would be joined by `lineEnd`, without joining them. */
    explicit TextFinder(const QStringList &lines, QStringView lineEnd = u"\r\n");

    qsizetype textLength() const { return m_length; }

    /**
     * Forwards: the first match that begins at or after `from`, else the first in the text.
     * Backwards: the last match that begins before `from`, else the last in the text. A
     * needle that folds to nothing (blank, or accents alone) is never found.
     */
    TextMatch find(QStringView needle, qsizetype from, FindDirection direction) const;

    /** What a text is compared as. */
    static QString fold(QStringView text);
    /** The same, appended to a text folded already. */
    static void appendFolded(QString &folded, QStringView text);

private:
    // A character whose folded length differs from its own: one that decomposes to several,
    // or is followed by combining marks. Everything between is one to one.
    struct Cluster
    {
        qsizetype folded;
        qsizetype original;
        qsizetype foldedLength;
        qsizetype originalLength;
    };
    /** Folds a text that follows what was folded so far. */
    void foldText(QStringView text);
    void finish();
    /** The original place of a folded one, or -1 where it falls inside one character. */
    qsizetype originalAt(qsizetype folded) const;
    /** The folded place of the first character that begins at or after `original`. */
    qsizetype foldedAt(qsizetype original) const;
    TextMatch matchAt(qsizetype folded, qsizetype length) const;

    qsizetype m_length = 0;
    QString m_folded;
    std::vector<Cluster> m_clusters;
    // Where the last character that folds to something began, here and in the folded text.
    qsizetype m_lastOriginal = -1;
    qsizetype m_lastFolded = 0;
};

/** One search over a text not searched again. */
TextMatch findText(QStringView text, QStringView needle, qsizetype from, FindDirection direction);

} // namespace lists
