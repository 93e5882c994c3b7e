#include "lists/itemlinks.h"

#include <QRegularExpression>

namespace lists {

namespace {

const QRegularExpression &addressPattern()
{
    // A run of characters that are no blanks, starting as a web or mail address does.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:https?://|www\.|mailto:)[^\s<>"]+|[\w.+-]+@[\w-]+(?:\.[\w-]+)+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool mayHoldAddress(QStringView text)
{
    return text.contains(u'@') || text.contains(u"://")
           || text.contains(u"www.", Qt::CaseInsensitive)
           || text.contains(u"mailto:", Qt::CaseInsensitive);
}

} // namespace

std::vector<ItemLink> linksIn(QStringView text)
{
    std::vector<ItemLink> links;
    // Most lines hold none: not searched at all.
    if (!mayHoldAddress(text))
        return links;
    QRegularExpressionMatchIterator matches = addressPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QStringView address = match.capturedView();
        // Punctuation that closes the sentence or a bracket around the address.
        while (!address.isEmpty() && QStringView(u".,;:!?)]}'").contains(address.back()))
            address.chop(1);
        // What the address begins with, which must be followed by something.
        qsizetype opening = 0;
        QString target = address.toString();
        if (const qsizetype scheme = address.indexOf(u"://"); scheme >= 0 && scheme < 6) {
            opening = scheme + 3;
        } else if (address.startsWith(u"www.", Qt::CaseInsensitive)) {
            opening = 4;
            target.prepend(QStringLiteral("http://"));
        } else if (address.startsWith(u"mailto:", Qt::CaseInsensitive)) {
            opening = 7;
        } else {
            target.prepend(QStringLiteral("mailto:"));
        }
        if (address.size() <= opening)
            continue;
        links.push_back({match.capturedStart(), address.size(), target});
    }
    return links;
}

std::optional<ItemLink> linkAt(QStringView text, qsizetype column)
{
    for (const ItemLink &link : linksIn(text)) {
        if (column >= link.start && column < link.start + link.length)
            return link;
    }
    return std::nullopt;
}

} // namespace lists
