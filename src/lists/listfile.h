#pragma once

#include "lists/encoding.h"

#include <QString>
#include <QStringList>

namespace lists {

/** A list file's lines, as read from disk. */
struct ListFile
{
    QStringList lines;
    Encoding encoding = Encoding::Utf8;
};

/**
 * Reads a list file. A line ends at CR LF, at a lone CR or at a lone LF; the end of the
 * last line needs no line end. A file that cannot be read reads as no lines.
 */
ListFile readListFile(const QString &path);
/** The same rules over bytes already in memory. */
ListFile parseListFile(const QByteArray &bytes);

/** The list text and item counter that a load shows. */
struct LoadedText
{
    QString text; // lines joined by CR LF
    int counter = 1;
};

/** Loading: the first line always, later lines only when their trimmed length is over 1. */
LoadedText loadedText(const QStringList &lines);
/** Recovering: every line, none left out. */
LoadedText recoveredText(const QStringList &lines);

struct WriteResult
{
    bool ok = false;
    QString error;                      // the system's reason when not ok
    Encoding written = Encoding::Utf8; // the encoding the file now has
};

/**
 * Writes the list text followed by CR LF, all or nothing: the file on disk is either the
 * old one or the new one. Keeps the file's permissions and writes through a symbolic link
 * to its target. The text is written in the given encoding where it fits, else in UTF-8.
 */
WriteResult writeListFile(const QString &path, const QString &text, Encoding encoding);

struct CreateResult
{
    enum Status { Created, Exists, Failed } status = Failed;
    QString error; // the system's reason when it failed
};

/** Creates an empty list file; never touches a file (or link) of that name that exists. */
CreateResult createListFile(const QString &path);

} // namespace lists
