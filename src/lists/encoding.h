#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace lists {

/** How a list file's bytes stand for its text. */
enum class Encoding {
    Utf8,
    Windows1252,
    Utf16LE,
    Utf16BE,
    Utf16LEBare, // without a byte-order mark
    Utf16BEBare,
};

struct DecodedText
{
    QString text;
    Encoding encoding = Encoding::Utf8;
};

/**
 * UTF-16 where the bytes begin with its byte-order mark (either order) and the rest is
 * UTF-16 that goes back to the same bytes; else UTF-16 without a mark where NUL bytes stand
 * in one place of the pairs (the high half of ASCII characters) in at least a quarter of them
 * and over twice as often as in the other, and the text holds no NUL character; else UTF-8 where
 * the bytes are valid UTF-8 (a leading byte-order mark is dropped); else Windows-1252, the code
 * page of lists that other programs write. Whatever the encoding found, encode() gives the same
 * bytes back (but for a dropped UTF-8 mark).
 */
DecodedText decode(const QByteArray &bytes);

/**
 * decode()'s encoding where the bytes are 8-bit text (no NUL, no UTF-16 mark), told without
 * decoding them; nothing for other bytes.
 */
std::optional<Encoding> eightBitEncoding(const QByteArray &bytes);

/** The length in UTF-16 of a text given as valid UTF-8. */
qsizetype utf16Length(QByteArrayView utf8);

/** Valid UTF-8 as its text, a leading byte-order mark kept as the character it is. */
QString decodeUtf8(QByteArrayView utf8);

/**
 * The text in the given encoding, UTF-16 with its byte-order mark unless bare; nothing when
 * a character has no place in it.
 */
std::optional<QByteArray> encode(const QString &text, Encoding encoding);

} // namespace lists
