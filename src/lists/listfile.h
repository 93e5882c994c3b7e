#pragma once

#include "lists/encoding.h"

#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lists {

/** What ends the lines of a list file: CR LF, or LF alone in files that hold no CR LF. */
enum class LineEnd { CrLf, Lf };

/** Why a list is shown but never written. */
enum class Unwritable {
    No,
    HoldsNul,       // NUL characters: no text file, whatever it is, is written over
    NotRegularFile, // a folder, a device, a FIFO or a socket, or a link to one: never opened
    LinkOfAnother,  // a link that another user made in a folder others can write
};

/** Which entry of a folder a list was read from or written to, to tell a replacement. */
struct FileIdentity
{
    bool known = false;  // false: never looked at
    bool exists = false; // anything of that name, a link that leads nowhere included
    bool isLink = false;
    unsigned type = 0;  // its kind, as the system keeps it: a freed inode is soon used again
    quint64 device = 0; // of the name itself, not of what a link leads to
    quint64 inode = 0;
    unsigned mode = 0600; // permission bits of the file the text came from
    unsigned owner = 0;
    unsigned group = 0;

    /** The same entry: neither replaced nor made since. */
    bool sameEntry(const FileIdentity &other) const
    {
        return exists == other.exists && isLink == other.isLink && type == other.type
               && (!exists || (device == other.device && inode == other.inode));
    }
};

/** The list text and item counter that a load shows. */
struct LoadedText
{
    QString text; // lines joined by CR LF
    int counter = 1;
};

/**
 * What a read makes of the text: its lines, only the text that a load shows of them, the text
 * that a recover shows of them, nothing beyond the bytes, their encoding and line end (to
 * append to them), the text whole, to go through its lines with forEachLine() without a
 * string for each, or the bytes alone, not even decoded (to compare them).
 */
enum class ReadAs { Lines, Loaded, Recovered, Bytes, Text, Raw };

/** A list file's lines, as read from disk. */
struct ListFile
{
    QStringList lines; // none when read as ReadAs::Loaded or Recovered
    LoadedText loaded; // loadedText() or recoveredText() of the lines, made without them
    QString text;      // ReadAs::Text: the text as decoded
    bool crLf = false; // ReadAs::Text: its lines end at CR LF (or a lone CR) alone
    Encoding encoding = Encoding::Utf8;
    LineEnd lineEnd = LineEnd::CrLf;
    QByteArray bytes;   // as read, to tell later whether a write would change anything
    bool exists = true; // false: nothing of that name, so there is no file to keep
    Unwritable unwritable = Unwritable::No;
    FileIdentity identity;
    bool read = false; // the bytes are the whole file, read to its end
};

/** Calls line() with each line of a list file's text, as a view into it, as a read splits it. */
template <typename Line> void forEachLine(const QString &text, bool crLf, Line line)
{
    const QChar *data = text.constData();
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = data[i];
        if (c != u'\r' && (c != u'\n' || crLf))
            continue;
        line(QStringView(data + start, i - start));
        if (c == u'\r' && i + 1 < size && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        line(QStringView(data + start, size - start));
}

/**
 * Reads a list file. In a file that holds a CR LF, a line ends at CR LF or at a lone CR, and
 * a lone LF is part of its line; in any other file a line ends at a CR or an LF. The end of
 * the last line needs no line end. A file that cannot be read reads as no lines; one that is
 * no regular file (a folder, a FIFO, a device) is not even opened, and neither is a link
 * that another user made in a folder others can write, unless that user owns the folder.
 */
ListFile readListFile(const QString &path, ReadAs as = ReadAs::Lines);
/** The same rules over bytes already in memory. */
ListFile parseListFile(const QByteArray &bytes, ReadAs as = ReadAs::Lines);
/**
 * Whether the file read by the same rules holds exactly these bytes, read a piece at a time;
 * false where it cannot be read.
 */
bool fileHolds(const QString &path, const QByteArray &bytes);

/**
 * The bytes of a list file where they are already the UTF-8 of what a recover reads of it (see
 * recoveredText()): UTF-8 with no mark and no NUL, every CR followed by LF, and a lone LF only
 * in a file that holds a CR LF; the file's last line end left out. Nothing otherwise.
 */
std::optional<QByteArrayView> recoveredUtf8(const QByteArray &bytes);

/**
 * The lines of a file read as ReadAs::Text, as views into its text: no string of its own for
 * each line, so the file must outlive them.
 */
QStringList lineViewsOf(const ListFile &read);
/**
 * Calls line() with each line of a list file's bytes that are UTF-8 text (eightBitEncoding()
 * tells), as a view into them, as a read splits them, a leading mark left out; until it answers
 * false. Whether every line was given.
 */
template <typename Line> bool forEachUtf8Line(QByteArrayView bytes, Line line)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // By the rules of forEachLine(): CR and LF are the same characters in UTF-8.
    const bool crLf = bytes.contains("\r\n");
    const char *data = bytes.data();
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\r' && (c != '\n' || crLf))
            continue;
        if (!line(QByteArrayView(data + start, i - start)))
            return false;
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return start >= size || line(QByteArrayView(data + start, size - start));
}

