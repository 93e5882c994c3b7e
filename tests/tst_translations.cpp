// The translations: complete for every text of the sources, switched live on both windows,
// and the captions of both languages.

#include "about/frmabout.h"
#include "support/harness.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Opens the program's real windows through Harness and checks their texts by designer name. One
// check has lupdate extract the texts of the src folder into a scratch file and looks each one up
// in the kept .ts by context and source. The others read widgets directly or flatten a whole
// window into a map with snapshot() and compare two maps with differences(). The language comes
// from the stored setting "Idioma", written before the window is opened, or from a click on
// Command7 while it is open.
const QString sourceDir = QString::fromUtf8(MOLVANE_SOURCE_DIR);

struct Message
{
    QString context;
    QString source;
    QString translation;
    QString type; // empty when finished
};

// Pulls the messages out of a .ts file in file order. A file that cannot be opened gives an empty
// list, and a parse error gives the messages read up to it with a warning, so callers have to
// judge an empty or short result themselves.
QList<Message> readTs(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    // atEnd() also turns true on a parse error, so malformed XML ends the loop.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            // The context's name comes before its messages, so the last name read holds for each
            // message until the next one.
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            Message message{context, {}, {}, {}};
            // Stops at the end tag of the message, provided each branch consumes its child element
            // completely. That is why unknown children are skipped rather than ignored.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"source") {
                    message.source = xml.readElementText();
                } else if (xml.name() == u"translation") {
                    // Attributes belong to the current start tag, so they are read before
                    // readElementText() moves on. Without a type attribute this is empty.
                    message.type = xml.attributes().value(QLatin1String("type")).toString();
                    // Plural forms sit in child elements; the default mode of readElementText()
                    // would raise an error on them.
                    message.translation
                        = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                } else {
                    xml.skipCurrentElement();
                }
            }
            messages.append(message);
        }
    }
    if (xml.hasError())
        qWarning("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return messages;
}

// What a user sees and hears of each control: caption, title, tooltip, spoken name and
// description, keyed by designer name and index.
using Snapshot = std::map<QString, QString>;

Snapshot snapshot(QWidget &window)
{
    Snapshot texts;
    QList<QWidget *> widgets = window.findChildren<QWidget *>();
    // findChildren() returns descendants only, so the window is added by hand to get its title
    // compared too.
    widgets.prepend(&window);
    for (QWidget *w : widgets) {
        // A widget without an index property gives empty brackets, such as "Command1()".
        const QString key = w->objectName() + u'(' + w->property("index").toString() + u')';
        QString caption;
        if (auto *label = qobject_cast<QLabel *>(w))
            caption = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            caption = button->text();
        QString spoken;
        if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(w)) {
            spoken = accessible->text(QAccessible::Name) + u'|'
                     + accessible->text(QAccessible::Description);
        }
        // Appends instead of assigning: widgets that share a key, such as unnamed ones, all stay
        // in the comparison, joined in the order they were found.
        texts[key] += QStringList{w->isWindow() ? w->windowTitle() : QString(), caption,
                                  w->toolTip(), spoken}
                          .join(u" / ");
    }
    return texts;
}

// Needs a window opened by h.open() beforehand. The about window is built anew on each call, so
// its texts are those it opens with in the current language. The prefix keeps its keys apart from
// the main window's.
Snapshot mainAndAbout(Harness &h)
{
    frmAbout about(h.shell, h.dialogs, h.window.get());
    Snapshot texts = snapshot(*h.window);
    for (const auto &[key, value] : snapshot(about))
        texts[QStringLiteral("about:") + key] = value;
    return texts;
}

// Walks the expected side only: a key that is found in shown alone is not reported.
QStringList differences(const Snapshot &shown, const Snapshot &expected)
{
    QStringList found;
    for (const auto &[key, value] : expected) {
        const auto it = shown.find(key);
        const QString actual = it == shown.end() ? u"(missing)"_s : it->second;
        if (actual != value)
            found.append(key + u": "_s + actual + u" ≠ "_s + value);
    }
    return found;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void everySourceTextTranslated();
    void switchingRetranslatesBothWindows();
    void captions_data();
    void captions();
    void accessKeysDoNotClash();
};

