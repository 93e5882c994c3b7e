// Adding, removing, clearing and recovering items in the real window.

#include "support/harness.h"

#include "main_window/picturebutton.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

using Answer = platform::Dialogs::Answer;

namespace {

// A list text of exactly `length` characters, counting CR LF as two.
QString listTextOfLength(int length)
{
    // For 60000 the loop builds 599 lines of 98 x's, 59898 characters with the breaks between
    // them. CR LF makes 59900, and 100 y's fill the rest. The text ends without a line break, so
    // loading has no final one to strip and the length in the window is exactly the one asked for.
    // length must be at least 2, for the CR LF.
    QString text;
    while (text.size() + 2 + 98 + 10 < length) // the last line keeps its 10 characters
        text += (text.isEmpty() ? QString() : QStringLiteral("\r\n")) + QString(98, u'x');
    text += QStringLiteral("\r\n");
    text += QString(length - text.size(), u'y');
    return text;
}

} // namespace

// Works the real controls and checks the list text, the counter uSo and its display in Label4.
// Text1 takes the new item and Command1 adds it; Text3 shows the list, from which Command2 removes
// the selection; Command3 clears it and Command8 recovers it from the file. Each test has its own
// Harness, and files and settings are stored before the window opens unless the test is about a
// later change. Tests that send keys or check focus use show(), the others open().
class TestEditing : public QObject
{
    Q_OBJECT

private slots:
    void add_data();
    void add();
    void addAfterClear();
    void enterKeyAdds_data();
    void enterKeyAdds();
    void newItemBoxRules();
    void fullListRefuses_data();
    void fullListRefuses();
    void remove_data();
    void remove();
    void recover_data();
    void recover();
};

// The counter expected is one more than after loading. An empty list already counts as 1, so its
// first item gives 2.
void TestEditing::add_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("counter");

    QTest::newRow("first item") << QByteArray() << "milk"
                                << "#  milk" << 2;
    QTest::newRow("next item on its own line") << QByteArray("#  milk\r\n") << "bread"
                                               << "#  milk\r\n#  bread" << 2;
    QTest::newRow("empty item is a blank line") << QByteArray("#  a\r\n#  b") << ""
                                                << "#  a\r\n#  b\r\n#  " << 3;
    // The counter rises once per item, not per line: this item adds two lines and the count goes
    // from 1 to 2.
    QTest::newRow("line break in the item stays in it") << QByteArray("#  a") << "one\ntwo"
                                                        << "#  a\r\n#  one\r\ntwo" << 2;
}

void TestEditing::add()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(int, counter);
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), file);
    Form1 &form = h.show();
    named<QPlainTextEdit>(form, "Text1")->setPlainText(item);
    QTest::mouseClick(named<QPushButton>(form, "Command1"), Qt::LeftButton);
    QCOMPARE(form.listText(), text);
    QCOMPARE(form.uSo, counter);
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QString::number(counter));
    // Adding must empty the box and leave the focus in it, so that the next item can be typed
    // straight away.
    QCOMPARE(named<QPlainTextEdit>(form, "Text1")->toPlainText(), QString());
    QVERIFY(named<QPlainTextEdit>(form, "Text1")->hasFocus());
}

// Clearing sets the counter to 0, unlike opening an empty list, which starts at 1. The first item
// after a clear therefore shows 1, where the same item in a newly opened empty list gives 2.
void TestEditing::addAfterClear()
{
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), "#  a\r\n#  b\r\n");
    Form1 &form = h.open();
    QTest::mouseClick(named<PictureButton>(form, "Command3"), Qt::LeftButton);
    QCOMPARE(form.listText(), QString());
    QCOMPARE(form.uSo, 0);
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QStringLiteral("0"));
    // Clearing asks for no confirmation.
    QVERIFY(h.dialogs.asked.isEmpty());

    named<QPlainTextEdit>(form, "Text1")->setPlainText(QStringLiteral("milk"));
    QTest::mouseClick(named<QPushButton>(form, "Command1"), Qt::LeftButton);
    QCOMPARE(form.listText(), QStringLiteral("#  milk"));
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QStringLiteral("1"));
    // Nothing reaches the file until the list is left.
    QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), QByteArray("#  a\r\n#  b\r\n"));
}

