#include "lists/appenditem.h"

#include "lists/encoding.h"

namespace lists {

AppendResult appendItem(const QString &path, const QString &item)
{
    AppendResult result;
    if (item.size() > longestItem) {
        result.status = AppendResult::TooLong;
        return result;
    }
    const ListFile file = readListFile(path);
    if (file.unwritable != Unwritable::No) {
        result.write = shownOnlyRefusal();
        result.unwritable = file.unwritable;
        return result;
    }
    // The text as the file spells it, line ends and all; encode() gives the same bytes back.
    QString text = decode(file.bytes).text;
    result.before = recoveredText(file.lines).text;
    // Counted as the window counts the list it loads, before the item goes in.
    if (loadedText(file.lines).text.size() > fullList) {
        result.status = AppendResult::ListFull;
        return result;
    }
    const QString lineEnd
        = file.lineEnd == LineEnd::Lf ? QStringLiteral("\n") : QStringLiteral("\r\n");
    if (!text.isEmpty() && !text.endsWith(u'\n') && !text.endsWith(u'\r'))
        text += lineEnd;
    text += QStringLiteral("#  ") + item + lineEnd;

    Encoding used = file.encoding;
    std::optional<QByteArray> bytes = encode(text, file.encoding);
    if (!bytes) {
        // An item the file's code page has no room for turns the file into UTF-8, as Add does.
        used = Encoding::Utf8;
        bytes = text.toUtf8();
    }
    result.write = writeListBytes(path, *bytes, used, file.identity);
    result.status = result.write.ok ? AppendResult::Added : AppendResult::Failed;
    return result;
}

} // namespace lists