// A text added to the sources and not yet in the .ts, or in it without its Portuguese, fails.
void TestTranslations::everySourceTextTranslated()
{
    QTemporaryDir scratch;
    const QString fresh = scratch.filePath(u"molvane_pt_BR.ts"_s);
    QProcess lupdate;
    lupdate.start(QString::fromUtf8(LUPDATE_BINARY), {u"-silent"_s, u"-locations"_s, u"none"_s,
                                                      sourceDir + u"/src"_s, u"-ts"_s, fresh});
    // False on a timeout and also when lupdate could not be started; the exit code below means
    // something only after this.
    QVERIFY(lupdate.waitForFinished(60000));
    QCOMPARE(lupdate.exitCode(), 0);
    const QList<Message> inSources = readTs(fresh);
    // With no messages the loop below would have nothing to check and the test would pass.
    QVERIFY(!inSources.isEmpty());

    const QList<Message> kept = readTs(sourceDir + u"/translations/molvane_pt_BR.ts"_s);
    // Keyed by context as well as source, since the same text may be translated differently in two
    // contexts.
    std::map<std::pair<QString, QString>, Message> translated;
    for (const Message &m : kept)
        translated[{m.context, m.source}] = m;

    // Gathers all failures first, so that one run names every text that needs work.
    QStringList missing;
    for (const Message &m : inSources) {
        const auto it = translated.find({m.context, m.source});
        if (it == translated.end())
            missing.append(m.context + u": not in the .ts (run scripts/translations): "_s
                           + m.source);
        else if (!it->second.type.isEmpty() || it->second.translation.isEmpty())
            missing.append(m.context + u": "_s + it->second.type + u": "_s + m.source);
    }
    // The opposite direction: entries marked with a type other than unfinished, such as those
    // whose text has left the sources. Unfinished ones are left to the loop above.
    for (const Message &m : kept) {
        if (!m.type.isEmpty() && m.type != u"unfinished")
            missing.append(m.context + u": left in the .ts, "_s + m.type + u": "_s + m.source);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
}

// Live, each window shows what it shows when it opens in the language switched to.
void TestTranslations::switchingRetranslatesBothWindows()
{
    Harness h;
    h.storeSetting(u"Idioma"_s, u"2"_s);
    h.open();
    const Snapshot portuguese = mainAndAbout(h);
    h.storeSetting(u"Idioma"_s, u"1"_s);
    Form1 &form = h.open();
    // The clock is no text of a language; its ticks would only blur the comparison.
    named<QTimer>(form, "Timer1")->stop();
    const Snapshot english = mainAndAbout(h);
    // Proves the two references really differ. Were they alike, the comparisons below would pass
    // even if a click changed nothing.
    QVERIFY(differences(portuguese, english).size() > 20);

    // Stays open through both switches, unlike the one in mainAndAbout(), so it has to change its
    // own texts.
    frmAbout about(h.shell, h.dialogs, &form);
    // Builds the same keys as mainAndAbout(), but reads the open windows afresh on each call,
    // which the retries below depend on.
    const auto both = [&] {
        Snapshot texts = snapshot(form);
        for (const auto &[key, value] : snapshot(about))
            texts[QStringLiteral("about:") + key] = value;
        return texts;
    };
    auto *toggle = named<QPushButton>(form, "Command7");
    QTest::mouseClick(toggle, Qt::LeftButton);
    // The main window at once; the about window on the LanguageChange that follows.
    QCOMPARE(toggle->text(), u"&English"_s);
    // Processes events between attempts, so a retranslation delivered later still counts within
    // the timeout.
    QTRY_VERIFY2(differences(both(), portuguese).isEmpty(),
                 qPrintable(differences(both(), portuguese).join(u'\n')));
    // The way back shows that no Portuguese text stays behind.
    QTest::mouseClick(toggle, Qt::LeftButton);
    QTRY_VERIFY2(differences(both(), english).isEmpty(),
                 qPrintable(differences(both(), english).join(u'\n')));
}

void TestTranslations::captions_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("captions"); // Add, Remove, Print, Recover, item, tasks,
                                               // window, toggle, New List
    const QStringList english{u"&Add"_s,    u"&Del"_s,    u"Pr&int"_s,     u"Re&cover"_s, u"Item"_s,
                              u"- Tasks"_s, u"Molvane"_s, u"&Português"_s, u"New List"_s};
    const QStringList portuguese{u"&Adiciona"_s,  u"&Remove"_s,  u"&Imprimir"_s,
                                 u"Re&cuperar"_s, u"Ítem"_s,     u"- Tarefas"_s,
                                 u"Molvane"_s,    u"&English"_s, u"Nova Lista"_s};
    // A null string means that no setting is stored at all, which captions() tells apart with
    // isNull().
    QTest::newRow("first run") << QString() << english;
    QTest::newRow("1") << u"1"_s << english;
    QTest::newRow("2, Portuguese") << u"2"_s << portuguese;
    QTest::newRow("any other value") << u"3"_s << english;
}

