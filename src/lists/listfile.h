#pragma once

#include "lists/encoding.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lists {

/** A list file's lines, as read from disk. */
struct ListFile
{
    QStringList lines;
    Encoding encoding = Encoding::Utf8;
    QByteArray bytes;   // as read, to tell later whether a write would change anything
    bool exists = true; // false: nothing of that name, so there is no file to keep
};

/**
 * Reads a list file. A line ends at CR LF, at a lone CR or at a lone LF; the end of the
 * last line needs no line end. A file that cannot be read, or is no regular file (a folder,
 * a FIFO, a device), reads as no lines; a FIFO is never waited on.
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

/** Why a write left the file as it was. */
enum class WriteFault {
    None,
    NotRegularFile, // a folder, device, FIFO or socket, or a link to one
    ReadOnly,       // no write permission for the file's owner: refused even to root
    Unreadable,     // it was shown as empty; writing that would lose the file
    System,         // the system refused; errorNumber says why
};

struct WriteResult
{
    bool ok = false;
    QString error;                     // the reason when not ok, the system's words
    Encoding written = Encoding::Utf8; // the encoding the file now has
    WriteFault fault = WriteFault::None;
    int errorNumber = 0; // errno of the failing call, for System
    QByteArray bytes;    // what the file now holds, when ok
};

/** The bytes writeListFile() puts in a file for the text: the text, CR LF, encoded. */
QByteArray listFileBytes(const QString &text, Encoding encoding, Encoding *used = nullptr);

/**
 * Writes the list text followed by CR LF, all or nothing: the file on disk is either the
 * old one or the new one, which is replaced only once every byte reached the disk. Writes
 * only a regular file, or a new one in an existing folder, also at the end of symbolic
 * links, which stay. Keeps the file's owner, group and mode where the process may set them;
 * a file with more than one hard link is, once the whole text was written beside it,
 * rewritten in place so that every link keeps seeing it. The text is written in the given
 * encoding where it fits, else in UTF-8.
 */
WriteResult writeListFile(const QString &path, const QString &text, Encoding encoding);

/** The same safe write of bytes already encoded in `used`, line ends and all. */
WriteResult writeListBytes(const QString &path, const QByteArray &bytes, Encoding used);

struct CreateResult
{
    enum Status { Created, Exists, Failed } status = Failed;
    QString error; // the system's reason when it failed
};

/** Creates an empty list file; never touches a file (or link) of that name that exists. */
CreateResult createListFile(const QString &path);

/** Deletes a list file (a link, not what it leads to); the reason when it failed. */
std::optional<QString> removeListFile(const QString &path);

/**
 * Whether a folder can hold list files: it is a folder this process may create files in,
 * or it is missing and the nearest folder above it is one. The reason when it cannot.
 */
bool canHoldLists(const QString &folder, QString *reason = nullptr);

} // namespace lists
