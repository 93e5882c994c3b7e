// Web and mail addresses in the lines of a list, with no window.

#include "lists/itemlinks.h"

#include <QTest>

using namespace lists;
using namespace Qt::StringLiterals;

// Checks which web and mail addresses linksIn() finds in a line, and what linkAt() gives at a
// single position. The rows of linksIn_data() are fed to linksIn() one at a time, and the metatype
// declared here lets a row carry the expected vector.
Q_DECLARE_METATYPE(std::vector<lists::ItemLink>)

class TestItemLinks : public QObject
{
    Q_OBJECT

private slots:
    void linksIn_data();
    void linksIn();
    void linkAtItsEnds();
};

void TestItemLinks::linksIn_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<std::vector<ItemLink>>("links");
    using Links = std::vector<ItemLink>;
    QTest::newRow("none") << u"#  milk and bread"_s << Links{};
    // A link is its start, its length and its target: the marker and "read " take 8 characters,
    // the address 25.
    QTest::newRow("https, ending at a blank") << u"#  read https://example.org/a?b=1 today"_s
                                              << Links{{8, 25, u"https://example.org/a?b=1"_s}};
    QTest::newRow("the full stop after it is no part of it")
        << u"#  see http://example.org."_s << Links{{7, 18, u"http://example.org"_s}};
    QTest::newRow("in brackets") << u"#  (www.example.org)"_s
                                 << Links{{4, 15, u"http://www.example.org"_s}};
    QTest::newRow("a bare mail address") << u"#  write to ana.s@mail.example.pt, soon"_s
                                         << Links{{12, 21, u"mailto:ana.s@mail.example.pt"_s}};
    QTest::newRow("mailto as written")
        << u"#  mailto:bo@example.org"_s << Links{{3, 21, u"mailto:bo@example.org"_s}};
    QTest::newRow("two in one line")
        << u"#  a@b.cd https://e.fg"_s
        << Links{{3, 6, u"mailto:a@b.cd"_s}, {10, 12, u"https://e.fg"_s}};
    QTest::newRow("a scheme alone is none") << u"#  https:// and www. and mailto:"_s << Links{};
    QTest::newRow("an at sign with no host is none") << u"#  meet @ noon, a@b"_s << Links{};
    // The accented letter counts as one character: 22 up to the slash, then 4.
    QTest::newRow("accents in the path")
        << u"#  https://pt.example.org/pão"_s << Links{{3, 26, u"https://pt.example.org/pão"_s}};
}

void TestItemLinks::linksIn()
{
    QFETCH(QString, line);
    QFETCH(std::vector<ItemLink>, links);
    QCOMPARE(lists::linksIn(line), links);
}

void TestItemLinks::linkAtItsEnds()
{
    const QString line = u"#  go www.example.org now"_s;
    QVERIFY(!linkAt(line, 5));
    QCOMPARE(linkAt(line, 6)->target, u"http://www.example.org"_s);
    // The link covers 6 to 20, as 6 + 15 = 21 is the blank after it.
    QCOMPARE(linkAt(line, 20)->target, u"http://www.example.org"_s);
    QVERIFY(!linkAt(line, 21));
}

QTEST_GUILESS_MAIN(TestItemLinks)
#include "tst_itemlinks.moc"
