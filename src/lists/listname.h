#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lists {

inline QString defaultFileName()
{
    return QStringLiteral("Molvane3.mv3");
}
inline QString defaultEntry()
{
    return QStringLiteral("<-- Default -->");
}
inline QString extension()
{
    return QStringLiteral(".mv3");
}
/** What a write adds to a list's file name for its temporary file: a dot and six letters. */
constexpr int temporarySuffixLength = 7;

/**
 * True for a name that can be a list file's: more than the extension alone. An empty name
 * stands for no list shown, which nothing writes or edits.
 */
inline bool isListFileName(const QString &fileName)
{
    return fileName.size() > extension().size();
}

/** The list's name: its file name without the last four characters. */
QString nameOfFile(const QString &fileName);
/** The list's file name: its name followed by ".mv3". */
QString fileOfName(const QString &name);
/** True for the default list's file or base name, in any letter case. */
bool isDefaultFile(const QString &fileName);
bool isDefaultName(const QString &name);

/**
 * A file name's bytes on disk, and back. Bytes that are not UTF-8 come in as the lone
 * surrogates U+DC80 to U+DCFF and go out as the very bytes, so a file whose name is not
 * UTF-8 is listed, opened and written under its own name.
 */
QByteArray nativeName(const QString &name);
QString nameFromNative(const QByteArray &bytes);

/** The longest file name, in bytes, the folder's file system takes. */
int longestFileName(const QString &folder);

/** Why an answer to New List may not name a new list; Accepted when it may. */
enum class NameCheck {
    TooShort,         // fewer than three characters: a cancelled box too
    BlankAtEnd,       // a blank at its start or end, which no one sees in the catalogue
    InvalidCharacter, // one of * ? . : / \\ | < > ", a control character or a lone surrogate
    TooLong,          // its file, with the temporary name a write needs, does not fit
    SyncTemporary,    // a sync tool would take its file for one of its own and hide it
    SameName,         // the default list's, or an entry's in any letter case
    Accepted,
};

/** Whether an answer to New List may name a new list, given the catalogue's entries. */
NameCheck checkNewListName(const QString &answer, const QStringList &catalogue);
/**
 * The same, and also refused as too long: one whose file, with the temporary name a write
 * needs beside it, does not fit the folder's file system.
 */
NameCheck checkNewListName(const QString &answer, const QStringList &catalogue,
                           const QString &folder);
/** The longest name, in UTF-8 bytes, a new list in the folder may have. */
int longestNewListName(const QString &folder);

} // namespace lists