void TestTranslations::captions()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, captions);
    Harness h;
    if (!stored.isNull())
        h.storeSetting(u"Idioma"_s, stored);
    Form1 &form = h.open();
    auto *item = named<QLabel>(form, "Label1");
    // The item caption carries an access key into its box, which it does not show as a mark.
    QCOMPARE(item->buddy(), named<QWidget>(form, "Text1"));
    QCOMPARE(QKeySequence::mnemonic(item->text()), QKeySequence(Qt::ALT | Qt::Key_T));
    // In the order of the captions column. The item label loses its ampersand first: Alt+T
    // together with "Item" means the label reads "I&tem", and "Í&tem" in Portuguese, while the
    // table holds the bare word.
    const QStringList shown{named<QPushButton>(form, "Command1")->text(),
                            named<QPushButton>(form, "Command2")->text(),
                            named<QPushButton>(form, "Command9")->text(),
                            named<QPushButton>(form, "Command8")->text(),
                            QString(item->text()).remove(u'&'),
                            named<QLabel>(form, "Label2")->text(),
                            form.windowTitle(),
                            named<QPushButton>(form, "Command7")->text(),
                            named<QPushButton>(form, "Command10")->text()};
    QCOMPARE(shown, captions);
}

// Within each language no two controls of the main window answer to the same access key,
// and every button without a standard key has one.
void TestTranslations::accessKeysDoNotClash()
{
    Harness h;
    Form1 &form = h.open();
    const QStringList standardKeyed{u"Command4"_s, u"Command6"_s, u"Command10"_s};
    // The first pass relies on English being the language without a stored setting; the click at
    // the end of the pass switches to the next.
    for (const char *language : {"English", "Portuguese"}) {
        std::map<QKeySequence, QString> owners;
        for (QWidget *w : form.findChildren<QWidget *>()) {
            QKeySequence key;
            // A label's access key works only through its buddy, so labels without one are passed
            // over.
            if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
                key = QKeySequence::mnemonic(label->text());
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                key = button->shortcut();
            // Exit, Help and New List have the desktop's standard keys instead.
            if (key.isEmpty() && qobject_cast<QAbstractButton *>(w)) {
                QVERIFY2(standardKeyed.contains(w->objectName()), qPrintable(w->objectName()));
                continue;
            }
            if (key.isEmpty())
                continue;
            // emplace() keeps the first owner when the key is taken, so the failure message can
            // name both controls.
            const auto [it, added] = owners.emplace(key, w->objectName());
            QVERIFY2(added,
                     qPrintable(QString::fromUtf8(language) + u": "_s + it->second + u" and "_s
                                + w->objectName() + u" share "_s + key.toString()));
        }
        // Guards against a pass that found hardly any keys and so could not find a clash.
        QVERIFY(owners.size() >= 8);
        QTest::mouseClick(named<QPushButton>(form, "Command7"), Qt::LeftButton);
    }
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
