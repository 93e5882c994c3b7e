// Any bytes a list file may hold: reading never crashes, lines hold no line end (an LF inside
// a line of a CR LF file is none), and the text decoded goes back to the very bytes it came
// from, so writing an untouched list keeps the file as it was. A file name of any bytes
// likewise leads back to those bytes.

#include "lists/encoding.h"
#include "lists/listfile.h"
#include "lists/listname.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const lists::ListFile file = lists::parseListFile(bytes);
    for (const QString &line : file.lines) {
        if (line.contains(u'\r') || (line.contains(u'\n') && file.lineEnd != lists::LineEnd::CrLf))
            std::abort();
    }

    const lists::LoadedText loaded = lists::loadedText(file.lines);
    const lists::LoadedText recovered = lists::recoveredText(file.lines);
    if (loaded.text.size() > recovered.text.size() || recovered.counter < 1)
        std::abort();
    if (!file.lines.isEmpty() && loaded.counter != file.lines.size())
        std::abort();

    const lists::DecodedText decoded = lists::decode(bytes);
    const std::optional<QByteArray> encoded = lists::encode(decoded.text, decoded.encoding);
    QByteArray expected = bytes;
    // The one leading byte-order mark is dropped; anything after it is text.
    if (decoded.encoding == lists::Encoding::Utf8 && expected.startsWith("\xEF\xBB\xBF"))
        expected.remove(0, 3);
    if (!encoded || *encoded != expected)
        std::abort();

    // The same bytes as a file name: listed under a name that leads back to them.
    if (lists::nativeName(lists::nameFromNative(bytes)) != bytes)
        std::abort();
    return 0;
}