// Every form of Enter adds the item. Shift+Enter matters most, as a plain text box would put a
// line break in the text for it.
void TestEditing::enterKeyAdds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");

    QTest::newRow("Enter") << "milk" << int(Qt::NoModifier) << int(Qt::Key_Return) << "#  milk";
    QTest::newRow("keypad Enter") << "milk" << int(Qt::KeypadModifier) << int(Qt::Key_Enter)
                                  << "#  milk";
    QTest::newRow("Shift+Enter") << "milk" << int(Qt::ShiftModifier) << int(Qt::Key_Return)
                                 << "#  milk";
    QTest::newRow("Ctrl+Enter") << "milk" << int(Qt::ControlModifier) << int(Qt::Key_Return)
                                << "#  milk";
    QTest::newRow("Enter in an empty box")
        << "" << int(Qt::NoModifier) << int(Qt::Key_Return) << "#  ";
}

void TestEditing::enterKeyAdds()
{
    QFETCH(QString, typed);
    QFETCH(int, modifiers);
    QFETCH(int, key);
    QFETCH(QString, text);
    Harness h;
    Form1 &form = h.show();
    named<QPlainTextEdit>(form, "Text1")->setFocus();
    QTest::keyClicks(named<QPlainTextEdit>(form, "Text1"), typed);
    // The columns hold plain ints, so key and modifiers are cast back to their Qt types here.
    QTest::keyClick(named<QPlainTextEdit>(form, "Text1"), Qt::Key(key),
                    Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form.listText(), text);
    QCOMPARE(named<QPlainTextEdit>(form, "Text1")->toPlainText(), QString());
    QCOMPARE(form.uSo, 2);
}

// Two rules of the box: a text that is only a line break is emptied at once, and typing stops at
// 250 characters, so 50 of the 300 key presses have no effect.
void TestEditing::newItemBoxRules()
{
    Harness h;
    Form1 &form = h.show();
    named<QPlainTextEdit>(form, "Text1")->setPlainText(QStringLiteral("\n"));
    QCOMPARE(named<QPlainTextEdit>(form, "Text1")->toPlainText(), QString());

    named<QPlainTextEdit>(form, "Text1")->setFocus();
    QTest::keyClicks(named<QPlainTextEdit>(form, "Text1"), QString(300, u'a'));
    QCOMPARE(named<QPlainTextEdit>(form, "Text1")->toPlainText(), QString(250, u'a'));
}

// The limit is tested on the list before the item goes in: 60000 characters still accept one and
// grow past the limit to 60006, while 60001 refuse.
void TestEditing::fullListRefuses_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("idioma");
    QTest::addColumn<QString>("message"); // empty: the item is added

    QTest::newRow("60000 still accepts") << 60000 << 1 << QString();
    QTest::newRow("60001 refuses in English")
        << 60001 << 1 << "The list is full. Please, put your new task in another list.";
    QTest::newRow("60001 refuses in Portuguese")
        << 60001 << 2
        << QString::fromUtf8("Foi atingido o tamanho máximo para o texto desta lista, por "
                             "favor, coloque seu novo texto em outra lista!");
}

