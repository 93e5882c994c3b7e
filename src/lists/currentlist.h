#pragma once

#include "lists/encoding.h"
#include "lists/listfile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace lists {

/**
 * The list shown: the list directory, the current file in it, the encoding that file keeps,
 * and the text and bytes last read from or written to it. The window shows what each
 * operation answers; nothing here touches a widget.
 */
class CurrentList
{
public:
    /** A recovered text replaces the shown one only from this length on. */
    static constexpr qsizetype minRecoveredLength = 8;

    struct Recovered
    {
        LoadedText loaded;
        bool replaces = false; // long enough to replace the shown text
    };

    struct RemoveResult
    {
        bool ok = false;
        QString error; // the system's reason when not ok
    };

    struct KeptVersion
    {
        bool ok = false;
        QString fileName; // the list that holds the other version
        QString error;    // the system's reason when not ok
    };

    explicit CurrentList(const QString &directory = {});

    const QString &directory() const { return m_directory; }
    void setDirectory(const QString &directory) { m_directory = directory; }
    /** The current list's file name; empty while no list is current. */
    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    /** The path of a file in the list directory. */
    QString pathOf(const QString &fileName) const;
    Encoding encoding() const { return m_encoding; }
    /** The line end the file keeps: LF for a file that held no CR LF, else CR LF. */
    LineEnd lineEnd() const { return m_lineEnd; }
    /** The line end the next write keeps, when another program changed the file's. */
    void setLineEnd(LineEnd lineEnd) { m_lineEnd = lineEnd; }
    /** Why the list is only shown, never written; No for a list that may be edited. */
    Unwritable unwritable() const { return m_unwritable; }
    /** The list text as last loaded, recovered or written. */
    const QString &text() const { return m_text; }
    /** The bytes last read from or written to the file. */
    const QByteArray &bytes() const { return m_bytes; }
    /** The entry of the folder the list was last read from or written to. */
    const FileIdentity &identity() const { return m_identity; }
    /** Whether the file was there when last read or written. */
    bool fileExists() const { return m_exists; }
    /**
     * Whether the text shown differs from the text as loaded or last written, or the file is
     * missing. Looking at a list is not writing it: an unchanged list keeps its file as it is,
     * and the default list gets a file only once the user puts something in it.
     */
    bool needsWrite(const QString &shownText) const;
    /** Whether nothing of the current file's name is in the folder now. */
    bool fileIsMissing() const;

    /** Reads a list file by the load rule; its text, bytes and encoding become current. */
    LoadedText load(const QString &fileName);
    /** Reads the current file again by the recover rule, every line kept. */
    Recovered recover();
    /**
     * Writes the text to the current file, keeping its encoding where the text fits and its
     * line end; refused for a list that is only shown. A file another program put in the
     * list's place is replaced, never written through.
     */
    WriteResult write(const QString &text);
    /** A write of the text made elsewhere (a merge's thread), with the line end it kept. */
    void wrote(const QString &text, LineEnd lineEnd, const WriteResult &result);
    /** Creates an empty list file; the current list stays as it is. */
    CreateResult create(const QString &fileName) const;
    /** Deletes the current file (a missing one is no failure); then no list is current. */
    RemoveResult remove();
    /**
     * Keeps bytes another program wrote to the current file as a new list of their own, named
     * by outsideVersionName() for `listName` (the catalogue entry) and `when`; the current list
     * stays as it is. The new list is no more open to others than the current file.
     */
    KeptVersion keepOutsideVersion(const QString &listName, const QByteArray &bytes,
                                   const QDateTime &when) const;

private:
    QString m_directory;
    QString m_fileName;
    void keep(const ListFile &file);

    Encoding m_encoding = Encoding::Utf8;
    LineEnd m_lineEnd = LineEnd::CrLf;
    Unwritable m_unwritable = Unwritable::No;
    FileIdentity m_identity;
    QString m_text;
    QByteArray m_bytes;
    bool m_exists = false;
};

} // namespace lists
