#pragma once

#include <QString>
#include <QStringList>

namespace lists {

/**
 * The list files of a directory: all but folders (hidden and system files too) whose names
 * end in ".mv3" in any letter case, but a sync tool's temporary files, sorted by name
 * ignoring letter case. A name that is not
 * UTF-8 is kept as nameFromNative() gives it, so it can be opened under its own bytes.
 */
class FileList
{
public:
    void setPath(const QString &path) { m_path = path; }
    QString path() const { return m_path; }
    /** Reads the directory again. */
    void refresh();
    const QStringList &files() const { return m_files; }

    /**
     * The file in the directory that a catalogue entry stands for, as it is spelt there;
     * when there is none, the file a new list of that name gets.
     */
    QString fileOfEntry(const QString &entry) const;

private:
    QString m_path;
    QStringList m_files;
};

/** The catalogue's entries: the default entry, then each list's name but the default's. */
QStringList catalogueEntries(const QStringList &fileNames);

/**
 * The index of the entry that shows the given list file, or -1: the entry spelt as the
 * file's name if there is one, else the first that differs only in letter case.
 */
qsizetype entryIndexOf(const QStringList &entries, const QString &fileName);

} // namespace lists
