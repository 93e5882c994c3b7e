#include "lists/listname.h"

#include "lists/syncnames.h"

#include <QStringDecoder>

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace lists {

QString nameOfFile(const QString &fileName)
{
    return fileName.chopped(std::min<qsizetype>(4, fileName.size()));
}

QString fileOfName(const QString &name)
{
    return name + extension();
}

bool isDefaultFile(const QString &fileName)
{
    return fileName.compare(defaultFileName(), Qt::CaseInsensitive) == 0;
}

bool isDefaultName(const QString &name)
{
    return isDefaultFile(fileOfName(name));
}

QByteArray nativeName(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c < 0xDC80 || c > 0xDCFF)
            continue;
        // One half of a pair is a real character, not an escaped byte.
        if (i > 0 && name.at(i - 1).isHighSurrogate())
            continue;
        bytes += QStringView(name).sliced(start, i - start).toUtf8();
        bytes += char(c - 0xDC00);
        start = i + 1;
    }
    bytes += QStringView(name).sliced(start).toUtf8();
    return bytes;
}

namespace {

// The length of the valid UTF-8 sequence at bytes[i], or 0 where none begins there.
qsizetype utf8SequenceAt(const QByteArray &bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes.at(k)); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return 1;
    qsizetype length;
    char32_t code;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (qsizetype k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (at(i + k) & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// A valid run; a leading byte-order mark is part of the name, not dropped.
QString fromValidUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

} // namespace

QString nameFromNative(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = utf8SequenceAt(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        name += fromValidUtf8(QByteArrayView(bytes).sliced(start, i - start));
        name += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes.at(i))));
        start = ++i;
    }
    name += fromValidUtf8(QByteArrayView(bytes).sliced(start));
    return name;
}

int longestFileName(const QString &folder)
{
    errno = 0;
    const long limit = ::pathconf(nativeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? int(std::min<long>(limit, INT_MAX)) : NAME_MAX;
}

NameCheck checkNewListName(const QString &answer, const QStringList &catalogue)
{
    constexpr qsizetype shortestName = 3;
    if (answer.size() < shortestName)
        return NameCheck::TooShort;
    // Blanks around a name leave it no more visible than the blanks alone, and synced folders
    // that reach other systems cannot hold a name that ends in one.
    if (answer.front() == u' ' || answer.back() == u' ')
        return NameCheck::BlankAtEnd;
    static const QString invalid = QStringLiteral("*?.:/\\|<>\"");
    for (QChar c : answer) {
        // Control characters are refused too: they are no part of a name a user means.
        if (invalid.contains(c) || c.category() == QChar::Other_Control)
            return NameCheck::InvalidCharacter;
    }
    // So are lone surrogates: they stand for bytes of names other programs made.
    if (!QStringView(answer).isValidUtf16())
        return NameCheck::InvalidCharacter;
    if (isSyncTemporary(fileOfName(answer)))
        return NameCheck::SyncTemporary;
    if (isDefaultName(answer) || catalogue.contains(answer, Qt::CaseInsensitive))
        return NameCheck::SameName;
    return NameCheck::Accepted;
}

int longestNewListName(const QString &folder)
{
    return longestFileName(folder) - int(extension().size()) - temporarySuffixLength;
}

NameCheck checkNewListName(const QString &answer, const QStringList &catalogue,
                           const QString &folder)
{
    const NameCheck check = checkNewListName(answer, catalogue);
    if (check != NameCheck::Accepted)
        return check;
    return nativeName(answer).size() > longestNewListName(folder) ? NameCheck::TooLong
                                                                  : NameCheck::Accepted;
}

} // namespace lists
