// The two languages and the help page, driven through the window's buttons.

#include "support/harness.h"

#include "main_window/picturebutton.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTranslator>

using namespace Qt::StringLiterals;

// Switches the window between English and Portuguese and opens and closes its help page, then
// reads texts and states back from the controls by name. The tests build a Harness each, and a
// language or list that must be there from the start is stored before the window is opened.
// Command7 changes the language, where idioma() is 1 for English and 2 for Portuguese, and
// Command6 or F1 switches the help, where ajuda() is 1 while it is shown. The access key tests
// also need the window to be active.
class TestLanguageHelp : public QObject
{
    Q_OBJECT

private slots:
    void toggleTwice();
    void translationFromElsewhere();
    void accessKeys();
    void helpShowsAndHides();
    void helpText_data();
    void helpText();
    void helpKeys_data();
    void helpKeys();
    void helpKeepsOldLanguageUntilShownAgain();
    void helpAfterDeleteKeepsEditingBlocked();
};

// Goes to Portuguese and back, and at each stop compares one button and the question that Delete
// asks. The way back matters as much, since it shows that no Portuguese text is left behind.
void TestLanguageHelp::toggleTwice()
{
    Harness h;
    Form1 &form = h.open();
    // One answer for each of the two Delete presses below. Cancel keeps the list, so that the
    // second press still has one to ask about.
    h.dialogs.answerMessage(platform::Dialogs::Answer::Cancel);
    h.dialogs.answerMessage(platform::Dialogs::Answer::Cancel);

    QTest::mouseClick(named<QPushButton>(form, "Command7"), Qt::LeftButton);
    QCOMPARE(form.idioma(), 2);
    QCOMPARE(named<QPushButton>(form, "Command2")->text(), QStringLiteral("&Remove"));
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Delete);
    QCOMPARE(h.dialogs.asked.last().text,
             QString::fromUtf8(
                 "Mover a lista selecionada para a lixeira?\nEla pode ser restaurada de lá."));
    // Its buttons speak Portuguese too.
    QCOMPARE(h.dialogs.asked.last().buttons.yes, u"&Sim"_s);
    QCOMPARE(h.dialogs.asked.last().buttons.no, u"&Não"_s);
    QCOMPARE(h.dialogs.asked.last().buttons.cancel, u"Cancelar"_s);

    QTest::mouseClick(named<QPushButton>(form, "Command7"), Qt::LeftButton);
    QCOMPARE(form.idioma(), 1);
    QCOMPARE(named<QPushButton>(form, "Command2")->text(), QStringLiteral("&Del"));
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Delete);
    QCOMPARE(
        h.dialogs.asked.last().text,
        QStringLiteral("Move the selected list to the trash?\nIt can be restored from there."));
    QCOMPARE(h.dialogs.asked.last().buttons.yes, u"&Yes"_s);
    QCOMPARE(h.dialogs.asked.last().buttons.no, u"&No"_s);
    QCOMPARE(h.dialogs.asked.last().buttons.cancel, u"Cancel"_s);
}

namespace {

// A translation put in place by someone other than the window.
class MarkingTranslator final : public QTranslator
{
public:
    // A QTranslator that has loaded no file counts as empty, and installTranslator() turns an
    // empty one away without telling the windows of a change.
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *source, const char *, int) const override
    {
        // A null string means that this translator has no translation, so Qt goes on to the other
        // translators and at last to the source text. Only the one button is marked.
        return QByteArrayView(source) == "&Del" ? u"&Marked"_s : QString();
    }
};

} // namespace

