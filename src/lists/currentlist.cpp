#include "lists/currentlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lists {

CurrentList::CurrentList(const QString &directory)
    : m_directory(directory)
{
}

QString CurrentList::pathOf(const QString &fileName) const
{
    return QDir(m_directory).filePath(fileName);
}

void CurrentList::keepBytesOf(const QString &path)
{
    m_bytes.clear();
    QFile file(path);
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly))
        m_bytes = file.readAll();
}

LoadedText CurrentList::load(const QString &fileName)
{
    const QString path = pathOf(fileName);
    const ListFile file = readListFile(path);
    keepBytesOf(path);
    LoadedText loaded = loadedText(file.lines);
    m_encoding = file.encoding;
    m_text = loaded.text;
    return loaded;
}

CurrentList::Recovered CurrentList::recover()
{
    const QString path = pathOf(m_fileName);
    const ListFile file = readListFile(path);
    Recovered result{recoveredText(file.lines), false};
    m_text = result.loaded.text;
    result.replaces = m_text.size() >= minRecoveredLength;
    if (result.replaces) {
        m_encoding = file.encoding;
        keepBytesOf(path);
    }
    return result;
}

WriteResult CurrentList::write(const QString &text)
{
    WriteResult result = writeListFile(pathOf(m_fileName), text, m_encoding);
    // A text that did not reach the file is not what the file holds.
    if (result.ok) {
        m_text = text;
        m_encoding = result.written;
        m_bytes = encode(text + QStringLiteral("\r\n"), m_encoding).value_or(QByteArray());
    }
    return result;
}

CreateResult CurrentList::create(const QString &fileName) const
{
    return createListFile(pathOf(fileName));
}

CurrentList::RemoveResult CurrentList::remove()
{
    QFile file(pathOf(m_fileName));
    const bool hasFile = !m_fileName.isEmpty() && (file.exists() || QFileInfo(file).isSymLink());
    if (hasFile && !file.remove())
        return {false, file.errorString()};
    m_fileName.clear();
    return {true, {}};
}

} // namespace lists
