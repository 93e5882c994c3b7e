#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace lists {

/** How a list file's bytes stand for its text. */
enum class Encoding { Utf8, Windows1252 };

struct DecodedText
{
    QString text;
    Encoding encoding = Encoding::Utf8;
};

/**
 * UTF-8 where the bytes are valid UTF-8 (a leading byte-order mark is dropped), else
 * Windows-1252, the code page older lists were written in.
 */
DecodedText decode(const QByteArray &bytes);

/** The text in the given encoding, or nothing when a character has no place in it. */
std::optional<QByteArray> encode(const QString &text, Encoding encoding);

} // namespace lists