/** The same lines, each a view into the bytes, which must outlive them. */
QByteArrayList utf8FileLineViews(const QByteArray &bytes);
/** Lines joined by CR LF, as a list's text joins them, with room for `room` bytes more. */
QByteArray joinedByCrLf(const QByteArrayList &lines, qsizetype room = 0);

/**
 * The permission bits of the file a list's name leads to, where it may be followed to one:
 * a link that another user made in a folder others can write, unless that user owns the
 * folder, is not (the kernel's protected_symlinks rule for sticky folders, for every one).
 */
std::optional<unsigned> listFileMode(const QString &path);

/** Loading: the first line always, later lines only when their trimmed length is over 1. */
LoadedText loadedText(const QStringList &lines);
/** Recovering: every line, none left out. */
LoadedText recoveredText(const QStringList &lines);
/** The text loadedText() makes of lines given as UTF-8, as UTF-8. */
QByteArray loadedUtf8(const QByteArrayList &lines);

/** Why a write left the file as it was. */
enum class WriteFault {
    None,
    NotRegularFile, // a folder, device, FIFO or socket, or a link to one
    ReadOnly,       // no write permission for the file's owner: refused even to root
    Unreadable,     // it was shown as empty; writing that would lose the file
    System,         // the system refused; errorNumber says why
    Unwritable,     // shown only, for the reason the list was read with
};

struct WriteResult
{
    bool ok = false;
    QString error;                     // the reason when not ok, the system's words
    Encoding written = Encoding::Utf8; // the encoding the file now has
    WriteFault fault = WriteFault::None;
    int errorNumber = 0;   // errno of the failing call, for System
    QByteArray bytes;      // what the file now holds, when ok
    FileIdentity identity; // the entry written, when ok
};

/**
 * The bytes writeListFile() puts in a file for the text (lines joined by CR LF): the text and
 * a line end, with every CR LF made the file's line end, encoded.
 */
QByteArray listFileBytes(const QString &text, Encoding encoding, Encoding *used = nullptr,
                         LineEnd lineEnd = LineEnd::CrLf);

/** listFileBytes() of a text given as its UTF-8, for a UTF-8 file. */
QByteArray listFileUtf8(QByteArray text, LineEnd lineEnd);

/**
 * Writes the list text followed by its line end, all or nothing: the file on disk is either
 * the old one or the new one, which is replaced only once every byte reached the disk. Writes
 * only a regular file, or a new one in an existing folder, also at the end of symbolic links
 * that may be followed (see listFileMode()), which stay. Keeps the file's owner, group and
 * mode where the process may set them; a file with more than one hard link is, once the whole
 * text was written beside it, rewritten in place so that every link keeps seeing it. The text
 * is written in the given encoding where it fits, else in UTF-8.
 *
 * Given the entry the text was read from, a name that another program has since replaced
 * (by a link, or another file) is an outside replacement: nothing it leads to is written, and
 * the text becomes a regular file of that name, with the owner and mode it was read with.
 */
WriteResult writeListFile(const QString &path, const QString &text, Encoding encoding,
                          LineEnd lineEnd = LineEnd::CrLf, const FileIdentity &readFrom = {});

/** The same safe write of bytes already encoded in `used`, line ends and all. */
WriteResult writeListBytes(const QString &path, const QByteArray &bytes, Encoding used,
                           const FileIdentity &readFrom = {});

/** The refusal to write a list that is shown only (see Unwritable). */
WriteResult shownOnlyRefusal();

struct CreateResult
{
    enum Status { Created, Exists, Failed } status = Failed;
    QString error; // the system's reason when it failed
};

/** Creates an empty list file; never touches a file (or link) of that name that exists. */
CreateResult createListFile(const QString &path);
/**
 * Creates a list file holding the bytes, whole or not at all, with the mode given (as far as
 * the umask lets it) and, where given, the owner and group of `like` as far as the process may
 * set them; never touches a file (or link) of that name that exists.
 */
CreateResult createListFile(const QString &path, const QByteArray &bytes, unsigned mode,
                            const FileIdentity *like = nullptr);

/** Deletes a list file (a link, not what it leads to); the reason when it failed. */
std::optional<QString> removeListFile(const QString &path);

/**
 * Whether a folder can hold list files: it is a folder this process may create files in,
 * or it is missing and the nearest folder above it is one. The reason when it cannot.
 */
bool canHoldLists(const QString &folder, QString *reason = nullptr);

} // namespace lists
