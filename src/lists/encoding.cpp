#include "lists/encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace lists {

namespace {

// Qt's Windows-1252 comes from ICU, which keeps the five bytes the code page leaves unused
// (0x81 0x8D 0x8F 0x90 0x9D) as the C1 controls of the same value, so any bytes go back.
constexpr const char *windows1252 = "windows-1252";

bool isBigEndian(Encoding encoding)
{
    return encoding == Encoding::Utf16BE || encoding == Encoding::Utf16BEBare;
}

QStringConverter::Encoding utf16Of(Encoding encoding)
{
    return isBigEndian(encoding) ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
}

QByteArray markOf(Encoding encoding)
{
    if (encoding == Encoding::Utf16LEBare || encoding == Encoding::Utf16BEBare)
        return {};
    return isBigEndian(encoding) ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
}

std::optional<QByteArray> encodeUtf16(const QString &text, Encoding encoding)
{
    // A lone surrogate would be written as it stands, so the bytes could not be read back.
    if (!text.isValidUtf16())
        return std::nullopt;
    QStringEncoder encoder(utf16Of(encoding), QStringEncoder::Flag::Stateless);
    return markOf(encoding) + QByteArray(encoder.encode(text));
}

std::optional<DecodedText> decodeUtf16(const QByteArray &bytes)
{
    Encoding encoding;
    if (bytes.startsWith("\xFF\xFE"))
        encoding = Encoding::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF"))
        encoding = Encoding::Utf16BE;
    else
        return std::nullopt;
    QStringDecoder decoder(utf16Of(encoding), QStringDecoder::Flag::Stateless
                                                  | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
    // An odd byte or a lone surrogate: not a UTF-16 file after all.
    if (decoder.hasError() || encodeUtf16(text, encoding) != bytes)
        return std::nullopt;
    return DecodedText{std::move(text), encoding};
}

// A file another program wrote as UTF-16 without a mark: ASCII leaves a NUL in the high byte
// of each of its characters, which is where nearly all the NULs are.
std::optional<DecodedText> decodeBareUtf16(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() % 2 != 0)
        return std::nullopt;
    qsizetype nulsAtEven = 0;
    qsizetype nulsAtOdd = 0;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        nulsAtEven += bytes.at(i) == 0;
        nulsAtOdd += bytes.at(i + 1) == 0;
    }
    const qsizetype pairs = bytes.size() / 2;
    Encoding encoding;
    // A few the other way round are characters such as U+4E00, whose low byte is 0.
    if (nulsAtOdd > 2 * nulsAtEven && nulsAtOdd * 4 >= pairs)
        encoding = Encoding::Utf16LEBare;
    else if (nulsAtEven > 2 * nulsAtOdd && nulsAtEven * 4 >= pairs)
        encoding = Encoding::Utf16BEBare;
    else
        return std::nullopt;
    QStringDecoder decoder(utf16Of(encoding), QStringDecoder::Flag::Stateless
                                                  | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar(0)) || encodeUtf16(text, encoding) != bytes)
        return std::nullopt;
    return DecodedText{std::move(text), encoding};
}

} // namespace

DecodedText decode(const QByteArray &bytes)
{
    if (std::optional<DecodedText> utf16 = decodeUtf16(bytes))
        return *std::move(utf16);
    if (bytes.contains('\0')) {
        if (std::optional<DecodedText> bare = decodeBareUtf16(bytes))
            return *std::move(bare);
    }
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // The one mark was dropped above; a second one is part of the text.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return {text, Encoding::Utf8};
    QStringDecoder cp1252(windows1252, QStringDecoder::Flag::Stateless);
    return {cp1252.decode(bytes), Encoding::Windows1252};
}

std::optional<Encoding> eightBitEncoding(const QByteArray &bytes)
{
    if (bytes.contains('\0') || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return std::nullopt;
    return QByteArrayView(bytes).isValidUtf8() ? Encoding::Utf8 : Encoding::Windows1252;
}

qsizetype utf16Length(QByteArrayView utf8)
{
    qsizetype length = 0;
    for (const char c : utf8) {
        const auto byte = uchar(c);
        // Each character starts with a byte that continues none; from U+10000 on it takes two.
        length += (byte & 0xC0) != 0x80;
        length += byte >= 0xF0;
    }
    return length;
}

QString decodeUtf8(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                     | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

std::optional<QByteArray> encode(const QString &text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        break;
    case Encoding::Windows1252: {
        QStringEncoder cp1252(windows1252, QStringEncoder::Flag::Stateless);
        QByteArray bytes = cp1252.encode(text);
        if (cp1252.hasError())
            return std::nullopt;
        return bytes;
    }
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
    case Encoding::Utf16LEBare:
    case Encoding::Utf16BEBare:
        return encodeUtf16(text, encoding);
    }
    return text.toUtf8();
}

} // namespace lists