// Tells the window's own switch from a change made outside it. Both must end with the right text
// on the button, the first at once and the second when the change event arrives.
void TestLanguageHelp::translationFromElsewhere()
{
    Harness h;
    Form1 &form = h.open();
    // The window's own switch speaks at once, and the events that follow leave it so.
    QTest::mouseClick(named<QPushButton>(form, "Command7"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(named<QPushButton>(form, "Command2")->text(), u"&Remove"_s);
    QTest::mouseClick(named<QPushButton>(form, "Command7"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(named<QPushButton>(form, "Command2")->text(), u"&Del"_s);

    // Any other change of the translations is still answered.
    MarkingTranslator marking;
    // The translator installed last is asked first, so its text wins over those already in place.
    QCoreApplication::installTranslator(&marking);
    // Waited for, because the window hears of the change through an event.
    QTRY_COMPARE(named<QPushButton>(form, "Command2")->text(), u"&Marked"_s);
    QCoreApplication::removeTranslator(&marking);
    QTRY_COMPARE(named<QPushButton>(form, "Command2")->text(), u"&Del"_s);
}

// Presses buttons by Alt and a letter in both languages. Alt+A adds in either one, while Alt+L is
// tried once the window is in Portuguese.
void TestLanguageHelp::accessKeys()
{
    Harness h;
    Form1 &form = h.show();
    form.activateWindow();
    // Access keys are shortcuts of the window and are matched only while it is active.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Filled in directly, so that the access key alone adds the item.
    named<QPlainTextEdit>(form, "Text1")->setPlainText(QStringLiteral("milk"));
    QTest::keyClick(form.windowHandle(), Qt::Key_A, Qt::AltModifier);
    // An access key presses its button the way a click does, a moment later.
    QTRY_COMPARE(form.listText(), QStringLiteral("#  milk"));
    QTest::keyClick(form.windowHandle(), Qt::Key_P, Qt::AltModifier); // to Portuguese
    QTRY_COMPARE(form.idioma(), 2);
    named<QPlainTextEdit>(form, "Text1")->setPlainText(QStringLiteral("pão"));
    QTest::keyClick(form.windowHandle(), Qt::Key_A, Qt::AltModifier);
    // The item added in English stays as it was: the switch changes the window's words, not the
    // list's.
    QTRY_COMPARE(form.listText(), QString::fromUtf8("#  milk\r\n#  pão"));
    // The picture buttons without a standard key have an access key of their own.
    QTest::keyClick(form.windowHandle(), Qt::Key_L, Qt::AltModifier); // Limpar
    QTRY_COMPARE(form.listText(), QString());
}

// Compares the controls that the help page takes over before and after it is closed. While it is
// shown the list gives way to the page and editing is blocked; closing it must undo each of these
// changes.
void TestLanguageHelp::helpShowsAndHides()
{
    Harness h;
    // Two items, so that the text and the count can be compared once the page is gone.
    h.writeFile(QStringLiteral("Molvane3.mv3"), "#  a\r\n#  b\r\n");
    Form1 &form = h.show();

    QTest::mouseClick(named<PictureButton>(form, "Command6"), Qt::LeftButton);
    QCOMPARE(form.ajuda(), 1);
    QVERIFY(!named<QPlainTextEdit>(form, "Text3")->isVisible());
    QVERIFY(named<QLabel>(form, "Label5")->isVisible());
    QVERIFY(!named<QPushButton>(form, "Command1")->isEnabled());
    QVERIFY(!named<QPushButton>(form, "Command2")->isEnabled());
    QVERIFY(!named<PictureButton>(form, "Command3")->isVisible());
    QVERIFY(named<QPlainTextEdit>(form, "Text1")->isReadOnly());
    // The grey ground goes with the item box being read-only, and white comes back with editing.
    QCOMPARE(named<QPlainTextEdit>(form, "Text1")->palette().color(QPalette::Base),
             QColor(0x80, 0x80, 0x80));
    // The rest of the window stays usable.
    const QList<QWidget *> usable{
        named<QListWidget>(form, "List1"),     named<QPushButton>(form, "Command10"),
        named<QPushButton>(form, "Command8"),  named<QPushButton>(form, "Command9"),
        named<QPushButton>(form, "Command7"),  named<PictureButton>(form, "Command5"),
        named<PictureButton>(form, "Command4")};
    // One line for seven controls: when it fails, the message does not tell which of them it was.
    for (QWidget *w : usable)
        QVERIFY(w->isEnabled() && w->isVisible());

    QTest::mouseClick(named<PictureButton>(form, "Command6"), Qt::LeftButton);
    QCOMPARE(form.ajuda(), 0);
    QVERIFY(named<QPlainTextEdit>(form, "Text3")->isVisible());
    QVERIFY(named<QPushButton>(form, "Command1")->isEnabled());
    QVERIFY(named<QPushButton>(form, "Command2")->isEnabled());
    QVERIFY(named<PictureButton>(form, "Command3")->isVisible());
    QVERIFY(!named<QPlainTextEdit>(form, "Text1")->isReadOnly());
    QCOMPARE(named<QPlainTextEdit>(form, "Text1")->palette().color(QPalette::Base),
             QColor(0xFF, 0xFF, 0xFF));
    // The visit to the help page must leave both the list and its count untouched.
    QCOMPARE(form.listText(), QStringLiteral("#  a\r\n#  b"));
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QStringLiteral("2"));
}

void TestLanguageHelp::helpText_data()
{
    // The language as the settings keep it: "1" for English, "2" for Portuguese.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("blanks"); // the run of blanks inside the first paragraph
    QTest::addColumn<QString>("quoted"); // a quoted word shows one pair of double quotes

    QTest::newRow("English") << "1"
                             << "GENERAL PROCEDURES"
                             << "press 'Enter'.   For remove"
                             << "click in \"Print\".";
    QTest::newRow("Portuguese") << "2"
                                << "PROCEDIMENTOS GERAIS"
                                << "tecle enter.  Para remover"
                                << "acione \"Imprimir\".";
}

// Opens the help in the stored language and checks the form of its text: a title, an empty line
// and the paragraphs, with runs of blanks and quotes kept as designed.
void TestLanguageHelp::helpText()
{
    QFETCH(QString, stored);
    QFETCH(QString, title);
    QFETCH(QString, blanks);
    QFETCH(QString, quoted);
    Harness h;
    // Stored before the window is opened, which takes its language from it.
    h.storeSetting(QStringLiteral("Idioma"), stored);
    Form1 &form = h.open();
    QTest::mouseClick(named<PictureButton>(form, "Command6"), Qt::LeftButton);
    const QString text = named<QLabel>(form, "Label5")->text();
    QVERIFY(text.startsWith(title + QStringLiteral("\n\n")));
    // Two of the three line breaks stand under the title, so a single one is left for the rest of
    // the text.
    QCOMPARE(text.count(u'\n'), 3);
    QVERIFY(!text.contains(u'\r'));
    // The number of blanks differs between the languages, three in English and two in Portuguese,
    // and neither run may be shortened.
    QVERIFY2(text.contains(blanks), qPrintable(text));
    QVERIFY(text.contains(quoted));
    // A quote doubled as in source text must not reach the page.
    QVERIFY(!text.contains(QStringLiteral("\"\"")));
    QVERIFY(text.endsWith(QStringLiteral("\"Delete\".")));
}

// The rows name some of the texts, not the whole page: others may stand between them, but the
// order must hold.
void TestLanguageHelp::helpKeys_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("keys"); // each key beside what it does, in their order

    QTest::newRow("English") << "1"
                             << QStringList{u"KEYS"_s,
                                            u"Enter"_s,
                                            u"Adds the item typed"_s,
                                            u"Del"_s,
                                            u"Removes the selected text"_s,
                                            u"Ctrl+Z / Ctrl+Y"_s,
                                            u"Alt+Up / Alt+Down"_s,
                                            u"F2"_s,
                                            u"Ctrl+D"_s,
                                            u"Ctrl+M"_s,
                                            u"Ctrl+F"_s,
                                            u"F3 / Shift+F3"_s,
                                            u"Ctrl+Shift+F"_s,
                                            u"Finds in every list"_s,
                                            u"Ctrl+N"_s,
                                            u"Ctrl+P"_s,
                                            u"F1"_s,
                                            u"Escape"_s,
                                            u"Ctrl+Q"_s,
                                            u"Shift+F10"_s};
    QTest::newRow("Portuguese") << "2"
                                << QStringList{u"TECLAS"_s,
                                               u"Enter"_s,
                                               u"Acrescenta o item"_s,
                                               u"Ctrl+Shift+F"_s,
                                               u"Procura em todas as listas"_s,
                                               u"Shift+F10"_s,
                                               u"Abre o menu"_s};
}

// Looks at the list of keys on the help page: its texts and their order, its place below the
// instructions, and whether its end can be reached by scrolling.
void TestLanguageHelp::helpKeys()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, keys);
    Harness h;
    h.storeSetting(u"Idioma"_s, stored);
    Form1 &form = h.show();
    QTest::keyClick(&form, Qt::Key_F1);
    auto *page = named<QLabel>(form, "Label5");
    auto *shown = named<QLabel>(form, "HelpKeys");
    auto *area = named<QScrollArea>(form, "HelpKeysArea");
    QVERIFY(shown->isVisible());
    // The keys in their order, beside the design's own text, which stays as it is.
    const QString text = shown->text();
    qsizetype at = 0;
    for (const QString &key : keys) {
        // The label holds rich text, so a key is escaped in the same way before it is looked for.
        // The search starts after the previous find, which is what checks the order.
        const qsizetype found = text.indexOf(key.toHtmlEscaped(), at);
        QVERIFY2(found >= 0, qPrintable(key));
        // One past the start of this find, not past its end: the next text has to begin later but
        // may overlap this one.
        at = found + 1;
    }
    QVERIFY(!page->text().contains(u"Shift+F10"_s));
    // Apart from the instructions, below them, on the page.
    QVERIFY(area->geometry().top() >= page->heightForWidth(page->width()) - page->margin());
    QVERIFY(page->rect().contains(area->geometry()));
    // What the page cannot hold scrolls into view.
    QScrollBar *scroll = area->verticalScrollBar();
    // Something must be out of view at first, or scrolling to the end would prove nothing.
    QVERIFY(scroll->maximum() > 0);
    scroll->setValue(scroll->maximum());
    // The visible region is what the scroll area leaves uncovered. Rows count from 0, so a label
    // 300 high has its last row at 299.
    QVERIFY(shown->visibleRegion().boundingRect().bottom() >= shown->height() - 1);
}

