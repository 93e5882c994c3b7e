#pragma once

#include <QString>
#include <QStringList>

namespace lists {

/**
 * The list files of a directory: files only (hidden and system files too) whose names
 * end in ".mv3" in any letter case, sorted by name ignoring letter case.
 */
class FileList
{
public:
    void setPath(const QString &path) { m_path = path; }
    QString path() const { return m_path; }
    /** Reads the directory again. */
    void refresh();
    const QStringList &files() const { return m_files; }

private:
    QString m_path;
    QStringList m_files;
};

/** The catalogue's entries: the default entry, then each list's name but the default's. */
QStringList catalogueEntries(const QStringList &fileNames);

/** The index of the entry that shows the given list file, or -1. */
qsizetype entryIndexOf(const QStringList &entries, const QString &fileName);

} // namespace lists
