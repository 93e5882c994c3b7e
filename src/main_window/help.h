#pragma once

#include <QString>

class QLabel;
class QPlainTextEdit;
class QScrollArea;

namespace help {

/** The instructions page in the language in place: title, two line feeds, first paragraph, a
 * line feed, second. */
QString helpText();
/** The keys, in the language in place, as the page shows them below the instructions. */
QString keysText();

/**
 * The help page lies under the list text; showing it hides the text. Below the instructions,
 * apart from them, the keys, which scroll where the page cannot hold them.
 */
class HelpPage
{
public:
    HelpPage(QPlainTextEdit *listText, QLabel *page);
    /** Built anew at each showing, so a language switched meanwhile shows from the next. */
    void show();
    void hide();
    /** Whether the page covers the list now. */
    bool shown() const;

private:
    /** The keys below the instructions, in the room the page has left. */
    void placeKeys();

    QPlainTextEdit *m_listText;
    QLabel *m_page;
    QScrollArea *m_keysArea;
    QLabel *m_keys;
};

} // namespace help