// The help text is set when the page is shown, not when the language changes. An open page
// therefore keeps its language until it is hidden and shown again.
void TestLanguageHelp::helpKeepsOldLanguageUntilShownAgain()
{
    Harness h;
    Form1 &form = h.open();
    QTest::mouseClick(named<PictureButton>(form, "Command6"), Qt::LeftButton);
    QVERIFY(named<QLabel>(form, "Label5")->text().startsWith(QStringLiteral("GENERAL")));
    QTest::mouseClick(named<QPushButton>(form, "Command7"), Qt::LeftButton);
    QVERIFY(named<QLabel>(form, "Label5")->text().startsWith(QStringLiteral("GENERAL")));
    QTest::mouseClick(named<PictureButton>(form, "Command6"), Qt::LeftButton);
    // The first of these two clicks hides the page, the second shows it with the text of the new
    // language.
    QTest::mouseClick(named<PictureButton>(form, "Command6"), Qt::LeftButton);
    QVERIFY(named<QLabel>(form, "Label5")->text().startsWith(QStringLiteral("PROCEDIMENTOS")));
}

// Closing the help normally opens editing again, but with no list shown there is nothing to edit.
// The buttons and the item box must then stay blocked although the page is gone.
void TestLanguageHelp::helpAfterDeleteKeepsEditingBlocked()
{
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), "#  a\r\n");
    Form1 &form = h.show();
    h.dialogs.answerMessage(platform::Dialogs::Answer::Yes);
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Delete);
    // Confirms that the deletion left no list shown, which the checks below depend on.
    QVERIFY(form.arquivo().isEmpty());

    QTest::mouseClick(named<PictureButton>(form, "Command6"), Qt::LeftButton);
    QTest::mouseClick(named<PictureButton>(form, "Command6"), Qt::LeftButton);
    QVERIFY(named<QPlainTextEdit>(form, "Text3")->isVisible());
    // With a list shown, helpShowsAndHides() expects the opposite of these three checks.
    QVERIFY(!named<QPushButton>(form, "Command1")->isEnabled());
    QVERIFY(!named<PictureButton>(form, "Command3")->isVisible());
    QVERIFY(named<QPlainTextEdit>(form, "Text1")->isReadOnly());
}

QTEST_MAIN(TestLanguageHelp)
#include "tst_language_help.moc"
