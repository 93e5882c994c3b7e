#include "lists/listmove.h"

#include "lists/encoding.h"

#include <algorithm>

namespace lists {

WriteResult appendLines(const QString &path, const ListFile &file, const QStringList &lines)
{
    if (file.unwritable != Unwritable::No)
        return shownOnlyRefusal();
    const QString lineEnd
        = file.lineEnd == LineEnd::Lf ? QStringLiteral("\n") : QStringLiteral("\r\n");
    QString addition;
    for (const QString &line : lines)
        addition += line + lineEnd;
    // In a file of 8-bit text, the lines' bytes follow the file's as they are: nothing of a
    // large list is decoded and encoded again for a few lines at its end.
    if (file.encoding == Encoding::Utf8 || file.encoding == Encoding::Windows1252) {
        const QByteArray &old = file.bytes;
        if (!old.isEmpty() && !old.endsWith('\n') && !old.endsWith('\r'))
            addition.prepend(lineEnd);
        if (const std::optional<QByteArray> added = encode(addition, file.encoding))
            return writeListBytes(path, old + *added, file.encoding, file.identity);
        if (addition.startsWith(lineEnd))
            addition.remove(0, lineEnd.size());
    }
    // The text as the file spells it, line ends and all; encode() gives the same bytes back.
    QString text = decode(file.bytes).text;
    if (!text.isEmpty() && !text.endsWith(u'\n') && !text.endsWith(u'\r'))
        text += lineEnd;
    text += addition;

    Encoding used = file.encoding;
    std::optional<QByteArray> bytes = encode(text, file.encoding);
    if (!bytes) {
        // A line the file's code page has no room for turns the file into UTF-8, as Add does.
        used = Encoding::Utf8;
        bytes = text.toUtf8();
    }
    return writeListBytes(path, *bytes, used, file.identity);
}

WriteResult appendLines(const QString &path, const QStringList &lines)
{
    return appendLines(path, readListFile(path, ReadAs::Bytes), lines);
}

QStringList withoutSentLines(const QStringList &lines, const QStringList &sent)
{
    if (sent.isEmpty())
        return lines;
    QStringList left = lines;
    // Most often the lines are still the last ones, or stand together elsewhere.
    for (qsizetype start = left.size() - sent.size(); start >= 0; --start) {
        if (std::equal(sent.cbegin(), sent.cend(), left.cbegin() + start)) {
            left.remove(start, sent.size());
            return left;
        }
    }
    for (const QString &line : sent) {
        const qsizetype at = left.lastIndexOf(line);
        if (at >= 0)
            left.removeAt(at);
    }
    return left;
}

WriteResult takeSentLinesBack(const QString &path, const QStringList &sent)
{
    const ListFile file = readListFile(path);
    if (file.unwritable != Unwritable::No)
        return shownOnlyRefusal();
    const QStringList left = withoutSentLines(file.lines, sent);
    if (left.size() == file.lines.size()) {
        WriteResult unchanged;
        unchanged.ok = true;
        unchanged.written = file.encoding;
        unchanged.bytes = file.bytes;
        unchanged.identity = file.identity;
        return unchanged;
    }
    // A list that held nothing but them is left empty, not a blank line.
    if (left.isEmpty())
        return writeListBytes(path, {}, file.encoding, file.identity);
    return writeListFile(path, left.join(QStringLiteral("\r\n")), file.encoding, file.lineEnd,
                         file.identity);
}

WriteResult moveToList(ListModel &model, qsizetype first, qsizetype count, const QString &path)
{
    QStringList lines;
    for (qsizetype line = first; line < first + count && line < model.lineCount(); ++line)
        lines.append(model.line(line));
    WriteResult written = appendLines(path, lines);
    if (written.ok)
        model.sendLines(first, count, path);
    return written;
}

StepAcross undoAcross(ListModel &model)
{
    StepAcross across;
    if (const ListStep *next = model.nextUndo(); next && next->sent) {
        across.sent = next->sent;
        across.other = takeSentLinesBack(next->sent->path, next->sent->lines);
        if (!across.other.ok)
            return across;
    }
    across.step = model.undo();
    return across;
}

StepAcross redoAcross(ListModel &model)
{
    StepAcross across;
    if (const ListStep *next = model.nextRedo(); next && next->sent) {
        across.sent = next->sent;
        across.other = appendLines(next->sent->path, next->sent->lines);
        if (!across.other.ok)
            return across;
    }
    across.step = model.redo();
    return across;
}

} // namespace lists
