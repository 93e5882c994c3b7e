#include "lists/syncnames.h"

#include "lists/listname.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>

namespace lists {

namespace {

bool isHexDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

// A new list's name holds none of these; a file's name may.
bool isRefusedInName(QChar c)
{
    static const QString refused = QStringLiteral("*?.:/\\|<>\"");
    return refused.contains(c) || c.category() == QChar::Other_Control;
}

QString usableBase(const QString &listName)
{
    QString base = listName == defaultEntry() ? nameOfFile(defaultFileName()) : listName;
    for (QChar &c : base) {
        if (isRefusedInName(c))
            c = u'-';
    }
    return base;
}

// Whole characters only, so that no accent or surrogate pair is cut in half.
QString shortenedToBytes(const QString &text, qsizetype maxBytes)
{
    if (text.toUtf8().size() <= maxBytes)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        if (text.first(end).toUtf8().size() > maxBytes)
            break;
        fits = end;
    }
    QString shortened = text.first(fits);
    while (shortened.endsWith(u' '))
        shortened.chop(1);
    return shortened;
}

} // namespace

bool isSyncTemporary(const QString &fileName)
{
    // Syncthing writes ".syncthing.NAME.tmp" (and "~syncthing~NAME.tmp" where dot files are
    // awkward), then renames it over NAME.
    if (fileName.startsWith(u".syncthing.") || fileName.startsWith(u"~syncthing~"))
        return true;
    // Nextcloud and ownCloud download into ".NAME.~HEX" beside NAME.
    if (fileName.startsWith(u'.')) {
        const qsizetype tilde = fileName.lastIndexOf(u".~");
        if (tilde > 0 && isHexDigits(QStringView(fileName).sliced(tilde + 2)))
            return true;
    }
    // Their journal and log, and the partial downloads they and browsers leave.
    for (const QLatin1String prefix :
         {QLatin1String(".sync_"), QLatin1String("._sync_"), QLatin1String(".csync_journal.db"),
          QLatin1String(".owncloudsync.log")}) {
        if (fileName.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    for (const QLatin1String suffix :
         {QLatin1String(".part"), QLatin1String(".filepart"), QLatin1String(".crdownload")}) {
        if (fileName.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    // Owner and lock files of office programs and editors, which these tools never sync:
    // "~$NAME", ".~lock.NAME#", and Emacs's ".#NAME" (a link that points nowhere).
    return fileName.startsWith(u"~$") || fileName.startsWith(u".~lock.")
           || fileName.startsWith(u".#");
}

namespace {

QString keptVersionName(const QString &tag, const QString &listName, const QDateTime &when,
                        const std::function<bool(const QString &name)> &taken, int maxFileNameBytes)
{
    // Dots and colons are refused in a name, so the time has dashes throughout.
    const QString stamp
        = QStringLiteral(" (%1 %2)").arg(tag, when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
    const QString base = usableBase(listName);
    for (int copy = 1;; ++copy) {
        const QString tail = copy == 1 ? stamp : stamp + u' ' + QString::number(copy);
        const qsizetype room = maxFileNameBytes - (tail + extension()).toUtf8().size();
        QString name = shortenedToBytes(base, std::max<qsizetype>(0, room)) + tail;
        if (!taken(name))
            return name;
    }
}

std::function<bool(const QString &name)> takenIn(const QString &folder)
{
    QSet<QString> inUse;
    const QDir dir(folder);
    for (const QString &entry :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        inUse.insert(entry.toCaseFolded());
    return [inUse](const QString &name) { return inUse.contains(fileOfName(name).toCaseFolded()); };
}

} // namespace

QString outsideVersionName(const QString &listName, const QDateTime &when,
                           const std::function<bool(const QString &name)> &taken,
                           int maxFileNameBytes)
{
    return keptVersionName(QStringLiteral("outside"), listName, when, taken, maxFileNameBytes);
}

QString outsideVersionName(const QString &listName, const QDateTime &when, const QString &folder)
{
    return outsideVersionName(listName, when, takenIn(folder));
}

QString recoveredVersionName(const QString &listName, const QDateTime &when, const QString &folder)
{
    return keptVersionName(QStringLiteral("recovered"), listName, when, takenIn(folder),
                           maxListFileNameBytes);
}

bool isKeptVersion(const QString &fileName)
{
    static const QRegularExpression kept(
        QStringLiteral(R"( \((outside|recovered) \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\)( \d+)?\.mv3$)"),
        QRegularExpression::CaseInsensitiveOption);
    return kept.match(fileName).hasMatch();
}

} // namespace lists