void TestEditing::fullListRefuses()
{
    QFETCH(int, length);
    QFETCH(int, idioma);
    QFETCH(QString, message);
    Harness h;
    // Stored before the window opens, so that the window starts in the row's language.
    h.storeSetting(QStringLiteral("Idioma"), QString::number(idioma));
    h.writeFile(QStringLiteral("Molvane3.mv3"), listTextOfLength(length).toUtf8());
    Form1 &form = h.open();
    QCOMPARE(form.listTextLength(), qsizetype(length));
    const int counter = form.uSo;

    // The answer is queued before the click that brings up the message. The accepting row queues
    // none and later checks that nothing was asked.
    if (!message.isEmpty())
        h.dialogs.answerMessage(Answer::Ok);
    named<QPlainTextEdit>(form, "Text1")->setPlainText(QStringLiteral("z"));
    QTest::mouseClick(named<QPushButton>(form, "Command1"), Qt::LeftButton);

    if (message.isEmpty()) {
        QCOMPARE(form.uSo, counter + 1);
        // The six characters are CR LF, "#", two spaces and "z".
        QCOMPARE(form.listTextLength(), qsizetype(length + 6));
        QVERIFY(form.listText().endsWith(QStringLiteral("\r\n#  z")));
        QVERIFY(h.dialogs.asked.isEmpty());
    } else {
        QCOMPARE(h.dialogs.asked.size(), 1);
        QCOMPARE(h.dialogs.asked.first().text, message);
        QCOMPARE(h.dialogs.asked.first().style, platform::Dialogs::Style::Exclamation);
        // A refusal must leave both the counter and the text as they were.
        QCOMPARE(form.uSo, counter);
        QCOMPARE(form.listTextLength(), qsizetype(length));
    }
}

void TestEditing::remove_data()
{
    QTest::addColumn<int>("from"); // positions in the shown text, a line break being one
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("text");

    // In the shown text the first line is 0 to 3 with its break at 4, the second 5 to 9 with its
    // break at 10, and the third starts at 11. So 5 to 11 takes the whole second line, and 2 to 13
    // joins the "# " of the first line to the " c" of the last, giving "#  c".
    const QString all = QStringLiteral("#  a\r\n#  bb\r\n#  c");
    QTest::newRow("nothing selected") << 3 << 3 << false << all;
    QTest::newRow("a whole line with its break") << 5 << 11 << false << "#  a\r\n#  c";
    QTest::newRow("part of an item") << 8 << 10 << false << "#  a\r\n#  \r\n#  c";
    QTest::newRow("across items, by the Delete key") << 2 << 13 << true << "#  c";
}

void TestEditing::remove()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, byKey);
    QFETCH(QString, text);
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), "#  a\r\n#  bb\r\n#  c\r\n");
    Form1 &form = h.show();
    QTextCursor cursor = named<QPlainTextEdit>(form, "Text3")->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection takes effect only when the cursor is set back.
    named<QPlainTextEdit>(form, "Text3")->setTextCursor(cursor);
    if (byKey)
        QTest::keyClick(named<QPlainTextEdit>(form, "Text3"), Qt::Key_Delete);
    else
        QTest::mouseClick(named<QPushButton>(form, "Command2"), Qt::LeftButton);
    QCOMPARE(form.listText(), text);
    // Removing does not lower the counter: it stays at the 3 counted on loading, even when one
    // line is left.
    QCOMPARE(form.uSo, 3);
    QVERIFY(named<QPlainTextEdit>(form, "Text1")->hasFocus());
}

// A recovered text shorter than eight characters does not replace the list. The 4-character file
// therefore leaves the typed item and its counter of 2 alone, just as a missing file does.
void TestEditing::recover_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("counter");

    QTest::newRow("short middle line restored")
        << QByteArray("#  a\r\n#  \r\n#  b\r\n") << "#  a\r\n#  \r\n#  b" << 3;
    QTest::newRow("4-character file leaves the list as it is")
        << QByteArray("#  a") << "#  typed" << 2;
    QTest::newRow("missing file leaves the list as it is") << QByteArray() << "#  typed" << 2;
}

// The window opens with no file, and the item is added only on screen. The file is written
// afterwards, so its text can reach the list only through Command8.
void TestEditing::recover()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(int, counter);
    Harness h;
    Form1 &form = h.open();
    named<QPlainTextEdit>(form, "Text1")->setPlainText(QStringLiteral("typed"));
    QTest::mouseClick(named<QPushButton>(form, "Command1"), Qt::LeftButton);
    // An empty column means that no file is made at all.
    if (!file.isEmpty())
        h.writeFile(QStringLiteral("Molvane3.mv3"), file);

    QTest::mouseClick(named<QPushButton>(form, "Command8"), Qt::LeftButton);
    QCOMPARE(form.listText(), text);
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QString::number(counter));
}

// Widgets need a full QApplication, so unlike the tests of the list alone this one needs a display
// or an offscreen platform.
QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
