/*
 * Remembers what a list file held and how it was stored, so that an unchanged list is not
 * rewritten and a write keeps the encoding and line end. load() reads the file it is given but
 * does not set the current name; write(), recover() and remove() act on the name set by
 * setFileName(), so the caller must keep the two in step.
 */
#include "lists/currentlist.h"

#include "lists/listname.h"
#include "lists/syncnames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace lists {

CurrentList::CurrentList(const QString &directory)
    : m_directory(directory)
{
}

QString CurrentList::pathOf(const QString &fileName) const
{
    return QDir(m_directory).filePath(fileName);
}

void CurrentList::keep(const ListFile &file)
{
    m_encoding = file.encoding;
    m_lineEnd = file.lineEnd;
    m_unwritable = file.unwritable;
    m_identity = file.identity;
    m_bytes = file.bytes;
    m_exists = file.exists;
}

LoadedText CurrentList::load(const QString &fileName)
{
    ListFile file = readListFile(pathOf(fileName), ReadAs::Loaded);
    LoadedText loaded = std::move(file.loaded);
    // keep() does not touch the loaded text, so it may follow the move.
    keep(file);
    m_text = loaded.text;
    return loaded;
}

bool CurrentList::needsWrite(const QString &shownText) const
{
    if (!m_exists)
        return !shownText.isEmpty() || !isDefaultFile(m_fileName);
    return shownText != m_text;
}

bool CurrentList::fileIsMissing() const
{
    const QFileInfo info(pathOf(m_fileName));
    // exists() follows links, so a link that leads nowhere needs the second test to count as
    // present.
    return !info.exists() && !info.isSymLink();
}

CurrentList::Recovered CurrentList::recover()
{
    const QString path = pathOf(m_fileName);
    const ListFile file = readListFile(path, ReadAs::Recovered);
    Recovered result{file.loaded, false};
    // Taken even when too short to replace the shown text, and needsWrite() then compares with it.
    // The encoding, line end and identity change only from 8 characters on.
    m_text = result.loaded.text;
    result.replaces = m_text.size() >= minRecoveredLength;
    if (result.replaces)
        keep(file);
    return result;
}

WriteResult CurrentList::write(const QString &text)
{
    if (m_unwritable != Unwritable::No)
        return shownOnlyRefusal();
    WriteResult result = writeListFile(pathOf(m_fileName), text, m_encoding, m_lineEnd, m_identity);
    wrote(text, m_lineEnd, result);
    return result;
}

void CurrentList::wrote(const QString &text, LineEnd lineEnd, const WriteResult &result)
{
    // Kept even after a failed write, so the next one uses it as well.
    m_lineEnd = lineEnd;
    // A text that did not reach the file is not what the file holds.
    if (result.ok) {
        m_text = text;
        m_encoding = result.written;
        m_bytes = result.bytes;
        m_exists = true;
        m_identity = result.identity;
    }
}

CreateResult CurrentList::create(const QString &fileName) const
{
    return createListFile(pathOf(fileName));
}

CurrentList::RemoveResult CurrentList::remove()
{
    QFile file(pathOf(m_fileName));
    // An empty name would give the path of the directory itself, hence the first test. The link
    // test lets a link that leads nowhere be deleted too.
    const bool hasFile = !m_fileName.isEmpty() && (file.exists() || QFileInfo(file).isSymLink());
    if (hasFile && !file.remove())
        return {false, file.errorString()};
    // Reached only when no file is left in the way; after a failed removal the list stays current.
    m_fileName.clear();
    return {true, {}};
}

CurrentList::KeptVersion CurrentList::keepOutsideVersion(const QString &listName,
                                                         const QByteArray &bytes,
                                                         const QDateTime &when) const
{
    // As open to others as the file the bytes came from, at most; private when in doubt.
    const unsigned mode = listFileMode(pathOf(m_fileName)).value_or(0600) & 0666;
    // Made new, so that a list another program created meanwhile is never replaced.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Chosen anew at each attempt, since another program may take the name before the file is
        // made. Only a taken name is tried again; another failure ends the loop.
        const QString fileName = fileOfName(outsideVersionName(listName, when, m_directory));
        const CreateResult created = createListFile(pathOf(fileName), bytes, mode);
        if (created.status == CreateResult::Exists)
            continue;
        if (created.status == CreateResult::Failed)
            return {false, fileName, created.error};
        return {true, fileName, {}};
    }
    return {false, {}, qt_error_string(EEXIST)};
}

} // namespace lists
