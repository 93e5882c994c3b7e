#pragma once

#include <QString>

class QLabel;
class QPlainTextEdit;

namespace help {

/** The instructions page in the language in place: title, two line feeds, first paragraph, a
 * line feed, second. */
QString helpText();

/** The help page lies under the list text; showing it hides the text. */
class HelpPage
{
public:
    HelpPage(QPlainTextEdit *listText, QLabel *page);
    /** Built anew at each showing, so a language switched meanwhile shows from the next. */
    void show();
    void hide();

private:
    QPlainTextEdit *m_listText;
    QLabel *m_page;
};

} // namespace help
